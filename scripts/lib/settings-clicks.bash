# Sourced by the scripts that compare another face of the settings dialog with the Linux one
# (check-windows-settings, check-web): the choices they make, and the Linux MIRSEL_Config making
# them on an X server, so that the files both save can be compared byte for byte.

# The controls clicked, in this order, then 設定完了: a key panel, then radio buttons.
settings_clicks=(MoveKey22 D3DFormatButton2 FilterButton1 ScreenButton1 SizeButton1)

# save_with_linux FOLDER: MIRSEL_Config in FOLDER, with FOLDER/mirsel.ini as it should be before,
# clicked at the same controls (their middles, or a radio button's caption), then 設定完了.
# Needs an X server; calls `fail` (the caller's) when the program does not end well.
save_with_linux() {
  local folder=$1 pid wid
  "$folder/MIRSEL_Config" &
  pid=$!
  wid=$(timeout 30 xdotool search --sync --onlyvisible --name 'MIRSEL 動作設定' | head -n 1)
  sleep 0.5
  # MoveKey22, D3DFormatButton2, FilterButton1, ScreenButton1, SizeButton1, OKButton
  for at in "304 56" "46 72" "105 144" "200 144" "318 144" "232 184"; do
    # shellcheck disable=SC2086
    xdotool mousemove --sync --window "$wid" $at click 1
    sleep 0.2
  done
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  wait "$pid" || fail "the Linux MIRSEL_Config ended with status $?"
}
