#!/usr/bin/env bash
# The one desktop of the tests: runs a command on a private X display of its own
# (Xvfb, 1280x1024, 96 DPI) under the openbox window manager, or with --bare on
# the X server alone, where a window is its own frame:
#   withdesktop.sh [--bare] COMMAND ARGS...
# Xvfb picks a free display itself (-displayfd), so tests running side by side
# never collide. The command starts once the server takes connections and the
# window manager names itself on the root window, however long that takes under
# load (bounded at two minutes); server and window manager end, and are waited
# for, when it does.
set -euo pipefail
bare=0
if [ "${1:-}" = --bare ]; then
  bare=1
  shift
fi
scratch=$(mktemp -d)
server=
manager=
cleanup() {
  for pid in $manager $server; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# Polls a condition until it holds (0), or until two minutes have passed or the
# process $2 has ended (1).
await() {
  local condition=$1 pid=$2 deadline=$((SECONDS + 120))
  until eval "$condition"; do
    kill -0 "$pid" 2>/dev/null || return 1
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# -noreset: without it the server resets when its last client leaves, and refuses
# connections meanwhile, so that the next client to come could not open the display.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset 3>"$scratch/display" 2>"$scratch/server.log" &
server=$!
if ! await '[ -s "$scratch/display" ]' "$server"; then
  cat "$scratch/server.log" >&2
  echo "withdesktop: Xvfb did not start" >&2
  exit 1
fi
DISPLAY=":$(head -n1 "$scratch/display")"
export DISPLAY
# A server on the same number that is still ending may hold the display's abstract
# socket for a moment, and clients reach it first: wait until a client gets through.
if ! await 'xprop -root _NET_SUPPORTED >/dev/null 2>&1' "$server"; then
  echo "withdesktop: no client could connect to Xvfb on $DISPLAY" >&2
  exit 1
fi

if [ $bare -eq 0 ]; then
  # Its defaults, not the user's configuration, and its cache in the scratch folder.
  XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache" \
    openbox --sm-disable >"$scratch/manager.log" 2>&1 &
  manager=$!
  managing() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' \
      && xprop -root _NET_SUPPORTED 2>/dev/null | grep -q '_NET_'
  }
  if ! await managing "$manager"; then
    cat "$scratch/manager.log" >&2
    echo "withdesktop: openbox did not take the screen" >&2
    exit 1
  fi
fi

status=0
"$@" || status=$?
exit $status
