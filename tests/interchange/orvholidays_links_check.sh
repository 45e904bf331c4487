#!/usr/bin/env bash
# orvholidays is a command-line tool: the loader gives it Qt Core and Qt SQL,
# and none of Qt's window, bus or picture libraries.
#   orvholidays_links_check.sh PROGRAM
set -euo pipefail
program=$1
libraries=$(ldd "$program")
# A program ldd cannot read would pass every "none of" below.
if ! grep -q 'libQt6Core\.so' <<<"$libraries"; then
  echo "ldd shows no Qt Core for $program:" >&2
  echo "$libraries" >&2
  exit 1
fi
if unwanted=$(grep -E 'libQt6(Widgets|Gui|DBus|Svg)[A-Za-z]*\.so' <<<"$libraries"); then
  echo "$program loads libraries a command-line tool does not need:" >&2
  echo "$unwanted" >&2
  exit 1
fi
echo "$program: no Qt Widgets, Gui, DBus or Svg"
