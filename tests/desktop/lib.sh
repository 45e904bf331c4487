# Shared by the install and package tests: a scratch folder removed on exit,
# checks that report what failed, and a calendar run from start to Close().

scratch=$(mktemp -d)
chmod 755 "$scratch" # the ordinary user of the tests must reach the programs
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
check() { local what=$1; shift; "$@" || fail "$what"; }
# The programs a test started from its scratch folder, still running.
left_running() { pgrep -f -- "$scratch/" || true; }
finish() {
  # Nothing a test started may outlive it: a calendar left waiting on a question
  # nobody can see would run on for ever.
  for _ in $(seq 40); do [ -z "$(left_running)" ] && break; sleep 0.05; done
  if [ -n "$(left_running)" ]; then
    fail "still running after the test: $(ps -o args= -p "$(left_running | paste -sd,)")"
    pkill -KILL -f -- "$scratch/"
  fi
  if [ "$failures" -ne 0 ]; then echo "$failures check(s) failed" >&2; exit 1; fi
  echo "all checks passed"
}

# run_calendar PROGRAM [COMMAND PREFIX ...]: starts PROGRAM on a session bus of
# its own, waits for its window on the bus, closes it through the link and
# waits for it to end; the prefix (setpriv ...) runs all of it as another user.
# The environment comes from the caller (HOME, XDG_*). A calendar that hangs
# (a question nobody answers) is killed after a minute.
run_calendar() {
  local program=$1; shift
  ${@+"$@"} env -u DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORM=offscreen timeout 60 \
    sh -c 'export XDG_RUNTIME_DIR="$HOME/.runtime" && mkdir -p -m 700 "$XDG_RUNTIME_DIR" &&
           exec dbus-run-session -- "$@"' run-calendar sh -c '
      "$0" & pid=$!
      i=0
      until gdbus call --session --dest org.orvan.OrvClndr --object-path /FormCalendar \
              --method org.freedesktop.DBus.Properties.Get org.orvan.OrvClndr.FormCalendar Caption >/dev/null 2>&1; do
        i=$((i + 1)); [ $i -lt 150 ] || { kill $pid; echo "no calendar on the bus" >&2; exit 1; }
        sleep 0.1
      done
      gdbus call --session --dest org.orvan.OrvClndr --object-path /FormCalendar \
        --method org.orvan.OrvClndr.FormCalendar.Close >/dev/null
      wait $pid' "$program"
}

# check_library_paths FILE...: the loader looks for the libraries of each program
# only in the system's folders, or beside the program ($ORIGIN) for a copy that
# ships its own: never in the current folder, which an empty or relative entry of
# RUNPATH or RPATH names.
check_library_paths() {
  local file entries
  for file in "$@"; do
    # A program that is not there, or not read, must not pass for one without entries.
    local dynamic
    dynamic=$(LC_ALL=C readelf -d "$file" 2>&1) || { fail "readelf cannot read $file: $dynamic"; continue; }
    entries=$(sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p' <<<"$dynamic")
    [ -z "$entries" ] && continue
    awk -F: '{ for (i = 1; i <= NF; i++) if ($i !~ /^(\/|\$ORIGIN(\/|$))/) bad = 1 } END { exit bad }' \
      <<<"$entries" || fail "$file loads libraries only from absolute folders or \$ORIGIN: [$entries]"
  done
}
