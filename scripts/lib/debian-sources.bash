# Sourced by the scripts that build libraries for another system (build-windows-deps,
# build-web-deps): they fetch Debian's source packages of the libraries this machine has
# installed, through a private list of deb-src lines that leaves the machine's apt set-up alone.
#
# Before sourcing, set: tool (the script's name, for messages), work (a scratch folder),
# prefix (where the libraries are installed) and mirror (a Debian mirror).

log() { echo "$tool: $*" >&2; }

# The installed version of a Debian package, which names the source to build.
installed_version() {
  dpkg-query -W -f='${Version}' "$1" 2>/dev/null || {
    echo "$tool: $1 is not installed (run scripts/install-deps first)" >&2
    exit 1
  }
}

# Makes the private apt set-up that knows only Debian's source packages.
private_apt_update() {
  mkdir -p "$work/lists/partial" "$work/apt/archives/partial" "$work/src"
  echo "deb-src $mirror bookworm main" >"$work/sources.list"
  apt_private=(-o "Dir::Etc::SourceList=$work/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/apt" -o APT::Sandbox::User=root)
  apt-get "${apt_private[@]}" -q update >&2
}

# Fetches a source package and unpacks its original tarball into $work/src/<package>, whose
# path it prints; Debian's own patches are for Linux packaging and are not used (pixman's
# Debian diff is not even served any more).
fetch() {
  local package=$1 version=$2
  (cd "$work/src" && apt-get "${apt_private[@]}" -q source --download-only "$package=$version" >&2) ||
    true
  local upstream=${version%-*}
  upstream=${upstream#*:}
  local tarball
  tarball=$(ls "$work/src/${package}_${upstream}.orig.tar."* 2>/dev/null | head -n 1)
  [[ -n "$tarball" ]] || {
    log "could not fetch the source of $package $version"
    exit 1
  }
  mkdir -p "$work/src/$package"
  tar -xf "$tarball" -C "$work/src/$package" --strip-components=1
  echo "$work/src/$package"
}

# Keeps a library's licence texts, for the package that ships it.
keep_licence() {
  local name=$1
  shift
  mkdir -p "$prefix/licences/$name"
  cp "$@" "$prefix/licences/$name/"
}

# stb_vorbis, which decodes the tunes, comes inside SDL2_mixer's source (given as the folder):
# its notice is the comment that ends its header.
keep_stb_vorbis_licence() {
  local stb=$1/src/codecs/stb_vorbis/stb_vorbis.h
  mkdir -p "$prefix/licences/stb_vorbis"
  sed -n '/This software is available under 2 licenses/,/^\*\//p' "$stb" | sed '$d' \
    >"$prefix/licences/stb_vorbis/LICENSE.txt"
  grep -q "MIT License" "$prefix/licences/stb_vorbis/LICENSE.txt" || {
    log "no licence notice at the end of $stb"
    exit 1
  }
}
