#!/usr/bin/env bash
# Start-up time (until the window is mapped) and resident memory at that moment,
# for OrvClndr, a bare Qt program and gsimplecal (a GTK date picker), taking
# turns, under a private Xvfb and bus.
#   bench/startup.sh [RUNS]        (after scripts/build; uses build/ or $ORV_BUILD_DIR)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin="${ORV_BUILD_DIR:-$top/build}/bin"
runs="${1:-15}"

. "$top/bench/xserver.sh"

export bin runs
dbus-run-session -- bash -c '
  median() { sort -n | awk "{a[NR]=\$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}"; }
  : > /tmp/orv_bench_cal.$$; : > /tmp/orv_bench_bare.$$; : > /tmp/orv_bench_gsc.$$
  for i in $(seq "$runs"); do
    "$bin/mapwatch" "$bin/OrvClndr" >> /tmp/orv_bench_cal.$$ 2>/dev/null
    "$bin/mapwatch" "$bin/orv_bareqt" >> /tmp/orv_bench_bare.$$ 2>/dev/null
    "$bin/mapwatch" gsimplecal >> /tmp/orv_bench_gsc.$$ 2>/dev/null
  done
  cal_ms=$(cut -d" " -f1 /tmp/orv_bench_cal.$$ | median); cal_kb=$(cut -d" " -f2 /tmp/orv_bench_cal.$$ | median)
  bare_ms=$(cut -d" " -f1 /tmp/orv_bench_bare.$$ | median); bare_kb=$(cut -d" " -f2 /tmp/orv_bench_bare.$$ | median)
  cal_after=$(cut -d" " -f3 /tmp/orv_bench_cal.$$ | median); bare_after=$(cut -d" " -f3 /tmp/orv_bench_bare.$$ | median)
  gsc_ms=$(cut -d" " -f1 /tmp/orv_bench_gsc.$$ | median); gsc_kb=$(cut -d" " -f2 /tmp/orv_bench_gsc.$$ | median)
  gsc_after=$(cut -d" " -f3 /tmp/orv_bench_gsc.$$ | median)
  rm -f /tmp/orv_bench_cal.$$ /tmp/orv_bench_bare.$$ /tmp/orv_bench_gsc.$$
  printf "%-10s %14s %14s %18s\n" program "start (ms)" "RSS (KiB)" "RSS 0.3 s later"
  printf "%-10s %14s %14s %18s\n" OrvClndr "$cal_ms" "$cal_kb" "$cal_after"
  printf "%-10s %14s %14s %18s\n" bare-Qt "$bare_ms" "$bare_kb" "$bare_after"
  printf "%-10s %14s %14s %18s\n" gsimplecal "$gsc_ms" "$gsc_kb" "$gsc_after"
  awk -v a="$cal_ms" -v b="$bare_ms" -v c="$cal_kb" -v d="$bare_kb" -v e="$cal_after" -v f="$bare_after" -v n="$runs" \
    -v g="$gsc_ms" -v h="$gsc_kb" -v k="$gsc_after" \
    "BEGIN {printf \"ratio      %14.2f %14.2f %18.2f   (OrvClndr / bare Qt; medians of %d runs)\n\", a/b, c/d, e/f, n;
            printf \"ratio      %14.2f %14.2f %18.2f   (OrvClndr / gsimplecal)\n\", a/g, c/h, e/k}"
' 2>/dev/null
