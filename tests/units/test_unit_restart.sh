#!/usr/bin/env bash
# Runs a unit's ExecStart= as systemd would (unit_runner.sh) against the
# simulated instrument, kills the run with SIGKILL and starts it again: the
# second start must continue the first run in the same log, its times going
# on after a gap. Prints the time from the restart to the first continued
# line.
# Usage: test_unit_restart.sh UNIT_FILE VESK VESK_SIM
set -euo pipefail
. "$(dirname "$0")/unit_runner.sh"

start
wait_lines 3
kill -KILL "$run_pid"; wait "$run_pid" 2>/dev/null || true
before=$(lines)
sleep 2 # the outage
t0=$(date +%s%N)
start
wait_lines $((before + 1))
t1=$(date +%s%N)
echo "restart to first continued line: $(( (t1 - t0) / 1000000 )) ms"
kill -TERM "$run_pid"; wait "$run_pid" || true

[ "$(ls "$(dirname "$log")" | grep -c '\.txt$')" = 1 ] || fail "more than one log: $(ls "$(dirname "$log")")"
# Times strictly increase, and the outage shows as a gap of 2 s at least.
awk -F'\t' -v before="$before" '
  { t = $1 + 0; if (NR > 1 && t <= last) bad = "times go back at line " NR
    if (NR == before + 1 && t - last < 2) bad = "no gap after line " before; last = t }
  END { if (bad) { print bad; exit 1 } }' "$log" || fail "the log's times"
grep -q '"interruptions"' "$log.json" || fail "the record lists no interruption"
grep -q '"reason": "signal"' "$log.json" || fail "the record does not end by the signal"
echo "one log, continued: $(lines) lines"
