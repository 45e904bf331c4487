#!/usr/bin/env bash
# Instructions until the first window is mapped (callgrind, which counts what
# the wall clock of a shared machine blurs), per thread: the main thread's
# count is the start-up's own path, the others run beside it. For OrvClndr
# (Show Holidays on, an empty database folder), OrvClndr --pick and the bare Qt
# window; ORV_BASE_BIN=DIR adds DIR/OrvClndr. Under a private Xvfb and bus.
#   bench/startcount.sh           (after scripts/build; uses build/ or $ORV_BUILD_DIR)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin="${ORV_BUILD_DIR:-$top/build}/bin"
lib="${ORV_BUILD_DIR:-$top/build}/bench"

. "$top/bench/xserver.sh"

mkdir -p "$work/program/db"
printf '[Files]\nDatabase Path=%s\n[Calendar]\nShow Holidays=True\n' "$work/program/db/" > "$work/program/orvuser.ini"
cp "$bin/OrvClndr" "$work/program/"
if [ -n "${ORV_BASE_BIN:-}" ]; then
  mkdir -p "$work/base/db"
  sed "s|$work/program/db/|$work/base/db/|" "$work/program/orvuser.ini" > "$work/base/orvuser.ini"
  cp "$ORV_BASE_BIN/OrvClndr" "$work/base/"
fi

export bin lib
dbus-run-session -- bash -c '
  count() {
    local name=$1; shift
    LD_PRELOAD="$lib/liborv_endatmap.so" valgrind --tool=callgrind --separate-threads=yes \
      --callgrind-out-file="$work/cg.$name" "$@" >/dev/null 2>&1 || true
    local main others=0 n
    main=$(sed -n "s/^summary: //p" "$work/cg.$name-01")
    for f in "$work/cg.$name"-0[2-9]; do
      [ -e "$f" ] || continue
      n=$(sed -n "s/^summary: //p" "$f"); others=$((others + n))
    done
    printf "%-14s %16d %18d\n" "$name" "$main" "$others"
    echo "$main" > "$work/main.$name"
  }
  # The first start of a session also starts the bus services; it is not counted.
  (cd "$work/program" && "$bin/mapwatch" ./OrvClndr >/dev/null 2>&1) || true
  printf "%-14s %16s %18s\n" program "main thread" "other threads"
  count bare-Qt "$bin/orv_bareqt"
  count label-Qt "$bin/orv_labelqt"
  (cd "$work/program" && count OrvClndr ./OrvClndr)
  (cd "$work/program" && count --pick ./OrvClndr --pick --date 1994-12-25)
  if [ -d "$work/base" ]; then
    (cd "$work/base" && count base ./OrvClndr)
    (cd "$work/base" && count base--pick ./OrvClndr --pick --date 1994-12-25)
  fi
  for f in "$work"/main.*; do
    n=${f##*/main.}; [ "$n" = bare-Qt ] && continue
    awk -v n="$n" -v a="$(cat "$f")" -v b="$(cat "$work/main.bare-Qt")" "BEGIN {printf \"%-14s %16.2f   (main thread / bare Qt)\n\", n, a/b}"
  done
' 2>/dev/null
