# A private X display under Xvfb for scripts that need a window on a machine
# without one. Sourced, not run: start_xvfb sets xvfb_pid in the caller, who
# ends it at exit.

# The first display number with neither a lock file nor a socket, as ":N";
# fails when all of :99 to :199 are taken.
free_display() {
  local n
  for n in $(seq 99 199); do
    if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then echo ":$n"; return 0; fi
  done
  return 1
}

# start_xvfb DISPLAY WHO: starts Xvfb on DISPLAY and waits up to 5 s until it
# answers; WHO names the caller in the message when it does not start.
start_xvfb() {
  Xvfb "$1" -noreset -nolisten tcp -screen 0 1024x768x24 >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do
    DISPLAY=$1 xdpyinfo >/dev/null 2>&1 && return 0
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "$2: Xvfb did not start on $1" >&2; exit 1; }
    sleep 0.1
  done
}
