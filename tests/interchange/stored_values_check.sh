#!/usr/bin/env bash
# The export of a table that other programs wrote odd values into, and those
# files read back in, byte for byte as the expected files of tests/data (the
# rows as sqlite3 shows them; DTSTAMP, the time of the export, left out).
#   stored_values_check.sh ORVHOLIDAYS DATA_DIR
set -euo pipefail
program=$1
data=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir db again fromics
sqlite3 db/holidays.mdb < "$data/holidays-fixture.sql"
sqlite3 db/holidays.mdb < "$data/stored-values.sql"
{
  "$program" export out.csv --database db
  "$program" export out.ics --database db
  "$program" import out.csv --database again
  "$program" import out.ics --years 1990-2030 --database fromics
  "$program" import out.csv --database again
} > said.txt 2>&1 || true
sed '/^DTSTAMP:/d' out.ics > out-unstamped.ics
# A database an import never made shows as missing rows, not as the end of the check.
for read in again fromics; do
  sqlite3 $read/holidays.mdb "SELECT Counter, quote(Description), quote(Date), quote(DayOff), quote(Recurring),
    quote(MonthDay) FROM Holidays ORDER BY Counter; SELECT Date FROM HolidayDays ORDER BY Date;" 2>&1 || true
done > rows.txt
status=0
for pair in "out.csv stored-values.csv" "out-unstamped.ics stored-values.ics" "said.txt stored-values-said.txt" \
  "rows.txt stored-values-rows.txt"; do
  read -r got expected <<< "$pair"
  if ! cmp -s "$got" "$data/$expected"; then
    echo "$got differs from tests/data/$expected:" >&2
    diff "$data/$expected" "$got" | head -20 >&2 || true
    status=1
  fi
done
[ "$status" = 0 ] && echo "exports and imports of odd stored values as expected"
exit "$status"
