#!/usr/bin/env bash
# The real game in a real X server (Xvfb): the window's title and size as the
# settings file says, the function keys, Escape ending with status 0, a button held at the
# start.
# Usage: x11_window.sh <folder with mirsel and its data>
set -euo pipefail
run_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for d in image sound music; do ln -s "$run_dir/$d" "$work/$d"; done
export SDL_AUDIODRIVER=dummy

fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts the game with the given mirsel.ini and waits for its window: sets
# pid and win.
start_game() {
  printf '%s' "$1" > "$work/mirsel.ini"
  (cd "$work" && exec "$run_dir/mirsel" 2>"$work/err") &
  pid=$!
  win=$(timeout 20 xdotool search --sync --onlyvisible --name '^MIRSEL$' | head -n 1) ||
    fail "no window titled MIRSEL"
  sleep 0.5
}

# Escape: the game must end by itself with status 0.
end_game() {
  xdotool key --window "$win" Escape
  local status=0
  timeout 10 tail --pid="$pid" -f /dev/null || fail "Escape did not end the game"
  wait "$pid" || status=$?
  [[ $status -eq 0 ]] || fail "exit status $status after Escape"
}

# Starts the game with the given mirsel.ini, checks the client size, presses
# keys, then Escape.
check_window() {
  local ini=$1 want_w=$2 want_h=$3
  start_game "$ini"
  local geometry
  geometry=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: //p')
  [[ "$geometry" == "${want_w}x${want_h}" ]] || fail "window is $geometry, want ${want_w}x${want_h}"
  xdotool windowfocus --sync "$win" || true
  for key in F2 F1 F2 F3 F4 F4; do
    xdotool key --window "$win" "$key"
    sleep 0.2
  done
  kill -0 "$pid" || fail "the game ended on a function key"
  end_game
}

check_window $'[Config]\r\nWindowSizeX=800\r\nWindowSizeY=600\r\n' 800 600
check_window $'[Config]\r\nWindowSizeX=-5\r\nWindowSizeY=960\r\n' 640 480
# Beyond what X can size a window to: the default window, never a crash.
check_window $'[Config]\r\nWindowSizeX=32768\r\nWindowSizeY=32768\r\n' 640 480
# The player is told why the window is not the size asked for.
grep -q "cannot open a 32768 x 32768 window" "$work/err" || fail "no word on the window size: $(cat "$work/err")"
check_window $'[Config]\r\nWindowSizeX=2147483647\r\nWindowSizeY=100000\r\n' 640 480
# F4 without a window manager (as here): the borderless window covers the
# whole display, and F4 again gives the window back as it was.
check_full_screen() {
  start_game $'[Config]\r\n'
  local screen place
  screen=$(xdotool getdisplaygeometry | tr ' ' x)
  xdotool key --window "$win" F4
  sleep 0.5
  place=$(xwininfo -id "$win" | awk '/Absolute upper-left [XY]/ {printf "%s,", $4} /Width|Height/ {printf "%s,", $2}')
  [[ "$place" == "0,0,${screen/x/,}," ]] || fail "full screen window at x,y,w,h $place, want 0,0,$screen"
  xdotool key --window "$win" F4
  sleep 0.5
  place=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: //p')
  [[ "$place" == "640x480" ]] || fail "back in the window it is $place, want 640x480"
  end_game
}

check_full_screen

# A left button already held when the game starts: the title's first frame takes it as the
# click on ENDLESS, and the fighter fires while it stays held (a replay of the run counts the
# shots).
check_held_button() {
  # xdotool stays connected meanwhile: an X server whose last client leaves may forget the
  # button (a server reset).
  xdotool mousemove 320 240 mousedown 1 sleep 6 mouseup 1 &
  local holder=$! shots
  sleep 0.5
  printf '[Config]\r\n' > "$work/mirsel.ini"
  (cd "$work" && "$run_dir/mirsel" --record "$work/held.mrp" --frames 120 2>"$work/err") ||
    fail "the run with the button held failed: $(cat "$work/err")"
  wait "$holder"
  shots=$(cd "$work" && "$run_dir/mirsel" --headless --replay "$work/held.mrp" --stats |
    sed -n 's/^peak shots: //p')
  [[ ${shots:-0} -gt 0 ]] || fail "a button held at the start was not seen (peak shots ${shots:-none})"
}

check_held_button
echo "x11 window checks passed"
