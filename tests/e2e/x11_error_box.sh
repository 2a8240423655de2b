#!/usr/bin/env bash
# A fatal error of the real game in a real X server (Xvfb): its message box, which
# OK ends with status 1, and so does a stop signal while it shows, at once, taking
# the box's helper processes with it.
# Usage: x11_error_box.sh <folder with mirsel and its data>
set -euo pipefail
run_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy

fail() { echo "FAIL: $*" >&2; exit 1; }

# Polls for up to 10 s until the command succeeds.
eventually() {
  local _
  for _ in $(seq 100); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# The processes the one given started, and theirs, down to the last.
descendants() {
  ps -e -o pid=,ppid= | awk -v root="$1" '
    { parent[$1] = $2 }
    END {
      for (p in parent) {
        for (q = parent[p]; q != "" && q != 0; q = parent[q]) if (q == root) { print p; break }
      }
    }'
}

# Ended (a zombie nobody has reaped yet counts as ended).
gone() { [[ $(ps -o stat= -p "$1" || true) != [^Z]* ]]; }
all_gone() {
  local p
  for p in "$@"; do gone "$p" || return 1; done
}

# Sets box to the visible top-level window titled MIRSEL: the error's box has
# the game's title and no class, which xdotool's search passes by.
box_shown() {
  local id
  for id in $(xwininfo -root -children | awk '$2 == "\"MIRSEL\":" {print $1}'); do
    if xwininfo -id "$id" | grep -q IsViewable; then
      box=$id
      return 0
    fi
  done
  return 1
}

# With the font missing the game shows its error's message box; OK, or a stop
# signal to the game while the box shows, ends the game with status 1 and the
# box's helper processes with it.
mkdir -p "$work/broken/image"
ln -s "$run_dir/sound" "$run_dir/music" "$work/broken/"
for f in "$run_dir"/image/*; do ln -s "$f" "$work/broken/image/"; done
rm "$work/broken/image/character.bmp"
check_error_box() {
  local ending=$1 helpers
  # A script's background job ignores the interrupt and quit signals: the game gets the
  # defaults, as from a terminal.
  (cd "$work/broken" && exec env --default-signal=INT,QUIT "$run_dir/mirsel" 2>"$work/err") &
  pid=$!
  eventually box_shown || fail "no message box for the missing font: $(cat "$work/err")"
  grep -q "cannot load bitmap image/character.bmp" "$work/err" || fail "no error line: $(cat "$work/err")"
  helpers=$(descendants "$pid")
  [[ -n $helpers ]] || fail "the box has no helper process"
  if [[ $ending == OK ]]; then
    xdotool key --window "$box" Return
  else
    kill -s "$ending" "$pid"
  fi
  eventually gone "$pid" || fail "$ending did not end the game showing its error"
  local status=0
  wait "$pid" || status=$?
  [[ $status -eq 1 ]] || fail "exit status $status after $ending on the error box, want 1"
  # shellcheck disable=SC2086
  eventually all_gone $helpers || fail "$ending left the box's helpers running: $helpers"
}

for ending in OK TERM INT HUP QUIT; do check_error_box "$ending"; done
echo "x11 error box checks passed"
