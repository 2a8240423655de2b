#!/usr/bin/env bash
# MIRSEL_Config without a display: one line on stderr that says so, and status 1, whether
# DISPLAY is unset or names no server. The offscreen platform needs no display and still starts.
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A display number with no X server behind it (xvfb-run -a counts up from 99).
n=4242
while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done

failures=0
expect_no_display() {
  local what=$1
  shift
  local status=0
  env -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM "$@" "$program" \
    >"$work/out" 2>"$work/err" </dev/null || status=$?
  local lines
  lines=$(wc -l <"$work/err")
  if ((status != 1)) || ((lines != 1)) || ! grep -q '^MIRSEL_Config: no display' "$work/err"; then
    echo "$what: status $status, stderr ($lines lines):" >&2
    cat "$work/err" >&2
    failures=$((failures + 1))
  else
    echo "$what: $(cat "$work/err")"
  fi
}

expect_no_display "DISPLAY unset" -u DISPLAY
expect_no_display "DISPLAY=:$n, no server" DISPLAY=":$n"
expect_no_display "QT_QPA_PLATFORM=xcb, DISPLAY=:$n" DISPLAY=":$n" QT_QPA_PLATFORM=xcb

# Offscreen: the dialog runs until it is ended.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen timeout 5 "$program" \
  >"$work/out" 2>"$work/err" </dev/null || status=$?
if ((status != 124)) || grep -q 'no display' "$work/err"; then
  echo "offscreen: status $status, stderr:" >&2
  cat "$work/err" >&2
  failures=$((failures + 1))
else
  echo "offscreen: the dialog ran"
fi
exit $((failures > 0))
