#!/usr/bin/env bash
# Run under withdesktop.sh: a key held on the tests' desktop past the usual
# repeat delay reaches the window once. A test's key typed by xdotool is held
# for as long as the machine takes between its press and its release.
set -euo pipefail
log=$(mktemp)
trap 'kill "$viewer" 2>/dev/null || true; wait "$viewer" 2>/dev/null || true; rm -f "$log"' EXIT
xev -geometry 200x200+0+0 -event keyboard >"$log" 2>&1 &
viewer=$!
window=$(xdotool search --sync --onlyvisible --name '^Event Tester$' | head -n1)
xdotool windowfocus --sync "$window"
xdotool keydown Return
# Held past the X server's default repeat delay (660 ms).
sleep 1.5
xdotool keyup Return
deadline=$((SECONDS + 60))
until grep -q KeyRelease "$log"; do
  [ "$SECONDS" -lt "$deadline" ] || { echo "heldkey: the release never arrived" >&2; exit 1; }
  sleep 0.05
done
presses=$(grep -c KeyPress "$log")
if [ "$presses" -ne 1 ]; then
  echo "heldkey: a held Return arrived $presses times" >&2
  exit 1
fi
