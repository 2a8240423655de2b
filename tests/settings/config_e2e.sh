#!/usr/bin/env bash
# The real MIRSEL_Config on an X server: started from another folder it works in its own, shows
# its 376 x 248 dialog, takes a click on the "Z" key picture and on 設定完了, saves mirsel.ini
# beside itself and ends with status 0.
set -euo pipefail
program=$1
work=$(mktemp -d)
pid=
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/bin/image" "$work/elsewhere"
cp "$program" "$work/bin/"
printf '; by hand\r\n[Config]\r\nD3DFormat=7\r\nWindowSizeX=800\r\nWindowSizeY=600\r\n' \
  >"$work/bin/mirsel.ini"

cd "$work/elsewhere"
"$work/bin/MIRSEL_Config" &
pid=$!

wid=$(timeout 30 xdotool search --sync --onlyvisible --name 'MIRSEL 動作設定' | head -n 1)
size=$(xwininfo -id "$wid" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')
if [[ $size != 376x248 ]]; then
  echo "dialog is $size, not 376x248" >&2
  exit 1
fi

sleep 0.5
xdotool mousemove --sync --window "$wid" 304 56 click 1  # MoveKey22, "Z"
sleep 0.2
xdotool mousemove --sync --window "$wid" 232 184 click 1  # OKButton

status=0
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
wait "$pid" || status=$?
pid=
if ((status != 0)); then
  echo "MIRSEL_Config ended with status $status" >&2
  exit 1
fi

printf '[Config]\r\nD3DFormat=0\r\nWindowSizeX=640\r\nWindowSizeY=480\r\nMoveKey=2\r\nFilter=0\r\nFullScreen=0\r\n\r\n' \
  >"$work/expected.ini"
if ! cmp -s "$work/expected.ini" "$work/bin/mirsel.ini"; then
  echo "mirsel.ini after saving:" >&2
  cat -A "$work/bin/mirsel.ini" >&2
  exit 1
fi
if [[ -e "$work/elsewhere/mirsel.ini" ]]; then
  echo "mirsel.ini written in the starting folder" >&2
  exit 1
fi
echo "MIRSEL_Config: dialog 376x248, saved mirsel.ini beside itself"
