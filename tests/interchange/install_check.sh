#!/usr/bin/env bash
# orvholidays installed into a scratch prefix: its public holidays beside the
# help file in share/orvan, its man page, and the user's own database folder.
#   install_check.sh BUILD_DIR
set -uo pipefail
build=$1
. "$(dirname "$0")/../desktop/lib.sh"

prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "install failed" >&2; exit 1; }
for f in bin/orvholidays share/orvan/public-holidays.tsv share/man/man1/orvholidays.1.gz; do
  check "installed: $f" test -e "$prefix/$f"
done
out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$prefix/share/man/man1/orvholidays.1.gz" 2>&1 >/dev/null)
check "man page renders without warnings: $out" test -z "$out"

home=$scratch/home
mkdir -p "$home"
said=$(env -u DISPLAY HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
  "$prefix/bin/orvholidays" public US --years 2025-2025 2>&1)
check "public US from the installed program: $said" test "$?" -eq 0
check "into the user's data folder" test -s "$home/.local/share/orvan/holidays.mdb"
[ "$(sqlite3 "$home/.local/share/orvan/holidays.mdb" "SELECT count(*) FROM Holidays WHERE Description = 'Thanksgiving Day'")" = 1 ] \
  || fail "Thanksgiving 2025 is there"
finish
