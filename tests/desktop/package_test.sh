#!/usr/bin/env bash
# The Debian package: it builds from the build tree, names its files and its
# dependencies (all of them real, installable packages), installs into a
# throw-away root with dpkg, and the programs there start and keep their files
# in the user's folders.
#   package_test.sh BUILD_DIR
set -uo pipefail
build=$1
. "$(dirname "$0")/lib.sh"

cpack --config "$build/CPackConfig.cmake" -B "$scratch/pkg" >"$scratch/cpack.log" 2>&1 \
  || { cat "$scratch/cpack.log" >&2; echo "cpack failed" >&2; exit 1; }
deb=$(ls "$scratch"/pkg/*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] || { echo "no package built" >&2; exit 1; }

version=$("$build/bin/OrvClndr" --version | cut -d' ' -f2)
check "package name" test "$(dpkg-deb -f "$deb" Package)" = orvan-calendar
check "package version" test "$(dpkg-deb -f "$deb" Version)" = "$version"
check "package architecture" test "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6dbus6 libqt6sql6-sqlite dbus-session-bus; do
  grep -q "\b$lib\b" <<<"$depends" || fail "depends on $lib: $depends"
done
# Every dependency is a package Debian has: apt resolves them on this machine.
apt-get install --simulate --no-install-recommends "$deb" >"$scratch/apt.log" 2>&1 \
  || fail "apt resolves the dependencies: $(tail -5 "$scratch/apt.log")"

listing=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/OrvClndr ./usr/share/orvan/ \
         ./usr/share/applications/org.orvan.OrvClndr.desktop ./usr/share/applications/org.orvan.OrvClTst.desktop \
         ./usr/share/metainfo/org.orvan.orvclndr.metainfo.xml \
         ./usr/share/doc/orvan-calendar/copyright ./usr/share/doc/orvan-calendar/changelog.gz \
         ./usr/share/dbus-1/services/org.orvan.OrvClndr.service \
         ./usr/share/dbus-1/interfaces/org.orvan.OrvClndr.FormCalendar.xml \
         ./usr/share/dbus-1/interfaces/org.orvan.OrvClndr.Holidays.xml \
         ./usr/share/icons/hicolor/scalable/apps/org.orvan.OrvClndr.svg \
         ./usr/share/icons/hicolor/48x48/apps/org.orvan.OrvClndr.png \
         ./usr/share/man/man1/OrvClndr.1.gz; do
  grep -qx -- "$f" <<<"$listing" || fail "the package holds $f"
done
[ -x "$build/bin/OrvClTst" ] && { grep -qx ./usr/bin/OrvClTst <<<"$listing" || fail "the package holds OrvClTst"; }

# Debian's own checker finds nothing, down to its pedantic remarks (hardening,
# stripping, the copyright file and the changelog among them).
# A sanitizer build is for finding faults, never shipped: its programs are built
# without the hardening flags, and only those two remarks are left out for it.
suppress=()
grep -qE '^ORV_(SANITIZE|FUZZ):BOOL=ON' "$build/CMakeCache.txt" \
  && suppress=(--suppress-tags hardening-no-bindnow,hardening-no-fortify-functions)
lint=$(LC_ALL=C.UTF-8 lintian --allow-root --pedantic --display-info --fail-on error,warning,info,pedantic \
  ${suppress[@]+"${suppress[@]}"} "$deb" 2>&1)
lint_status=$?
check "lintian is clean at pedantic: $lint" test "$lint_status" -eq 0 -a -z "$lint"

# A throw-away root with an empty package database.
root=$scratch/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg --root="$root" --log=/dev/null --force-depends --force-not-root -i "$deb" >"$scratch/dpkg.log" 2>&1 \
  || fail "dpkg installs the package: $(cat "$scratch/dpkg.log")"
check "dpkg knows the package as installed" \
  sh -c "dpkg --root='$root' -s orvan-calendar | grep -q '^Status: install ok installed'"
grep -qx "Exec=/usr/bin/OrvClndr" "$root/usr/share/dbus-1/services/org.orvan.OrvClndr.service" \
  || fail "the packaged bus service starts /usr/bin/OrvClndr"

check_library_paths "$root"/usr/bin/*
recommends=$(dpkg-deb -f "$deb" Recommends)
for package in qt6-wayland qt6-translations-l10n; do
  grep -q "\b$package\b" <<<"$recommends" || fail "recommends $package: $recommends"
done

check "the packaged calendar answers --version" sh -c "'$root/usr/bin/OrvClndr' --version | grep -qx 'OrvClndr $version'"
mkdir -p "$scratch/home" "$scratch/cwd"
(cd "$scratch/cwd" && HOME=$scratch/home run_calendar "$root/usr/bin/OrvClndr") || fail "the packaged calendar starts and closes"
check "its settings are the user's" grep -qi '^\[Calendar\]' "$scratch/home/.config/orvan/orvuser.ini"
check "nothing beside the packaged program" test ! -e "$root/usr/bin/orvuser.ini"
if [ -x "$root/usr/bin/OrvClTst" ]; then
  check "the packaged test client answers --version" sh -c "'$root/usr/bin/OrvClTst' --version | grep -q '^OrvClTst '"
fi

dpkg --root="$root" --log=/dev/null --force-not-root -r orvan-calendar >/dev/null 2>&1 || fail "dpkg removes the package"
check "removing leaves no program behind" test ! -e "$root/usr/bin/OrvClndr"

finish
