#!/usr/bin/env bash
# The packages as a new player gets them: cpack makes the .deb and the portable .tar.gz;
# the .deb, unpacked into a scratch root with dpkg-deb, names Debian's runtime packages and
# starts the game through its launcher with the player's folder under a scratch HOME, and
# writes nothing into the unpacked tree; the portable folder runs where it is unpacked.
# Usage: packages.sh <build folder> <version>
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
export QT_QPA_PLATFORM=offscreen

(cd "$work" && cpack -G "DEB;TGZ" -B "$work/packages" --config "$build/CPackConfig.cmake") \
  >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack"; }
debs=("$work"/packages/mirsel_"$version"_*.deb)
tars=("$work"/packages/mirsel-"$version"-portable-*.tar.gz)
[[ -f ${debs[0]} ]] || fail "no .deb made: $(ls "$work/packages")"
[[ -f ${tars[0]} ]] || fail "no portable .tar.gz made: $(ls "$work/packages")"
deb=${debs[0]}

# --- The control file --------------------------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == mirsel && $(field Version) == "$version" ]] || fail "package name or version"
[[ $(field Section) == games ]] || fail "section $(field Section), not games"
depends=$(field Depends)
needed=(libsdl2-2.0-0 libsdl2-mixer-2.0-0 libasound2 libx11-6 libpixman-1-0 timgm6mb-soundfont)
contents=$(dpkg-deb -c "$deb")
if grep -q '/MIRSEL_Config$' <<<"$contents"; then
  needed+=(libqt6widgets6 libqt6gui6 libqt6core6 libxcb1 fonts-ipafont-gothic)
fi
for package in "${needed[@]}"; do
  [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package: $depends"
done
[[ $depends != *cairo* ]] || fail "Depends names cairo, which only the data generator uses"
# Every name in Depends must be a package this Debian knows (the build machine has them all
# installed already, which is the quick way to ask).
for package in $(tr ',' '\n' <<<"$depends" | sed 's/(.*)//; s/ //g'); do
  dpkg -s "$package" >/dev/null 2>&1 || apt-cache show "$package" >/dev/null 2>&1 ||
    fail "Depends names $package, which Debian does not have"
done

# --- The game from the unpacked package ----------------------------------------------------
root=$work/root
dpkg-deb -x "$deb" "$root"
snapshot() { (cd "$root" && find . -printf '%p %y %s %T@ %l\n' | sort); }
before=$(snapshot)

home=$work/home
mkdir -p "$home"
player() { env -u XDG_DATA_HOME HOME="$home" "$@"; }

out=$(player "$root/usr/games/mirsel" --version) || fail "mirsel --version"
[[ $out == "MIRSEL $version" ]] || fail "mirsel --version printed '$out'"

# A short real start: the game opens its window, loads every bitmap, sound and tune from
# the installed data and runs until the interrupt, which it takes as a request to quit.
start=$(date +%s%N)
status=0
player timeout --preserve-status -k 10 -s INT 3 "$root/usr/games/mirsel" 2>"$work/game.err" ||
  status=$?
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
((status == 0)) || fail "the game ended with status $status: $(cat "$work/game.err")"
((elapsed_ms >= 2500)) || fail "the game ended by itself after ${elapsed_ms} ms"

folder=$home/.local/share/mirsel
for d in image sound music; do
  [[ -L $folder/$d && -d $folder/$d ]] || fail "$folder/$d is not a link to the data"
  [[ $(readlink -f "$folder/$d") == "$root/usr/share/games/mirsel/$d" ]] ||
    fail "$folder/$d points to $(readlink "$folder/$d")"
done

# The settings program through its launcher: it starts and runs until interrupted (Qt
# ends on the signal itself, status 130).
if [[ -e $root/usr/games/mirsel-config ]]; then
  status=0
  player timeout --preserve-status -k 10 -s INT 2 "$root/usr/games/mirsel-config" \
    2>"$work/config.err" || status=$?
  ((status == 0 || status == 130)) ||
    fail "mirsel-config ended with status $status: $(cat "$work/config.err")"
fi

[[ $(snapshot) == "$before" ]] || fail "running the programs changed the installed tree"

# --- The portable folder -------------------------------------------------------------------
mkdir "$work/portable"
tar -xzf "${tars[0]}" -C "$work/portable"
top=("$work"/portable/*)
((${#top[@]} == 1)) && [[ -d ${top[0]} ]] || fail "the archive is not one folder"
for path in mirsel image/fighter.bmp sound music/stage.mid LICENSE; do
  [[ -e ${top[0]}/$path ]] || fail "the portable folder lacks $path"
done
out=$(cd / && "${top[0]}/mirsel" --version) || fail "portable mirsel --version"
[[ $out == "MIRSEL $version" ]] || fail "portable mirsel --version printed '$out'"
status=0
(cd / && timeout --preserve-status -k 10 -s INT 2 "${top[0]}/mirsel") 2>"$work/portable.err" ||
  status=$?
((status == 0)) || fail "the portable game ended with status $status: $(cat "$work/portable.err")"

echo "packages: the .deb installs and starts the game, the portable folder runs in place"
