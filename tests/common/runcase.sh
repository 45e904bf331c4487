#!/usr/bin/env bash
# How a case of a test program runs (the launcher orv_add_test gives it): on the
# tests' desktop (withdesktop.sh, with openbox or --bare) and on a private
# session bus when the program needs them:
#   runcase.sh [--desktop | --bare] [--bus] PROGRAM ARGS...
# Listing the cases (--gtest_list_tests, at build time) needs neither.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
wrap=()
while :; do
  case "${1:-}" in
    --desktop) wrap+=("$here/withdesktop.sh"); shift ;;
    --bare) wrap+=("$here/withdesktop.sh" --bare); shift ;;
    --bus) wrap+=(dbus-run-session --); shift ;;
    *) break ;;
  esac
done
for arg in "$@"; do
  [ "$arg" = --gtest_list_tests ] && exec "$@"
done
exec "${wrap[@]}" "$@"
