#!/usr/bin/env bash
# An install into a scratch prefix: every file in its place, the desktop entries
# and the AppStream metadata valid, the man pages rendering without warnings,
# and the installed programs answering their command line.
#   install_test.sh BUILD_DIR
set -uo pipefail
build=$1
. "$(dirname "$0")/lib.sh"

prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "install failed" >&2; exit 1; }

programs=(OrvClndr)
[ -x "$build/bin/OrvClTst" ] && programs+=(OrvClTst)
expected=(
  share/orvan
  share/dbus-1/interfaces/org.orvan.OrvClndr.FormCalendar.xml
  share/dbus-1/interfaces/org.orvan.OrvClndr.Holidays.xml
  share/dbus-1/services/org.orvan.OrvClndr.service
  share/applications/org.orvan.OrvClndr.desktop
  share/applications/org.orvan.OrvClTst.desktop
  share/metainfo/org.orvan.orvclndr.metainfo.xml
  share/doc/orvan-calendar/copyright
  share/doc/orvan-calendar/changelog.gz
  share/man/man1/OrvClndr.1.gz
  share/man/man1/OrvClTst.1.gz
)
for p in "${programs[@]}"; do expected+=("bin/$p"); done
[ -f "$build/bin/OrvClndr.Hlp" ] && expected+=(share/orvan/OrvClndr.Hlp)
for icon in org.orvan.OrvClndr org.orvan.OrvClTst; do
  expected+=("share/icons/hicolor/scalable/apps/$icon.svg")
  for size in 16 22 24 32 48 64 128 256; do expected+=("share/icons/hicolor/${size}x${size}/apps/$icon.png"); done
done
for f in "${expected[@]}"; do check "installed: $f" test -e "$prefix/$f"; done
for p in "${programs[@]}"; do check "$p is executable" test -x "$prefix/bin/$p"; done
check_library_paths "$build/bin/OrvClndr" "$build/bin/orvholidays" "$prefix/bin/OrvClndr" "$prefix/bin/orvholidays"
[ -x "$build/bin/OrvClTst" ] && check_library_paths "$build/bin/OrvClTst" "$prefix/bin/OrvClTst"

# The PNG sizes are what their folder says.
for png in "$prefix"/share/icons/hicolor/*x*/apps/*.png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  # Width and height are the big-endian words at bytes 16 and 20 of a PNG.
  read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$png")
  dims="$(((w1 << 24) | (w2 << 16) | (w3 << 8) | w4))x$(((h1 << 24) | (h2 << 16) | (h3 << 8) | h4))"
  check "$png is $size (is $dims)" test "$dims" = "$size"
done

check "desktop entries valid" desktop-file-validate "$prefix"/share/applications/*.desktop
metainfo=$prefix/share/metainfo/org.orvan.orvclndr.metainfo.xml
out=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1)
check "AppStream metadata valid at pedantic: $out" test "$(grep -c '^[EWIP]:' <<<"$out")" -eq 0
# German and French users find the programs in their own words; an address the
# metadata gives is a real one (the reserved example domain never answers).
for entry in "$prefix"/share/applications/*.desktop; do
  for key in Name Comment; do
    for lang in de fr; do
      grep -q "^$key\[$lang\]=" "$entry" || fail "$(basename "$entry") has $key[$lang]"
    done
  done
done
for tag in name summary p; do
  for lang in de fr; do
    grep -q "<$tag xml:lang=\"$lang\">" "$metainfo" || fail "the metadata's $tag in $lang"
  done
done
grep -q 'https\?://[^<]*\.example' "$metainfo" && fail "the metadata points at an example address"
version=$("$build/bin/OrvClndr" --version | cut -d' ' -f2)
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metadata's release is this version"

# One licence everywhere: the README's, the metadata's and the copyright file's
# (Debian calls MIT "Expat").
top=$(dirname "$0")/../..
grep -qx 'Orvan Calendar is free software under the MIT licence (\[LICENSE\](LICENSE)).' "$top/README.md" \
  || fail "the README states the licence"
grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "the metadata names the licence"
copyright=$prefix/share/doc/orvan-calendar/copyright
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" \
  || fail "the copyright file is machine-readable"
grep -qx 'License: Expat' "$copyright" || fail "the copyright file names the licence"
check "the changelog is this version" \
  test "$(zcat "$prefix/share/doc/orvan-calendar/changelog.gz" | dpkg-parsechangelog -l - -S Version)" = "$version"

for page in OrvClndr OrvClTst; do
  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$prefix/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  check "man page $page renders without warnings: $out" test -z "$out"
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$prefix/share/man/man1/$page.1.gz" 2>/dev/null | grep -q "^NAME" \
    || fail "man page $page has a NAME section"
done

# Every key the README lists is a key the man page lists.
readme_keys=$(awk '/^## Keys/ { k = 1; next } /^## / { k = 0 } k && /^\| / && !/^\| key/' "$top/README.md" \
  | cut -d'|' -f2 | sed 's/ (period)//; s/^ *//; s/ *$//; s| / |\n|g; s|, |\n|g')
man_keys=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$prefix/share/man/man1/OrvClndr.1.gz" 2>/dev/null \
  | awk '/^KEYS/ { k = 1; next } /^[A-Z]/ { k = 0 } k && /^       [^ ]/' | sed 's/^ *//; s/   *.*//; s|, |\n|g')
[ "$(wc -l <<<"$readme_keys")" -ge 10 ] || fail "the README's keys are read: $readme_keys"
while read -r key; do
  grep -qxF -- "$key" <<<"$man_keys" || fail "the man page lists the README's key '$key'"
done <<<"$readme_keys"

grep -qx "Exec=$prefix/bin/OrvClndr" "$prefix/share/dbus-1/services/org.orvan.OrvClndr.service" \
  || fail "the bus service starts the installed calendar"
grep -qx "Name=org.orvan.OrvClndr" "$prefix/share/dbus-1/services/org.orvan.OrvClndr.service" \
  || fail "the bus service is for the calendar's name"

# The command line works without a display.
for p in "${programs[@]}"; do
  version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/$p" --version)
  check "$p --version ($version)" test "$?" -eq 0
  [[ $version =~ ^$p\ [0-9]+\.[0-9]+$ ]] || fail "$p --version in the usual form: $version"
  help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/$p" --help)
  check "$p --help" test "$?" -eq 0
  grep -q -- "--version" <<<"$help" || fail "$p --help names --version"
  grep -q "^Usage: .*$p" <<<"$help" || fail "$p --help starts with its usage"
  err=$(QT_QPA_PLATFORM=offscreen "$prefix/bin/$p" --no-such-option 2>&1 >/dev/null)
  check "$p refuses an unknown option with status 2" test "$?" -eq 2
  grep -q "Unknown option 'no-such-option'" <<<"$err" || fail "$p says which option is unknown: $err"
  err=$(QT_QPA_PLATFORM=offscreen "$prefix/bin/$p" stray 2>&1 >/dev/null)
  check "$p refuses a stray argument with status 2" test "$?" -eq 2
done

finish
