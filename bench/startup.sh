#!/usr/bin/env bash
# Start-up time (until the window is mapped) and resident memory at that moment
# and 0.3 s later (after the first activation, which reads the holidays in the
# event-loop turn after the first paint), taking turns, under a private Xvfb and bus:
#   OrvClndr      Show Holidays on, a database of no holidays yet
#   OrvClndr 1M   Show Holidays on, a database of 1,000,000 holidays (about 14 a day)
#   --pick        OrvClndr --pick beside the same empty database
#   bare Qt       one empty Qt window (bench/bareqt.cpp), the yardstick
#   label Qt      one Qt window of a line of text, sized to it (bench/labelqt.cpp): the floor
#                 for a window with text, which loads the fonts before its map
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
    for f in 1 2 3; do echo $(cut -d" " -f$f "$work/$n.out" | median); done | paste -sd" " > "$work/$n.med"
  done
  read -r bms bmap bafter < "$work/bare-Qt.med"
  read -r gms gmap gafter < "$work/gsimplecal.med"
  printf "%-12s %10s %12s %15s %10s %10s %12s %12s\n" program "start ms" "RSS map KiB" "RSS +0.3s KiB" \
    "ms/bare" "map/bare" "+0.3s/bare" "+0.3s/gsc"
  for n in $names; do
    read -r ms map after < "$work/$n.med"
    awk -v n="$n" -v a="$ms" -v b="$map" -v c="$after" -v d="$bms" -v e="$bmap" -v f="$bafter" -v g="$gafter" \
      "BEGIN {printf \"%-12s %10.1f %12d %15d %10.2f %10.2f %12.2f %12.2f\n\", n, a, b, c, a/d, b/e, c/f, c/g}"
  done
  echo "(medians of $runs interleaved runs; $(wc -l < "$work/OrvClndr.out") of OrvClndr mapped)"
' 2>/dev/null
