#!/usr/bin/env bash
# Builds Vesk, runs it against the simulated instrument on a virtual display
# and saves a picture of the window during a run as docs/screenshot.png.
# Usage: scripts/screenshot.sh [build-dir]   (default build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
shot_after=10                   # seconds of run before the picture: about nine samples
run_for=$((shot_after + 3))     # then the program ends the run and closes itself

"$root/scripts/build.sh" "$build"

# The first display number with neither a lock file nor a socket.
display=
for n in $(seq 99 199); do
  if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then display=:$n; break; fi
done
[[ -n $display ]] || { echo "screenshot: no free X display" >&2; exit 1; }

xvfb_pid= vesk_pid=
cleanup() {
  set +e  # a killed child's status must not cut the clean-up short
  for pid in $vesk_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
}
trap cleanup EXIT

Xvfb "$display" -noreset -nolisten tcp -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
  xdpyinfo -display "$display" >/dev/null 2>&1 && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "screenshot: Xvfb did not start on $display" >&2; exit 1; }
  sleep 0.1
done

DISPLAY=$display QT_QPA_PLATFORM=xcb "$root/$build/vesk" --simulate --demo-run "$run_for" &
vesk_pid=$!

# The main window: the top-level window of class "vesk" "Vesk" (Qt's other
# top-level windows, unmapped helpers, carry no class).
main_window() {
  xwininfo -display "$display" -root -children 2>/dev/null | awk '/\("vesk" "Vesk"\)/ { print $1; exit }'
}

# Wait for the window to be mapped, then let the run take its samples.
window=
for _ in $(seq 100); do
  window=$(main_window)
  [[ -n $window ]] && break
  kill -0 "$vesk_pid" 2>/dev/null || { echo "screenshot: vesk ended before its window appeared" >&2; exit 1; }
  sleep 0.1
done
[[ -n $window ]] || { echo "screenshot: no Vesk window on $display" >&2; exit 1; }
sleep "$shot_after"
kill -0 "$vesk_pid" 2>/dev/null || { echo "screenshot: vesk ended during the run" >&2; exit 1; }

# Only the window: with no window manager the rest of the screen is empty.
mkdir -p "$root/docs"
import -display "$display" -window "$window" "$root/docs/screenshot.png"
echo "saved docs/screenshot.png"

# Let the program close on its own, so it stops the run and ends the simulator;
# the clean-up kills it only if it hangs.
for _ in $(seq 100); do
  kill -0 "$vesk_pid" 2>/dev/null || break
  sleep 0.1
done
