# Sourced by the unit tests: runs a unit's ExecStartPre= and ExecStart= as
# systemd would (its Environment=, %h and %% expanded, $STATE_DIRECTORY for
# the system unit) against the simulated instrument, in a scratch folder
# removed at the end.
# Usage: . unit_runner.sh UNIT_FILE VESK VESK_SIM
# Gives: start [VAR=value...] (the run in the background, $run_pid),
# $log (the run's log), lines, wait_lines N, key NAME, fail TEXT.
unit=$1 vesk=$2 sim=$3
scratch=$(mktemp -d)
sim_pid=
run_pid=
cleanup() {
  [ -z "$run_pid" ] || kill -KILL "$run_pid" 2>/dev/null || true
  pkill -KILL -P $$ 2>/dev/null || true
  [ -z "$sim_pid" ] || kill "$sim_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$log" ] && cat -A "$log" | tail -5 >&2; exit 1; }

home=$scratch/home state=$scratch/state
mkdir -p "$home" "$state"

# The unit's key, continuation lines joined as systemd joins them, with its
# specifiers expanded and the installed program replaced by the built one.
key() {
  awk -v key="$1=" 'index($0, key) == 1 { on = 1 } on { more = sub(/\\$/, ""); printf "%s ", $0; if (!more) exit }' "$unit" |
    sed -e "s|^$1=||" -e "s|%h|$home|g" -e "s|%E|$home/.config|g" -e 's|%%|%|g' \
        -e "s|/usr/bin/vesk|$vesk|g"
}
environment=$(key Environment)

"$sim" >"$scratch/sim.out" 2>/dev/null &
sim_pid=$!
for _ in $(seq 100); do [ -s "$scratch/sim.out" ] && break; sleep 0.05; done
port=$(head -1 "$scratch/sim.out")
[ -e "$port" ] || fail "the simulated instrument gave no device"

# As the service manager starts it: a clean environment, the unit's own
# settings and the port (and any further VAR=value) from the settings file.
# Each step execs the next, so that the pid is the run's own, as systemd's
# main process is.
start() {
  ( eval "exec env -i PATH=/usr/bin:/bin HOME='$home' STATE_DIRECTORY='$state' $environment \
      VESK_PORT='$port' $* QT_QPA_PLATFORM=offscreen $(key ExecStart)" >>"$scratch/out" 2>>"$scratch/err" ) &
  run_pid=$!
}
pre=$(key ExecStartPre | sed 's|^[-+!@:]*||')
[ -z "$pre" ] || eval "$pre"

log=$(echo "$(key ExecStart)" | grep -o -- '--output "[^"]*"' | sed 's/--output "\(.*\)"/\1/' |
  sed -e "s|\$HOME|$home|" -e "s|\$STATE_DIRECTORY|$state|" -e "s|\$VESK_RUN|$(echo "$environment" | grep -o 'VESK_RUN=[^ ]*' | cut -d= -f2)|")
lines() { if [ -f "$log" ]; then grep -c $'\r$' "$log" || true; else echo 0; fi; }
wait_lines() {
  for _ in $(seq 400); do [ "$(lines)" -ge "$1" ] && return 0; sleep 0.05; done
  cat "$scratch/err" >&2; fail "$log has $(lines) lines, not $1"
}
