#!/usr/bin/env bash
# scripts/setup while another apt run holds dpkg's lock, as a fresh machine's
# first-boot updates do: it waits for the lock and then installs.
#   setup_lock_test.sh SOURCE_DIR
set -uo pipefail
top=$1
. "$(dirname "$0")/lib.sh"

# One package of the list reported missing, so that setup calls apt; it is
# installed, so apt has nothing to fetch.
mkdir -p "$scratch/bin"
cat >"$scratch/bin/dpkg-query" <<'STUB'
#!/bin/sh
for last; do :; done
[ "$last" = file ] && { echo "unknown ok not-installed"; exit 0; }
exec /usr/bin/dpkg-query "$@"
STUB
chmod +x "$scratch/bin/dpkg-query"

# apt takes its lock with fcntl, as this holder does.
/usr/bin/python3 -c '
import fcntl, sys, time
with open("/var/lib/dpkg/lock-frontend", "w") as lock:
    fcntl.lockf(lock, fcntl.LOCK_EX)
    print("held", flush=True)
    time.sleep(4)
' >"$scratch/holder.out" &
holder=$!
for _ in $(seq 100); do grep -q held "$scratch/holder.out" && break; sleep 0.1; done
grep -q held "$scratch/holder.out" || fail "the lock is held"

PATH=$scratch/bin:$PATH "$top/scripts/setup" >"$scratch/setup.log" 2>&1
status=$?
wait "$holder"
check "setup waits for the lock and succeeds: $(cat "$scratch/setup.log")" test "$status" -eq 0
check "setup called apt for the package the stub calls missing" grep -q '^setup: installing file$' "$scratch/setup.log"
check "apt never gave up on the lock" sh -c "! grep -q '^E: Could not get lock' '$scratch/setup.log'"
finish
