#!/usr/bin/env bash
# The game's fuzz target plays each input as a new game on a window and
# devices it keeps: every input must end in the same game state when it runs
# alone, in a process of its own, as when it runs after all the others in one
# process. A difference means state left over from one game changes the next,
# and a crash found while fuzzing might not happen again from its file alone.
# Usage: game_replay_reuse.sh <fuzz_game_replay> <input file or folder>...
set -euo pipefail
program=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Inputs of fewer than two bytes (and a folder's hidden files) play no game.
inputs=()
for place in "$@"; do
  if [[ -d $place ]]; then
    while IFS= read -r -d '' file; do inputs+=("$file"); done \
      < <(find "$place" -type f ! -name '.*' -size +1c -print0 | sort -z)
  elif [[ -f $place ]] && (($(wc -c <"$place") > 1)); then
    inputs+=("$place")
  fi
done
((${#inputs[@]} > 1)) || { echo "FAIL: fewer than two inputs" >&2; exit 1; }

# Each input's line: "fuzz_game_replay: input <hash> ended in game state <hash>";
# the fuzzer may run an input twice (to look for leaks), so lines are counted once.
states() { "$program" "$@" 2>"$work/err" | grep '^fuzz_game_replay: input' || true; }

states "${inputs[@]}" | sort -u >"$work/together"
for input in "${inputs[@]}"; do
  lines=$(states "$input" | sort -u)
  if [[ -z $lines ]]; then
    echo "FAIL: $input did not run to its end alone" >&2
    cat "$work/err" >&2
    exit 1
  fi
  echo "$lines"
done | sort -u >"$work/alone"
if ! diff "$work/alone" "$work/together" >&2; then
  echo "FAIL: inputs end differently after others than alone (left: alone)" >&2
  exit 1
fi
echo "${#inputs[@]} inputs end alike alone and one after another"
