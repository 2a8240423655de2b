#!/usr/bin/env bash
# A program's command line from outside: --help and --version answer without a display
# (no window, no Qt application, no SDL video), an unknown option or a stray argument is
# an error on stderr with status 2.
# Usage: command_line.sh <program> <the line --version must print>
set -euo pipefail
program=$1
version=$2
name=$(basename "$program")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $name $*" >&2; exit 1; }

# Runs the program with no display of any kind; sets status, out and err.
run() {
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u QT_QPA_PLATFORM \
    timeout -k 5 20 "$program" "$@" >"$work/out" 2>"$work/err" || status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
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

# A bad option after a good one still stops the program before it does anything.
run --version --no-such-option
((status == 2)) || fail "--version --no-such-option: status $status, not 2"
[[ -z $out ]] || fail "--version --no-such-option printed the version"

echo "$name: --help, --version and bad options answered as they should"
