#!/usr/bin/env bash
# A unit's run with an end (VESK_TIME) that has finished, started again as
# the unit starts it (at the next boot, say): the start must end at once
# with a status that the unit does not restart on, say in the journal what
# to do, and change no file.
# Usage: test_unit_finished.sh UNIT_FILE VESK VESK_SIM
set -euo pipefail
. "$(dirname "$0")/unit_runner.sh"

# Runs the unit's start to its end; its exit status in $status.
run() {
  start "$@"
  status=0
  wait "$run_pid" || status=$?
  run_pid=
}

run VESK_TIME=10
[ "$status" = 0 ] || [ "$status" = 5 ] || fail "the timed run ended with status $status: $(cat "$scratch/err")"
grep -q '"reason": "time-up"' "$log.json" || fail "the record does not end time-up"
cp "$log" "$scratch/log.before"
cp "$log.json" "$scratch/record.before"
: >"$scratch/err"

run VESK_TIME=10
case " $(key RestartPreventExitStatus) " in
  *" $status "*) ;;
  *) fail "a start on the finished run ended with status $status, which the unit restarts on: $(cat "$scratch/err")" ;;
esac
for said in "holds a finished run: its measurement time was up at " \
            "a new run needs a new VESK_RUN, or --force replaces its $(lines) lines"; do
  grep -qF -- "$said" "$scratch/err" || fail "the journal lacks \"$said\": $(cat "$scratch/err")"
done
cmp -s "$log" "$scratch/log.before" || fail "the finished run's log was changed"
cmp -s "$log.json" "$scratch/record.before" || fail "the finished run's record was changed"
echo "a start on the finished run ends with status $status: $(cat "$scratch/err")"
