#!/usr/bin/env bash
# Start-up of the date picker (until its window is mapped) beside a bare Qt
# program and zenity --calendar, alternating, under a private Xvfb and bus.
#   bench/pickstartup.sh [RUNS]    (after scripts/build; uses build/ or $ORV_BUILD_DIR)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin="${ORV_BUILD_DIR:-$top/build}/bin"
runs="${1:-15}"

. "$top/bench/xserver.sh"

export bin runs
dbus-run-session -- bash -c '
  median() { sort -n | awk "{a[NR]=\$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}"; }
  for i in $(seq "$runs"); do
    "$bin/mapwatch" "$bin/OrvClndr" --pick --date 1994-12-25 >> "$work/pick" 2>/dev/null
    "$bin/mapwatch" "$bin/orv_bareqt" >> "$work/bare" 2>/dev/null
    "$bin/mapwatch" zenity --calendar >> "$work/zenity" 2>/dev/null
  done
  printf "%-16s %12s %12s\n" program "start (ms)" "RSS (KiB)"
  for p in pick bare zenity; do
    printf "%-16s %12s %12s\n" "$p" "$(cut -d" " -f1 "$work/$p" | median)" "$(cut -d" " -f4 "$work/$p" | median)"
  done
  awk -v a="$(cut -d" " -f1 "$work/pick" | median)" -v b="$(cut -d" " -f1 "$work/bare" | median)" -v n="$runs" \
    "BEGIN {printf \"pick / bare Qt  %12.2f   (medians of %d runs; goal <= 1.5)\n\", a/b, n}"
' 2>/dev/null
