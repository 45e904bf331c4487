#!/usr/bin/env bash
# An end request always ends the program: a signal or the loss of its session
# bus while the question about unsaved settings is open ends it as Abort does,
# with one line on standard error; a lost bus ends a calendar and the test
# client even when nothing is asked. Each case runs on a bus daemon of its own,
# which the case may kill.
#   end_request_test.sh BINDIR
set -uo pipefail
bin=$1
work=$(mktemp -d)
trap 'pkill -KILL -f -- "$work/" 2>/dev/null; kill $(cat "$work"/*.buspid 2>/dev/null) 2>/dev/null; rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen LANG=en_US.UTF-8
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# start_bus NAME: a session bus of the case's own; its address is exported.
start_bus() {
  dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/$1.bus" 4>"$work/$1.buspid" \
    || { echo "no dbus-daemon" >&2; exit 1; }
  DBUS_SESSION_BUS_ADDRESS=$(cat "$work/$1.bus")
  export DBUS_SESSION_BUS_ADDRESS
}

calendar_call() {
  gdbus call --session --dest org.orvan.OrvClndr --object-path /FormCalendar --method "$@" >/dev/null 2>&1
}

wait_for_calendar() {
  for _ in $(seq 150); do
    calendar_call org.freedesktop.DBus.Properties.Get org.orvan.OrvClndr.FormCalendar Caption && return 0
    sleep 0.1
  done
  return 1
}

# ends_within PID MS: true when the process ended within MS milliseconds.
ends_within() {
  local pid=$1 left=$(($2 / 50))
  while kill -0 "$pid" 2>/dev/null; do
    [ "$left" -gt 0 ] || return 1
    left=$((left - 1))
    sleep 0.05
  done
}

# The settings question is open once its failed write is in the log.
wait_for_question() {
  for _ in $(seq 100); do
    grep -q "could not write Left of section Calendar" "$1" && return 0
    sleep 0.05
  done
  return 1
}

# calendar_case NAME FIRST THEN: a portable copy whose folder is removed while it
# runs (or kept, with FIRST "keep"); FIRST ends it (close, term, keep), THEN is
# the end request (term, hup, bus). Expects the status and whether a line says
# what was not saved.
calendar_case() {
  local name=$1 first=$2 then=$3 expect_status=$4 expect_line=$5
  local dir=$work/$name log=$work/$name.log
  mkdir -p "$dir" && cp "$bin/OrvClndr" "$dir/"
  start_bus "$name"
  "$dir/OrvClndr" 2>"$log" &
  local pid=$!
  wait_for_calendar || { fail "$name: no calendar on the bus"; kill -KILL $pid; return; }
  [ "$first" = keep ] || rm -rf "$dir"
  case $first in
  close)
    calendar_call org.orvan.OrvClndr.FormCalendar.Close
    wait_for_question "$log" || fail "$name: no failed save after Close"
    sleep 0.2
    kill -0 $pid 2>/dev/null || fail "$name: ended before the end request (no question was open)"
    ;;
  esac
  case $then in
  term) kill -TERM $pid ;;
  hup) kill -HUP $pid ;;
  bus) kill "$(cat "$work/$name.buspid")" ;;
  esac
  if ! ends_within $pid 2000; then
    fail "$name: still running 2 s after the end request"
    kill -KILL $pid
  fi
  wait $pid
  local status=$?
  [ "$status" = "$expect_status" ] || fail "$name: status $status, not $expect_status"
  local lines
  lines=$(grep -c "ended without saving \[Calendar\] Left=.* to $dir/orvuser.ini (No such file or directory)$" "$log")
  [ "$lines" = "$expect_line" ] || fail "$name: $lines lines saying what was not saved, not $expect_line: $(cat "$log")"
  [ "$first" != keep ] || grep -q '^\[Calendar\]' "$dir/orvuser.ini" || fail "$name: settings not saved"
  kill "$(cat "$work/$name.buspid")" 2>/dev/null
}

# name                      first  then  status  line
calendar_case question-sigterm  close  term  1  1
calendar_case question-sighup   close  hup   1  1
calendar_case question-bus-gone close  bus   1  1
calendar_case sigterm-no-folder term   term  1  1
calendar_case bus-gone-saves    keep   bus   0  0

# on_bus PID: waits until the process holds a connection to the case's bus.
on_bus() {
  local names name
  for _ in $(seq 100); do
    names=$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
      --method org.freedesktop.DBus.ListNames 2>/dev/null | grep -o "':[0-9.]*'" | tr -d "'")
    for name in $names; do
      gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.GetConnectionUnixProcessID "$name" 2>/dev/null | grep -q "(uint32 $1,)" && return 0
    done
    sleep 0.05
  done
  return 1
}

# The test client follows the link: without its bus it ends; a signal ends it too.
client_case() {
  local name=$1 then=$2
  start_bus "$name"
  mkdir -p "$work/$name" && cp "$bin/OrvClTst" "$work/$name/"
  "$work/$name/OrvClTst" 2>"$work/$name.log" &
  local pid=$!
  on_bus $pid || fail "$name: the test client never connected to its bus"
  case $then in
  term) kill -TERM $pid ;;
  bus) kill "$(cat "$work/$name.buspid")" ;;
  esac
  ends_within $pid 2000 || { fail "$name: the test client still runs 2 s after the end request"; kill -KILL $pid; }
  wait $pid 2>/dev/null
  kill "$(cat "$work/$name.buspid")" 2>/dev/null
}
client_case client-sigterm  term
client_case client-bus-gone bus

# The picker serves its caller, not the bus: a signal ends it.
start_bus picker
"$bin/OrvClndr" --pick >"$work/picker.out" 2>"$work/picker.log" &
pid=$!
# A signal at any moment must end it; this one comes once its window is up.
sleep 1
kill -TERM $pid
ends_within $pid 2000 || { fail "picker: still running 2 s after SIGTERM"; kill -KILL $pid; }
wait $pid 2>/dev/null
[ ! -s "$work/picker.out" ] || fail "picker: printed a date on SIGTERM: $(cat "$work/picker.out")"

if [ "$failures" -ne 0 ]; then echo "$failures check(s) failed" >&2; exit 1; fi
echo "all checks passed"
