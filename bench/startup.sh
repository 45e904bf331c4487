#!/usr/bin/env bash
# Start-up, taking turns, under a private Xvfb and bus: the time until the window
# is mapped, until it is first painted (its first X Damage after the map) and
# until its painting settles (the last Damage before 0.3 s without one: the
# holiday marks, read in the event-loop turn after the first paint), and the
# memory at the map and 0.3 s after it (resident, and proportional: shared
# libraries counted by their share):
#   OrvClndr      Show Holidays on, a database of no holidays yet
#   OrvClndr 1M   Show Holidays on, a database of 1,000,000 holidays (about 14 a day)
#   --pick        OrvClndr --pick beside the same empty database
#   bare Qt       one empty Qt window (bench/bareqt.cpp)
#   label Qt      one Qt window of a line of text, sized to it (bench/labelqt.cpp): the
#                 yardstick, the floor for a window with text, which loads the fonts before its map
#   gsimplecal    a GTK date picker
# ORV_BASE_BIN=DIR adds DIR/OrvClndr (an earlier build) beside them, in both program folders.
#   bench/startup.sh [RUNS]        (after scripts/build; uses build/ or $ORV_BUILD_DIR)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin="${ORV_BUILD_DIR:-$top/build}/bin"
runs="${1:-20}"

. "$top/bench/xserver.sh"

# Program folders whose settings point at their own database, as a portable copy's do.
for p in empty 1m base-empty base-1m; do
  mkdir -p "$work/$p/db"
  printf '[Files]\nDatabase Path=%s\n[Calendar]\nShow Holidays=True\n' "$work/$p/db/" > "$work/$p/orvuser.ini"
done
cp "$bin/OrvClndr" "$work/empty/"; cp "$bin/OrvClndr" "$work/1m/"
"$bin/bench_holidays" make "$work/1m/db" 10000 1900 2099 >/dev/null 2>&1
names="OrvClndr OrvClndr-1M --pick bare-Qt label-Qt gsimplecal"
if [ -n "${ORV_BASE_BIN:-}" ]; then
  cp "$ORV_BASE_BIN/OrvClndr" "$work/base-empty/"; cp "$ORV_BASE_BIN/OrvClndr" "$work/base-1m/"
  cp "$work/1m/db/holidays.mdb" "$work/base-1m/db/"
  names="$names base base-1M base--pick"
fi

export bin runs names
dbus-run-session -- bash -c '
  run() {
    case "$1" in
      OrvClndr) (cd "$work/empty" && "$bin/mapwatch" ./OrvClndr) ;;
      OrvClndr-1M) (cd "$work/1m" && "$bin/mapwatch" ./OrvClndr) ;;
      --pick) (cd "$work/empty" && "$bin/mapwatch" ./OrvClndr --pick --date 1994-12-25) ;;
      bare-Qt) "$bin/mapwatch" "$bin/orv_bareqt" ;;
      label-Qt) "$bin/mapwatch" "$bin/orv_labelqt" ;;
      gsimplecal) "$bin/mapwatch" gsimplecal ;;
      base) (cd "$work/base-empty" && "$bin/mapwatch" ./OrvClndr) ;;
      base-1M) (cd "$work/base-1m" && "$bin/mapwatch" ./OrvClndr) ;;
      base--pick) (cd "$work/base-empty" && "$bin/mapwatch" ./OrvClndr --pick --date 1994-12-25) ;;
    esac
  }
  median() { sort -n | awk "{a[NR]=\$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}"; }
  for i in $(seq "$runs"); do
    for n in $names; do run "$n" >> "$work/$n.out" 2>/dev/null || true; done
  done
  for n in $names; do
    for f in 1 2 3 4 5 6; do echo $(cut -d" " -f$f "$work/$n.out" | median); done | paste -sd" " > "$work/$n.med"
  done
  read -r lmap lpaint lsettled lrss lafter lpss < "$work/label-Qt.med"
  printf "%-12s %8s %9s %11s %9s %10s %10s %9s %11s %10s %10s\n" program "map ms" "paint ms" "settled ms" \
    "RSS map" "RSS +0.3s" "PSS +0.3s" "map/label" "paint/label" "settled/l" "RSS+.3s/l"
  for n in $names; do
    read -r map paint settled rss after pss < "$work/$n.med"
    awk -v n="$n" -v a="$map" -v b="$paint" -v c="$settled" -v d="$rss" -v e="$after" -v f="$pss" \
      -v la="$lmap" -v lb="$lpaint" -v lc="$lsettled" -v le="$lafter" \
      "BEGIN {printf \"%-12s %8.1f %9.1f %11.1f %9d %10d %10d %9.2f %11.2f %10.2f %10.2f\n\", n, a, b, c, d, e, f, a/la, b/lb, c/lc, e/le}"
  done
  echo "(medians of $runs interleaved runs; $(wc -l < "$work/OrvClndr.out") of OrvClndr mapped; memory in KiB)"
' 2>/dev/null
