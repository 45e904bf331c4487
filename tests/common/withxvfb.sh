#!/usr/bin/env bash
# Runs a command with a private X display of its own (1280x1024, 96 DPI). Xvfb picks a free display
# number itself (-displayfd), so tests running side by side never collide, as
# they can with xvfb-run -a.
set -euo pipefail
scratch=$(mktemp -d)
xvfb=
cleanup() {
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>"$scratch/display" 2>"$scratch/log" &
xvfb=$!
for _ in $(seq 200); do
  [ -s "$scratch/display" ] && break
  sleep 0.05
done
if [ ! -s "$scratch/display" ]; then
  cat "$scratch/log" >&2
  echo "withxvfb: Xvfb did not start" >&2
  exit 1
fi
DISPLAY=":$(head -n1 "$scratch/display")"
export DISPLAY
"$@"
