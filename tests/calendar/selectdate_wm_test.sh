#!/usr/bin/env bash
# The select-date dialog on a real X server under a window manager (openbox):
# it opens below a calendar that stays on top, as wide as its frame, stacked
# above it; the calendar is back on top afterwards, and a date typed there
# moves the calendar. Run under tests/common/withdesktop.sh, with the programs'
# directory as the first argument.
set -euo pipefail
bin=$1
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# Waits for a state of the desktop, not for a time: polls the command until it succeeds (bounded at 60 s).
eventually() {
  local deadline=$((SECONDS + 60))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# A copy of its own keeps the program's settings file out of the build tree.
cp "$bin/OrvClndr" "$bin/OrvClndr.Hlp" "$work/"

unset QT_QPA_PLATFORM
"$work/OrvClndr" >/dev/null 2>&1 &
app=$!
pids+=($app)
calendar=$(timeout 60 xdotool search --sync --onlyvisible --pid "$app" | head -1)
[ -n "$calendar" ] || fail "no calendar window"

state() { xprop -id "$1" _NET_WM_STATE; }
# Outer left and width: the client's place and size plus the frame the window manager drew.
frame() {
  local x w l r
  x=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $4}')
  w=$(xwininfo -id "$1" | awk '/Width:/ {print $2}')
  read -r l r _ < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  echo "$((x - l)) $((w + l + r))"
}
stacking() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'; }
hex() { printf '0x%x' "$1"; }

xdotool windowactivate --sync "$calendar"
above() { state "$calendar" | grep -q _NET_WM_STATE_ABOVE; }
notabove() { ! above; }
xdotool key --clearmodifiers ctrl+a
eventually above || fail "Ctrl+A did not put the calendar on top"

xdotool key --clearmodifiers s
dialog=$(timeout 60 xdotool search --sync --onlyvisible --name '^Select a Date$' | head -1)
[ -n "$dialog" ] || fail "no select-date dialog"
eventually notabove || fail "the calendar stayed above the dialog"
order=$(stacking)
below=$(echo "$order" | tr ' ' '\n' | grep -n "^$(hex "$calendar")$" | cut -d: -f1)
above=$(echo "$order" | tr ' ' '\n' | grep -n "^$(hex "$dialog")$" | cut -d: -f1)
[ -n "$above" ] && [ -n "$below" ] && [ "$above" -gt "$below" ] || fail "dialog not above the calendar: $order"
read -r cal_left cal_width < <(frame "$calendar")
read -r dlg_left dlg_width < <(frame "$dialog")
[ "$dlg_width" -eq "$cal_width" ] || fail "dialog $dlg_width px wide, calendar $cal_width px"
[ "$dlg_left" -eq "$cal_left" ] || fail "dialog left $dlg_left, calendar left $cal_left"

xdotool type --delay 20 '12/25/1994'
xdotool key Return
eventually above || fail "the calendar is not on top again"
named() { [ "$(xdotool getwindowname "$calendar")" = "12/25/1994" ]; }
eventually named || fail "calendar shows $(xdotool getwindowname "$calendar")"

xdotool windowactivate --sync "$calendar"
xdotool key Escape
ended() { ! kill -0 "$app" 2>/dev/null; }
eventually ended || fail "the calendar did not end on Esc"
echo "select-date dialog under openbox: ok"
