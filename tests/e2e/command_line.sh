#!/usr/bin/env bash
# A program's command line from outside: --help and --version answer without a display
# (no window, no Qt application, no SDL video), an unknown option or a stray argument is
# an error on stderr with status 2, and help or version text that cannot be written is an
# error with status 1.
# Usage: command_line.sh <program> <the line --version must print>
set -euo pipefail
program=$1
version=$2
name=$(basename "$program")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $name $*" >&2; exit 1; }

# Runs the program with no display of any kind, its output to the file given first; sets
# status and err.
run_to() {
  local to=$1
  shift
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u QT_QPA_PLATFORM \
    timeout -k 5 20 "$program" "$@" >"$to" 2>"$work/err" || status=$?
  err=$(cat "$work/err")
}

# The same with the output kept: sets status, out and err.
run() {
  run_to "$work/out" "$@"
  out=$(cat "$work/out")
}

for help in --help -h; do
  run "$help"
  ((status == 0)) || fail "$help: status $status, stderr: $err"
  [[ $out == "Usage: $name "* ]] || fail "$help: no usage line: $out"
  [[ $out == *--version* ]] || fail "$help does not list --version"
  [[ -z $err ]] || fail "$help wrote to stderr: $err"
done

run --version
((status == 0)) || fail "--version: status $status, stderr: $err"
[[ $out == "$version" ]] || fail "--version printed '$out', not '$version'"
[[ -z $err ]] || fail "--version wrote to stderr: $err"

for bad in --no-such-option -q stray; do
  run "$bad"
  ((status == 2)) || fail "$bad: status $status, not 2"
  [[ -z $out ]] || fail "$bad wrote to stdout: $out"
  [[ $err == *"'$bad'"* ]] || fail "$bad: the error does not name it: $err"
  [[ $err == *--help* ]] || fail "$bad: the error does not point to --help: $err"
done

# A full output: the text is lost, and the program says so instead of ending as if it were read.
for option in --help --version; do
  run_to /dev/full "$option"
  ((status == 1)) || fail "$option >/dev/full: status $status, not 1"
  [[ $err == *"cannot write to standard output: No space left on device"* ]] ||
    fail "$option >/dev/full: no reason given: $err"
done

# A bad option after a good one still stops the program before it does anything.
run --version --no-such-option
((status == 2)) || fail "--version --no-such-option: status $status, not 2"
[[ -z $out ]] || fail "--version --no-such-option printed the version"

echo "$name: --help, --version, a full output and bad options answered as they should"
