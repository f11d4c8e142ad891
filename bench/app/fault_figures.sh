#!/usr/bin/env bash
# Figures of the window's behaviour with a faulty instrument, on a virtual
# display against the simulated instrument:
#  - the program's processor use over 10 s: idle, during a run with a good
#    instrument, and while the line is down after a hang-up;
#  - with a silent instrument (each read holds the window up to 20.1 s):
#    from a click on the "Measurement" menu title to its popup being shown,
#    and from a click on "Stop" in that popup to ":OUTP OFF" on the wire,
#    each click at a random moment within a read.
# Screenshots go to a new folder under /tmp, named in the output.
# Usage: bench/app/fault_figures.sh [build-dir] [trials]
#   build-dir: holds vesk and vesk-sim (default build; relative to the
#   checkout unless absolute); trials: silent-instrument trials (default 3).
#   SEED=N in the environment repeats the same click moments.
set -euo pipefail
export LC_ALL=C  # a decimal point in every time
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-build}
[[ $build == /* ]] || build=$root/$build
trials=${2:-3}
vesk=$build/vesk
sim=$build/vesk-sim
for program in "$vesk" "$sim"; do
  [[ -x $program ]] || { echo "fault_figures: no $program: build the targets vesk and vesk-sim first" >&2; exit 1; }
done

read_limit_ms=20100  # the longest a read of a silent instrument may hold the window
RANDOM=${SEED:-$$}

# The display server and the tools that click and look, when missing.
"$root/scripts/install-deps.sh" screenshot

source "$root/scripts/virtual_display.sh"
display=$(free_display) || { echo "fault_figures: no free X display" >&2; exit 1; }
export DISPLAY=$display

work=$(mktemp -d /tmp/vesk-fault-figures.XXXXXX)
children=()  # every process started here, ended at exit
cleanup() {
  set +e  # a killed child's status must not cut the clean-up short
  for pid in "${children[@]}"; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
}
# Ends a child started here and reaps it; once reaped its id may belong to
# another process, so the clean-up no longer names it.
end_child() {
  local keep=() pid
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
  for pid in "${children[@]}"; do [[ $pid == "$1" ]] || keep+=("$pid"); done
  children=("${keep[@]}")
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

start_xvfb "$display" fault_figures
children=("$xvfb_pid")

# Times are whole milliseconds of the system clock, so that the shell's own
# arithmetic compares them.
now() { local us=${EPOCHREALTIME/[.,]/}; echo $((us / 1000)); }
seconds() { printf '%d.%02d' $(($1 / 1000)) $(($1 % 1000 / 10)); }  # ms, not negative
# a - b in seconds, two decimals
since() { seconds $(($1 - $2)); }
sleep_until() {
  local left=$(($1 - $(now)))
  ((left <= 0)) || sleep "$(printf '%d.%03d' $((left / 1000)) $((left % 1000)))"
}
# A random moment within a read [ms after it began]; the first 0.8 s leave
# room for the screenshot taken at its start. RANDOM is read in this shell,
# not in a subshell, so that SEED repeats the same moments.
random_offset_ms=
next_random_offset() { random_offset_ms=$((800 + RANDOM % 1900 * 10)); }

# Started with the window on the virtual display; its own temporary folder
# keeps a demo run's log apart from every other run's.
vesk_pid=
start_vesk() {
  local dir=$1; shift
  mkdir -p "$dir"
  TMPDIR=$dir QT_QPA_PLATFORM=xcb "$vesk" "$@" >"$dir/vesk.out" 2>&1 &
  vesk_pid=$!
  children+=("$vesk_pid")
}

# Ends vesk if it still runs (a window without a run keeps going); the
# simulated instrument it started ends with it.
end_vesk() { end_child "$vesk_pid"; }

# Waits up to the given seconds for vesk to close by itself; 1 if it did not.
wait_vesk_end() {
  local until=$(($(now) + $1 * 1000))
  while kill -0 "$vesk_pid" 2>/dev/null; do
    (($(now) < until)) || return 1
    sleep 0.1
  done
  end_child "$vesk_pid"
}

# The main window: the top-level window of class "vesk" "Vesk" and a title.
main_window() {
  xwininfo -root -children 2>/dev/null | awk '/"[^"]+": \("vesk" "Vesk"\)/ && !/^ *0x[0-9a-f]+ "Vesk":/ { print $1; exit }'
}
window=
wait_window() {
  window=
  for _ in $(seq 100); do
    window=$(main_window)
    [[ -n $window ]] && return 0
    kill -0 "$vesk_pid" 2>/dev/null || { echo "fault_figures: vesk ended before its window appeared" >&2; exit 1; }
    sleep 0.1
  done
  echo "fault_figures: no Vesk window on $display" >&2
  exit 1
}

# utime + stime of a process, in clock ticks.
cpu_ticks() {
  local stat
  stat=$(</proc/"$1"/stat)
  stat=${stat##*) }  # the name may hold spaces; the fields after it do not
  awk '{ print $12 + $13 }' <<<"$stat"
}
hz=$(getconf CLK_TCK)
# Processor use of a process over the given seconds, in percent of one core.
cpu_percent() {
  local t0 c0 t1 c1
  t0=$(now); c0=$(cpu_ticks "$1")
  sleep "$2"
  t1=$(now); c1=$(cpu_ticks "$1")
  awk -v c="$((c1 - c0))" -v hz="$hz" -v ms="$((t1 - t0))" 'BEGIN { printf "%.1f", 100 * c / hz / (ms / 1000) }'
}

# Window geometry: absolute x, y, width, height.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
                           /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }'
}

# The middle of the second title on the menu bar ("Measurement"), read off a
# screenshot: titles are runs of dark columns in the bar's top 18 rows,
# separated by more than 6 light columns.
title_in_shot() {
  local shot=$1 x y w
  read -r x y w _ < <(geometry "$window")
  import -window "$window" "$shot"
  convert "$shot" -crop "${w}x18+0+0" +repage -colorspace gray -threshold 50% -depth 8 txt:- |
    awk -F'[,:]' -v x0="$x" -v y0="$y" 'NR > 1 && /#000000/ { dark[$1] = 1; if ($1 > last) last = $1 }
      END { runs = 0; prev = -100
            for (i = 0; i <= last; ++i) if (dark[i]) { if (i - prev > 6) { ++runs; from[runs] = i } to[runs] = i; prev = i }
            if (runs >= 2 && runs <= 8) print x0 + int((from[2] + to[2]) / 2), y0 + 8 }'
}
# A window just mapped may not be drawn yet: look again for up to 5 s.
menu_title_point() {
  local point
  for _ in $(seq 50); do
    point=$(title_in_shot "$1")
    [[ -n $point ]] && { echo "$point"; return 0; }
    sleep 0.1
  done
}

children_list() { xwininfo -root -children 2>/dev/null | awk '/^ *0x/ { print $1 }'; }
# A window that was not there before, is mapped and bypasses the window
# manager: the menu's popup. Prints its id, or nothing.
new_popup() {
  local before=$1 id
  for id in $(children_list); do
    grep -qx "$id" <<<"$before" && continue
    xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' || continue
    xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' || continue
    echo "$id"
    return 0
  done
  return 0
}
# The popup as drawn: it matches the picture of a drawn one (a mapped but
# not yet painted window shows whatever lay beneath it).
popup_drawn() {
  local diff
  diff=$(import -window "$1" png:- 2>/dev/null | compare -metric AE -fuzz 10% "$2" - null: 2>&1) || true
  [[ $diff =~ ^[0-9.e+]+$ ]] && awk -v d="$diff" 'BEGIN { exit !(d < 20) }'
}

# Clicks the menu title; waits up to the given seconds for its popup to be
# mapped and, when a reference picture is given, drawn.
# Sets: click_at, popup, mapped_at, drawn_at (empty when not seen).
click_at='' popup='' mapped_at='' drawn_at=''
open_menu() {
  local point=$1 limit=$2 reference=${3:-} before until
  before=$(children_list)
  click_at=$(now)
  # shellcheck disable=SC2086  # the point is "x y"
  xdotool mousemove $point click 1
  popup='' mapped_at='' drawn_at=''
  until=$((click_at + limit * 1000))
  while (($(now) < until)); do
    if [[ -z $popup ]]; then
      popup=$(new_popup "$before")
      [[ -n $popup ]] && mapped_at=$(now)
    fi
    if [[ -n $popup ]]; then
      if [[ -z $reference ]] || popup_drawn "$popup" "$reference"; then drawn_at=$(now); return; fi
    fi
    sleep 0.02
  done
}

# ":READ?" queries on the wire so far.
reads() { grep -o ':READ?' "$1" 2>/dev/null | wc -l; }
# Waits up to the given seconds for the n-th read to begin; prints when, or nothing.
wait_read() {
  local wire=$1 n=$2 limit=$3 until
  until=$(($(now) + limit * 1000))
  while (($(now) < until)); do
    (($(reads "$wire") >= n)) && { now; return; }
    sleep 0.02
  done
}

echo "build: $build"
echo "screenshots: $work"

# --- Processor use ---------------------------------------------------------

# The line is down: the simulated instrument hangs up after 3 answers.
start_vesk "$work/hang-up" --simulate --sim-fault hang-up --demo-run 40
started=$(now)
wait_window
sleep_until $((started + 8000))
cpu_down=$(cpu_percent "$vesk_pid" 10)
import -window "$window" "$work/hang-up.png"
# The demo run's log has a name of its own in the run's temporary folder.
logged=$(cat "$work/hang-up"/vesk-demo-*.txt 2>/dev/null | wc -l)
closed="closed by itself at the end of the demo run"
wait_vesk_end 40 || { closed="did NOT close by itself within 40 s of its demo run's end"; end_vesk; }

# Idle: the window with no run.
start_vesk "$work/idle" --simulate
started=$(now)
wait_window
sleep_until $((started + 8000))
cpu_idle=$(cpu_percent "$vesk_pid" 10)
end_vesk

# A good instrument; then the menu is opened once for a picture of the popup
# as drawn during a run, which the silent trials compare with.
start_vesk "$work/good" --simulate --demo-run 24
started=$(now)
wait_window
sleep_until $((started + 8000))
cpu_good=$(cpu_percent "$vesk_pid" 10)
point=$(menu_title_point "$work/good-menubar.png")
[[ -n $point ]] || { echo "fault_figures: no menu title found on $work/good-menubar.png" >&2; exit 1; }
open_menu "$point" 3
[[ -n $popup ]] || { echo "fault_figures: the menu did not open with a good instrument" >&2; exit 1; }
good_menu=$(since "$mapped_at" "$click_at")
sleep 0.5  # drawn by now: the window is not held
reference=$work/popup-drawn.png
import -window "$popup" "$reference"
wait_vesk_end 20 || end_vesk

echo "cpu idle, no run, 10 s: $cpu_idle % of one core"
echo "cpu run with a good instrument, 10 s: $cpu_good % of one core"
echo "cpu run with the line down after a hang-up, 10 s (from 8 s after start): $cpu_down % of one core"
echo "hang-up run: $logged log lines; window $closed"
echo "hang-up screenshot (status bar should name the disconnection): $work/hang-up.png"
echo "good instrument: menu popup mapped $good_menu s after the click"

# --- Silent instrument: menu and Stop --------------------------------------

# Worst waits of the trials, and worst read start to outcome: what a click
# at the very start of a read would wait.
worst_menu=0 worst_stop=0 missed_menu=0 missed_stop=0 span_menu=0 span_stop=0
for trial in $(seq "$trials"); do
  dir=$work/silent-$trial
  mkdir -p "$dir"
  wire=$dir/wire.txt
  "$sim" --fault silent --transcript "$wire" --link "$dir/tty" </dev/null >"$dir/sim.out" 2>&1 &
  sim_pid=$!
  children+=("$sim_pid")
  for _ in $(seq 50); do [[ -L $dir/tty ]] && break; sleep 0.1; done
  [[ -L $dir/tty ]] || { echo "fault_figures: vesk-sim made no device link" >&2; exit 1; }
  start_vesk "$dir" --port "COM1=$dir/tty" --demo-run 200
  wait_window
  point=$(menu_title_point "$dir/menubar.png")
  [[ -n $point ]] || { echo "fault_figures: no menu title found on $dir/menubar.png" >&2; exit 1; }

  # The second read is the first after a silent one.
  read2=$(wait_read "$wire" 2 40)
  if [[ -z $read2 ]]; then
    echo "trial $trial: no second read within 40 s"
    missed_menu=$((missed_menu + 1)) missed_stop=$((missed_stop + 1))
    end_vesk; end_child "$sim_pid"
    continue
  fi
  sleep 0.2
  import -window "$window" "$dir/read2.png"
  next_random_offset
  sleep_until $((read2 + random_offset_ms))
  open_menu "$point" 45 "$reference"
  menu_into=$(since "$click_at" "$read2")
  if [[ -z $drawn_at ]]; then
    echo "trial $trial: menu clicked $menu_into s into a read; popup ${popup:+mapped after $(since "$mapped_at" "$click_at") s but }not drawn within 45 s"
    import -window root "$dir/no-popup.png"
    missed_menu=$((missed_menu + 1)) missed_stop=$((missed_stop + 1))
    end_vesk; end_child "$sim_pid"
    continue
  fi
  menu_mapped=$(since "$mapped_at" "$click_at")
  menu_drawn=$(since "$drawn_at" "$click_at")

  # Stop at a random moment of the next read, with the popup open.
  n=$(($(reads "$wire") + 1))
  read_next=$(wait_read "$wire" "$n" 30)
  stop_note=
  if [[ -z $read_next ]]; then
    read_next=$(now)
    stop_note=" (no read began within 30 s of the popup)"
  else
    sleep 0.2
    import -window root "$dir/menu-open.png"
  fi
  next_random_offset
  sleep_until $((read_next + random_offset_ms))
  read -r px py pw ph < <(geometry "$popup")
  stop_click=$(now)
  xdotool mousemove $((px + pw / 3)) $((py + ph * 3 / 4)) click 1
  off_at=
  until=$((stop_click + 45000))
  while (($(now) < until)); do
    grep -q ':OUTP OFF' "$wire" && { off_at=$(now); break; }
    sleep 0.02
  done
  stop_into=$(since "$stop_click" "$read_next")
  sleep 0.5
  import -window root "$dir/after-stop.png"
  period=n/a
  [[ -n $stop_note ]] || period=$(seconds $(((read_next - read2) / (n - 2))))
  if [[ -n $off_at ]]; then
    stop=$(since "$off_at" "$stop_click")
    echo "trial $trial: menu clicked $menu_into s into a read: popup mapped after $menu_mapped s, drawn after $menu_drawn s;" \
      "Stop clicked $stop_into s into a read$stop_note: \":OUTP OFF\" on the wire after $stop s; a read began every $period s"
  else
    stop=
    missed_stop=$((missed_stop + 1))
    echo "trial $trial: menu clicked $menu_into s into a read: popup drawn after $menu_drawn s;" \
      "Stop clicked $stop_into s into a read$stop_note: NO \":OUTP OFF\" on the wire within 45 s"
  fi
  ((drawn_at - click_at <= worst_menu)) || worst_menu=$((drawn_at - click_at))
  ((drawn_at - read2 <= span_menu)) || span_menu=$((drawn_at - read2))
  if [[ -n $stop ]]; then
    ((off_at - stop_click <= worst_stop)) || worst_stop=$((off_at - stop_click))
    ((off_at - read_next <= span_stop)) || span_stop=$((off_at - read_next))
  fi
  echo "trial $trial screenshots: $dir/read2.png (second read), $dir/menu-open.png (popup open during a read), $dir/after-stop.png"
  end_vesk
  end_child "$sim_pid"
done

# A trial that never saw the outcome counts as over the limit.
verdict() {
  if (($2 > 0)); then echo "OVER one read: $2 of $trials trials never saw it"
  elif (($1 <= read_limit_ms)); then echo "within one read, $(seconds $read_limit_ms) s"
  else echo "OVER one read, $(seconds $read_limit_ms) s"; fi
}
echo "silent worst, menu click to popup drawn: $(seconds "$worst_menu") s ($(verdict "$worst_menu" "$missed_menu"))"
echo "silent worst, Stop click to \":OUTP OFF\": $(seconds "$worst_stop") s ($(verdict "$worst_stop" "$missed_stop"))"
echo "silent, read start (\":READ?\" on the wire) to popup drawn, longest: $(seconds "$span_menu") s;" \
  "to \":OUTP OFF\": $(seconds "$span_stop") s (the wait of a click as a read begins)"
