#!/usr/bin/env bash
# Builds Vesk, runs it against the simulated instrument on a virtual display
# and saves three pictures: the window during a run, with the run pane in the
# status bar (docs/screenshot.png), the Setup dialog with its list of
# serial devices open (docs/setup-dialog.png), and the Whole Run window
# following a run (docs/whole-run-window.png), each with its title bar
# (openbox). Run as root, the device list shows a USB adapter with its
# maker, product and serial number (scripts/fake-usb-adapter.sh, in a mount
# namespace of the program's own); otherwise only the machine's own ports.
# Usage: scripts/screenshot.sh [build-dir]   (default build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
shot_after=10                   # seconds of run before the picture: about nine samples
run_for=$((shot_after + 3))     # then the program ends the run and closes itself

"$root/scripts/install-deps.sh" screenshot
"$root/scripts/build.sh" "$build" -DVESK_BUILD_TESTS=OFF -DVESK_BUILD_BENCH=OFF --target vesk vesk-sim

source "$root/scripts/virtual_display.sh"
display=$(free_display) || { echo "screenshot: no free X display" >&2; exit 1; }
export DISPLAY=$display QT_QPA_PLATFORM=xcb

# The program's settings and relative file names stay in a folder of our own.
scratch=$(mktemp -d)
export XDG_CONFIG_HOME=$scratch
xvfb_pid= vesk_pid= wm_pid=
cleanup() {
  set +e  # a killed child's status must not cut the clean-up short
  for pid in $vesk_pid $wm_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  rm -rf "$scratch"
}
trap cleanup EXIT

start_xvfb "$display" screenshot
openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
# A window mapped before the window manager runs may stay without a frame.
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done

# A program window of class "vesk" "Vesk" with this title (Qt's other
# top-level windows, unmapped helpers, carry no class), at any depth: the
# window manager puts each inside its frame.
window_titled() {
  xwininfo -root -tree 2>/dev/null | awk -v t="\"$1\": (\"vesk\" \"Vesk\")" 'index($0, t) { print $1; exit }'
}
wait_for_window() {
  local window=
  for _ in $(seq 100); do
    window=$(window_titled "$1")
    [[ -n $window ]] && { echo "$window"; return; }
    kill -0 "$vesk_pid" 2>/dev/null || { echo "screenshot: vesk ended before '$1' appeared" >&2; exit 1; }
    sleep 0.1
  done
  echo "screenshot: no '$1' window on $display" >&2
  exit 1
}
# The window manager's frame around a window: its ancestor just below the root.
frame_of() {
  local window=$1 parent
  local rootwin
  rootwin=$(xwininfo -root | awk '/Window id:/ { print $4 }')
  while parent=$(xwininfo -tree -id "$window" | awk '/Parent window id:/ { print $4 }') &&
        [[ -n $parent && $parent != "$rootwin" ]]; do
    window=$parent
  done
  echo "$window"
}
# Lets the program close on its own, so it stops the run and ends the
# simulator; the clean-up kills it only if it hangs.
wait_for_exit() {
  for _ in $(seq 100); do
    kill -0 "$vesk_pid" 2>/dev/null || break
    sleep 0.1
  done
}
mkdir -p "$root/docs"

# 1. A run: the demo run takes its samples, then the window closes itself.
(cd "$scratch" && exec "$root/$build/vesk" --simulate --demo-run "$run_for") &
vesk_pid=$!
window=$(wait_for_window "Untitled - Vesk")
sleep "$shot_after"
kill -0 "$vesk_pid" 2>/dev/null || { echo "screenshot: vesk ended during the run" >&2; exit 1; }
# The window with its title bar: the rest of the screen is empty.
import -window "$(frame_of "$window")" "$root/docs/screenshot.png"
echo "saved docs/screenshot.png"
wait_for_exit

# 2. The Setup dialog, as a user fills it in: Measurement > Start (the
# second menu of the bar, its first item), COM3 in the port list, a relative
# file name, then the device list opened from the keyboard.
adapter=()
if [ "$(id -u)" -eq 0 ] && command -v unshare >/dev/null; then
  adapter=(unshare -m "$root/scripts/fake-usb-adapter.sh")
fi
(cd "$scratch" && exec ${adapter[@]+"${adapter[@]}"} "$root/$build/vesk" --simulate) &
vesk_pid=$!
window=$(wait_for_window "Untitled - Vesk")
sleep 1
xdotool mousemove --window "$window" 86 8 click 1 && sleep 0.7  # "Measurement" in the menu bar
xdotool mousemove --window "$window" 70 30 click 1              # "Start"
dialog=$(wait_for_window "Setup")
sleep 0.5
xdotool key Tab Down Down && sleep 0.3         # from OK to the port list: COM3
xdotool key Tab Tab Tab Tab Tab                # to the output file
xdotool type --delay 20 "monday-run.txt"
xdotool key shift+Tab shift+Tab shift+Tab space && sleep 1  # "Choose"
# The whole screen, trimmed to what is on it: the window, the dialog over it
# and the open list.
import -window root -trim +repage "$root/docs/setup-dialog.png"
echo "saved docs/setup-dialog.png"
xdotool key Escape Escape && sleep 0.5         # the list, then the dialog: Cancel
xdotool mousemove --window "$window" 20 8 click 1 && sleep 0.7  # "File"
xdotool mousemove --window "$window" 40 30 click 1              # "Exit": the simulator ends with the program
wait_for_exit

# 3. The Whole Run window following a run, the pointer on a sample and a
# span being dragged: View > Whole Run (the View menu's last item).
(cd "$scratch" && exec "$root/$build/vesk" --simulate --demo-run 40) &
vesk_pid=$!
window=$(wait_for_window "Untitled - Vesk")
sleep 20
xdotool windowactivate --sync "$window" key alt+v && sleep 0.5
xdotool key Up Return
whole=
for _ in $(seq 100); do  # its title ends with the demo log's own name
  # awk reads to the end: leaving early would end xwininfo with SIGPIPE.
  whole=$(xwininfo -root -tree 2>/dev/null | awk '/"Whole Run - [^"]*": \("vesk" "Vesk"\)/ && !w { w = $1 } END { print w }')
  [[ -n $whole ]] && break
  sleep 0.1
done
[[ -n $whole ]] || { echo "screenshot: no Whole Run window on $display" >&2; exit 1; }
sleep 1  # until the window manager has framed it
xdotool mousemove --window "$whole" 420 300 mousedown 1 mousemove --window "$whole" 560 300 && sleep 0.5
import -window "$(frame_of "$whole")" "$root/docs/whole-run-window.png"
xdotool mouseup 1 && sleep 0.3
echo "saved docs/whole-run-window.png"
wait_for_exit
