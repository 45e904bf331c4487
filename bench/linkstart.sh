#!/usr/bin/env bash
# The test client's Link with no calendar running, until its date field is filled,
# beside the calendar's own start-up until its window is mapped (medians; private
# Xvfb without a window manager, private bus).
#   bench/linkstart.sh [RUNS]        (after scripts/build; uses build/ or $ORV_BUILD_DIR)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin="${ORV_BUILD_DIR:-$top/build}/bin"
runs="${1:-15}"

. "$top/bench/xserver.sh"

# The programs run from a directory of their own, so the build's settings stay untouched.
cp "$bin/OrvClndr" "$bin/orv_linkstart" "$bin/mapwatch" "$work/"
export work runs
dbus-run-session -- bash -c '
  median() { sort -n | awk "{a[NR]=\$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}"; }
  for i in $(seq "$runs"); do "$work/mapwatch" "$work/OrvClndr" | cut -d" " -f1 >> "$work/start"; done
  "$work/orv_linkstart" "$runs" > "$work/link"
  start_ms=$(median < "$work/start"); link_ms=$(median < "$work/link")
  printf "%-34s %10s\n" "" "median (ms)"
  printf "%-34s %10s\n" "OrvClndr start-up to mapped window" "$start_ms"
  printf "%-34s %10s\n" "Link pressed to date field filled" "$link_ms"
  awk -v a="$link_ms" -v b="$start_ms" -v n="$runs" \
    "BEGIN {printf \"%-34s %10.1f   (%d runs each; goal <= 100)\n\", \"added by the client\", a-b, n}"
' 2>/dev/null
