#!/usr/bin/env bash
# On an X server without a window manager the calendar's window is the design's
# size at the design's place: nothing draws a frame, so the window is the frame.
#   barex_check.sh BINDIR        (run under withdesktop.sh --bare and dbus-run-session)
set -euo pipefail
work=$(mktemp -d)
# The calendar writes its settings as it ends: the folder goes once it has ended.
trap 'kill $pid 2>/dev/null || true; wait $pid 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$1/OrvClndr" "$work/"
LANG=en_US.UTF-8 QT_QPA_PLATFORM=xcb "$work/OrvClndr" &
pid=$!
# The window as it is mapped: before that it exists at Qt's default place and size.
geometry=
for _ in $(seq 1200); do
  id=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
  if [ -n "$id" ]; then
    geometry=$(xwininfo -id "$id" | awk '/-geometry/ { print $2 }')
    break
  fi
  sleep 0.05
done
# 1910 x 2630 twips at 96 DPI, at Left 3150 and Top 1590.
expected=127x175+210+106
if [ "$geometry" != "$expected" ]; then
  echo "the calendar's window is $geometry, not $expected"
  exit 1
fi
echo "ok: $geometry"
