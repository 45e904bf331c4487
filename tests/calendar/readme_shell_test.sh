#!/usr/bin/env bash
# The README's date-link examples, run as they stand against a real calendar on
# this private bus: each command works, the date is read, the poke moves the
# calendar, and the monitor sees the change.
#   readme_shell_test.sh BIN_DIR README
set -uo pipefail
bin=$1
readme=$2
scratch=$(mktemp -d)
calendar=
monitor=
cleanup() {
  [ -n "$monitor" ] && kill "$monitor" 2>/dev/null
  [ -n "$calendar" ] && kill "$calendar" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The commands of the section's shell block, continuation lines joined.
mapfile -t commands < <(awk '/^## The date link from a shell/ { s = 1; next } /^## / { s = 0 }
  s && /^```sh/ { b = 1; next } s && /^```/ { b = 0 } s && b' "$readme" | sed -e ':a' -e '/\\$/N; s/\\\n//; ta')
[ "${#commands[@]}" -ge 3 ] || { echo "no shell examples found in $readme" >&2; exit 1; }

get_caption() {
  dbus-send --session --print-reply=literal --dest=org.orvan.OrvClndr /FormCalendar \
    org.freedesktop.DBus.Properties.Get string:org.orvan.OrvClndr.FormCalendar string:Caption 2>/dev/null | awk '{ print $NF }'
}

# A copy of its own, so that its settings stay in the scratch folder.
cp "$bin/OrvClndr" "$scratch/"
QT_QPA_PLATFORM=offscreen LANG=en_US.UTF-8 LC_ALL= "$scratch/OrvClndr" >"$scratch/calendar.log" 2>&1 &
calendar=$!
for _ in $(seq 100); do
  [[ $(get_caption) =~ [0-9]+/[0-9]+/[0-9]{4} ]] && break
  sleep 0.1
done
[[ $(get_caption) =~ [0-9]+/[0-9]+/[0-9]{4} ]] || { echo "the calendar did not come up" >&2; exit 1; }

for command in "${commands[@]}"; do
  name=${command%% *}
  case $command in
    dbus-monitor*)
      bash -c "$command" >"$scratch/monitor" 2>&1 &
      monitor=$!
      # The monitor is listening once the bus has seen its match rule; a probe signal tells.
      for _ in $(seq 50); do
        dbus-send --session --type=signal /FormCalendar org.orvan.Probe.Ready 2>/dev/null
        grep -q 'org.orvan.Probe' "$scratch/monitor" 2>/dev/null && break
        sleep 0.1
      done
      ;;
    *)
      out=$(bash -c "$command" 2>&1) || fail "the README's command fails: $command: $out"
      echo "$out" >>"$scratch/outputs"
      ;;
  esac
  [ "$name" = dbus-send ] || [ "$name" = dbus-monitor ] || [ "$name" = busctl ] \
    || fail "the README's example needs a tool it does not say where to get: $command"
done

# The date item is empty until the calendar's first date change.
grep -q 'variant *string "\([0-9]*/[0-9]*/[0-9]\{4\}\)\?"' "$scratch/outputs" || fail "the date item was read: $(cat "$scratch/outputs")"
for _ in $(seq 50); do [ "$(get_caption)" = 12/25/1994 ] && break; sleep 0.1; done
caption=$(get_caption)
[ "$caption" = 12/25/1994 ] || fail "the poke moved the calendar to Christmas 1994: '$caption'"
grep -q 's "12/25/1994"' "$scratch/outputs" || fail "busctl read the caption: $(cat "$scratch/outputs")"

dbus-send --session --print-reply --dest=org.orvan.OrvClndr /FormCalendar org.orvan.OrvClndr.FormCalendar.Close >/dev/null
wait "$calendar"
calendar=
[ -n "$monitor" ] || fail "the README follows the changes with dbus-monitor"
if [ -n "$monitor" ]; then
  sleep 0.2
  grep -q 'member=PropertiesChanged' "$scratch/monitor" || fail "the monitor saw PropertiesChanged: $(cat "$scratch/monitor")"
  grep -q 'terminated at' "$scratch/monitor" || fail "the monitor saw the calendar's end"
fi

if [ "$failures" -ne 0 ]; then echo "$failures check(s) failed" >&2; exit 1; fi
echo "all checks passed"
