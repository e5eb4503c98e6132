#!/usr/bin/env bash
# One scenario file on the desktop build, its whole output kept in LOG (the browser build's
# run of the same file is compared with it, so each file runs natively once); prints what
# --quiet would, and the last lines of the log when the file fails.
#   scenario_log.sh TRUCKGAME FILE.scn LOG
set -uo pipefail
truckgame=$1 file=$2 log=$3
mkdir -p "$(dirname "$log")"
"$truckgame" "$file" >"$log" 2>&1
rc=$?
grep -E '^(PASS|FAIL|ERROR) |^[0-9]+ passed, [0-9]+ failed$' "$log"
[ $rc -eq 0 ] || tail -n 40 "$log"
exit $rc
