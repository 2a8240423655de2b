#!/usr/bin/env bash
# `cmake --install` into a scratch root whose path needs quoting: the installed layout, the
# desktop entries, the AppStream metainfo and the manual pages pass their validators, and
# the launchers prepare each player's folder and write nothing into the installed tree.
# Usage: install_layout.sh <build folder> <version>
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# A space and a quote in the root catch launchers that paste paths into the shell unquoted.
root="$work/it's a root"
DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log" ||
  { cat "$work/install.log" >&2; fail "cmake --install"; }
usr=$root/usr

# --- The layout ---------------------------------------------------------------------------
with_settings=0
[[ -e $usr/games/mirsel-config ]] && with_settings=1
expect=(games/mirsel lib/games/mirsel/mirsel share/man/man6/mirsel.6.gz
        share/applications/io.github.mirsel.Mirsel.desktop
        share/mime/packages/io.github.mirsel.Mirsel.xml
        share/metainfo/io.github.mirsel.Mirsel.metainfo.xml
        share/doc/mirsel/copyright share/doc/mirsel/LICENSE share/doc/mirsel/README.md
        share/games/mirsel/image/fighter.bmp share/games/mirsel/sound share/games/mirsel/music/title.mid)
if ((with_settings)); then
  expect+=(lib/games/mirsel/MIRSEL_Config share/man/man6/mirsel-config.6.gz
           share/applications/io.github.mirsel.MirselConfig.desktop)
fi
for path in "${expect[@]}"; do
  [[ -e $usr/$path ]] || fail "not installed: /usr/$path"
done
for command in "$usr"/games/*; do
  [[ -x $command ]] || fail "$command is not executable"
done

# --- Desktop entries and their icons -------------------------------------------------------
for entry in "$usr"/share/applications/*.desktop; do
  report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
  if grep -E 'error:|warning:' <<<"$report"; then fail "desktop-file-validate $entry"; fi
  # The command, without the file a desktop passes to it (%f).
  exec_path=$(sed -n 's/^Exec=//p' "$entry")
  exec_path=${exec_path% %f}
  [[ $exec_path == /usr/games/* && -x $root$exec_path ]] ||
    fail "$entry starts '$exec_path', which is not an installed command"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  for size in 16 24 32 48 64 128 256; do
    [[ -s $usr/share/icons/hicolor/${size}x${size}/apps/$icon.png ]] ||
      fail "no ${size}x${size} icon $icon for $entry"
  done
done

# Recordings open with the game: its entry takes the file type the installed package defines.
mime=$usr/share/mime/packages/io.github.mirsel.Mirsel.xml
xmllint --noout "$mime" || fail "$mime is not well-formed"
replay_type=$(sed -n 's/^MimeType=\(.*\);$/\1/p' "$usr/share/applications/io.github.mirsel.Mirsel.desktop")
[[ -n $replay_type ]] && grep -q "<mime-type type=\"$replay_type\">" "$mime" &&
  grep -q '<glob pattern="\*.mrp"/>' "$mime" ||
  fail "the game's desktop entry opens '$replay_type', which $mime does not define for .mrp"

metainfo=$usr/share/metainfo/io.github.mirsel.Mirsel.metainfo.xml
appstreamcli validate --no-net --strict "$metainfo" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log" >&2; fail "appstreamcli validate"; }
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
[[ -e $usr/share/applications/$launchable ]] || fail "the metainfo launches a missing $launchable"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"

for page in "$usr"/share/man/man6/*.6.gz; do
  warnings=$(gzip -dc "$page" | LC_ALL=C.UTF-8 groff -man -ww -z -K utf8 -Tutf8 2>&1)
  [[ -z $warnings ]] || fail "$page: $warnings"
done

# --- The launchers -------------------------------------------------------------------------
snapshot() { (cd "$root" && find . -printf '%p %y %s %T@ %l\n' | sort); }
before=$(snapshot)

home=$work/home
mkdir -p "$home"
launch() { env -u XDG_DATA_HOME HOME="$home" "$@"; }

# Checks that <folder> holds exactly the three links to the installed data.
check_player_folder() {
  local folder=$1 d
  for d in image sound music; do
    [[ -L $folder/$d ]] || fail "$folder/$d is not a link"
    [[ $(readlink -f "$folder/$d") == "$(readlink -f "$usr/share/games/mirsel/$d")" ]] ||
      fail "$folder/$d points to $(readlink "$folder/$d")"
  done
  local others
  others=$(find "$folder" -mindepth 1 -maxdepth 1 ! -name image ! -name sound ! -name music)
  [[ -z $others ]] || fail "unexpected files in $folder: $others"
}

out=$(cd "$work" && launch "$usr/games/mirsel" --version) || fail "mirsel --version failed"
[[ $out == "MIRSEL $version" ]] || fail "the launcher's --version printed '$out'"
check_player_folder "$home/.local/share/mirsel"

# Both launchers share the one folder.
if ((with_settings)); then
  out=$(launch "$usr/games/mirsel-config" --version) || fail "mirsel-config --version failed"
  [[ $out == "MIRSEL_Config $version" ]] || fail "mirsel-config --version printed '$out'"
  check_player_folder "$home/.local/share/mirsel"
fi

# XDG_DATA_HOME moves the folder; a relative one is ignored, as the XDG rules say.
env HOME="$home" XDG_DATA_HOME="$work/xdg" "$usr/games/mirsel" --version >/dev/null
check_player_folder "$work/xdg/mirsel"
mkdir "$work/cwd"
(cd "$work/cwd" && env HOME="$home" XDG_DATA_HOME=relative "$usr/games/mirsel" --version >/dev/null)
[[ -z $(ls -A "$work/cwd") ]] || fail "a relative XDG_DATA_HOME made files in the current folder"

# A link left by an older install is renewed; a folder the player put there is kept.
player=$home/.local/share/mirsel
ln -sfn /nonexistent/image "$player/image"
rm "$player/music" && mkdir "$player/music" && touch "$player/music/own.mid"
launch "$usr/games/mirsel" --version >/dev/null
[[ $(readlink -f "$player/image") == "$(readlink -f "$usr/share/games/mirsel/image")" ]] ||
  fail "a stale link was not renewed"
[[ -d $player/music && ! -L $player/music && -e $player/music/own.mid ]] ||
  fail "the player's own music folder was replaced"

# Started through a link of the player's own, the launcher still finds the installed files.
mkdir -p "$home/bin"
ln -s "$usr/games/mirsel" "$home/bin/mirsel"
out=$(launch "$home/bin/mirsel" --version) || fail "mirsel through a link failed"
[[ $out == "MIRSEL $version" ]] || fail "mirsel through a link printed '$out'"

# Arguments reach the program as they are, and so does its exit status.
status=0
launch "$usr/games/mirsel" --no-such-option 2>"$work/err" || status=$?
((status == 2)) || fail "an unknown option through the launcher ended with $status, not 2"

# Without HOME nor XDG_DATA_HOME there is no player's folder: a clear error.
status=0
env -u HOME -u XDG_DATA_HOME "$usr/games/mirsel" --version 2>"$work/err" || status=$?
((status == 1)) && grep -q HOME "$work/err" || fail "no HOME: status $status, $(cat "$work/err")"

[[ $(snapshot) == "$before" ]] || fail "the launchers changed the installed tree"
echo "install layout, validators and launchers: all good"
