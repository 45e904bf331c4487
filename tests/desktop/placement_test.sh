#!/usr/bin/env bash
# Where the calendar keeps its files. Installed (run as root and as an ordinary
# user): settings and database folder under the user's HOME, nothing beside the
# program or in the current directory. A portable copy: everything beside itself.
# The bus service file: a script's first call starts the installed calendar.
#   placement_test.sh BUILD_DIR
set -uo pipefail
build=$1
. "$(dirname "$0")/lib.sh"

prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "install failed" >&2; exit 1; }
chmod -R a+rX "$prefix"
bin_listing=$(ls -A "$prefix/bin")

# As root (CI) both cases run; a developer who is not root is the ordinary user.
if [ "$(id -u)" -eq 0 ]; then
  user=65534 # nobody
  as_user=(setpriv --reuid=$user --regid=$user --clear-groups)
else
  user=$(id -u)
  as_user=()
fi

# expect_home_placement WHO HOME [PREFIX...]: runs the installed calendar from an
# empty current directory and checks where its files went.
expect_home_placement() {
  local who=$1 home=$2; shift 2
  local cwd=$scratch/cwd-$who
  mkdir -p "$cwd" && chmod 777 "$cwd"
  (cd "$cwd" && HOME=$home QT_LOGGING_RULES=orvan.database.debug=true \
    run_calendar "$prefix/bin/OrvClndr" ${@+"$@"} 2>"$scratch/$who.log") || fail "$who: the installed calendar ran and closed"
  grep -qF "database directory \"$home/.local/share/orvan/\"" "$scratch/$who.log" \
    || fail "$who: the database directory is the user's data folder: $(grep 'database directory' "$scratch/$who.log")"
  check "$who: settings under HOME" grep -qi '^\[Calendar\]' "$home/.config/orvan/orvuser.ini"
  check "$who: the data folder under HOME" test -d "$home/.local/share/orvan"
  check "$who: nothing beside the program" test "$(ls -A "$prefix/bin")" = "$bin_listing"
  check "$who: nothing in the current directory" test -z "$(ls -A "$cwd")"
  [ "$who" = root ] || check "$who: the files are the user's" \
    test "$(stat -c %u "$home/.config/orvan/orvuser.ini")" = "$user"
}

# Root may write anywhere, /usr/bin included: the installed tree still decides.
unset XDG_CONFIG_HOME XDG_DATA_HOME
if [ "$(id -u)" -eq 0 ]; then
  mkdir -p "$scratch/root-home"
  expect_home_placement root "$scratch/root-home"
else
  echo "not root: the run as root is left out" >&2
fi

mkdir -p "$scratch/user-home"
[ "$(id -u)" -eq 0 ] && chown $user:$user "$scratch/user-home"
expect_home_placement user "$scratch/user-home" "${as_user[@]}"

# The XDG variables move the user's folders.
mkdir -p "$scratch/xdg-home"
(cd "$scratch" && HOME=$scratch/xdg-home XDG_CONFIG_HOME=$scratch/xdg-config XDG_DATA_HOME=$scratch/xdg-data \
  run_calendar "$prefix/bin/OrvClndr") || fail "xdg: the calendar ran and closed"
check "xdg: settings in XDG_CONFIG_HOME" test -f "$scratch/xdg-config/orvan/orvuser.ini"
check "xdg: data folder in XDG_DATA_HOME" test -d "$scratch/xdg-data/orvan"
check "xdg: nothing under HOME/.config" test ! -e "$scratch/xdg-home/.config/orvan"

# Settings beside the installed program win, as a portable copy's do.
printf '[Calendar]\nLeft=1000\n' > "$prefix/bin/orvuser.ini"
mkdir -p "$scratch/beside-home"
(cd "$scratch" && HOME=$scratch/beside-home run_calendar "$prefix/bin/OrvClndr") || fail "beside: ran and closed"
check "beside: the settings beside the program were written" grep -qi '^Top=' "$prefix/bin/orvuser.ini"
check "beside: nothing under HOME" test ! -e "$scratch/beside-home/.config/orvan"
rm -f "$prefix/bin/orvuser.ini"

# A portable copy keeps everything beside itself.
mkdir -p "$scratch/portable" "$scratch/portable-home"
cp "$prefix/bin/OrvClndr" "$scratch/portable/"
(cd "$scratch" && HOME=$scratch/portable-home QT_LOGGING_RULES=orvan.database.debug=true \
  run_calendar "$scratch/portable/OrvClndr" 2>"$scratch/portable.log") || fail "portable: ran and closed"
grep -qF 'database directory "" (no Database Path)' "$scratch/portable.log" \
  || fail "portable: the database stays in the current directory: $(grep 'database directory' "$scratch/portable.log")"
check "portable: settings beside the program" grep -qi '^\[Calendar\]' "$scratch/portable/orvuser.ini"
check "portable: nothing under HOME" test ! -e "$scratch/portable-home/.config/orvan"
check "portable: no data folder under HOME" test ! -e "$scratch/portable-home/.local/share/orvan"

# The first call of a script to the calendar's name starts the installed calendar.
mkdir -p "$scratch/activation-home"
HOME=$scratch/activation-home XDG_DATA_DIRS=$prefix/share:/usr/share QT_QPA_PLATFORM=offscreen \
  env -u DBUS_SESSION_BUS_ADDRESS dbus-run-session -- sh -c '
    gdbus call --session --dest org.orvan.OrvClndr --object-path /FormCalendar \
      --method org.freedesktop.DBus.Properties.Get org.orvan.OrvClndr.FormCalendar TextLinkStatus >/dev/null &&
    gdbus call --session --dest org.orvan.OrvClndr --object-path /FormCalendar \
      --method org.orvan.OrvClndr.FormCalendar.Close >/dev/null' >"$scratch/activation.log" 2>&1 \
  || fail "a call to org.orvan.OrvClndr starts the calendar: $(cat "$scratch/activation.log")"
for _ in $(seq 50); do [ -f "$scratch/activation-home/.config/orvan/orvuser.ini" ] && break; sleep 0.1; done
check "the started calendar was the installed one" test -f "$scratch/activation-home/.config/orvan/orvuser.ini"

finish
