#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, Bullet, FreeType) from Debian's own source
# packages with Emscripten, once, into a cache outside the repository. Prints the install prefix.
# The cache is keyed by the source versions, so a Debian update builds a fresh prefix beside the old.
set -euo pipefail
export NODE_PATH=/usr/share/nodejs  # Debian's emcc needs its node modules from here

cache="${XDG_CACHE_HOME:-$HOME/.cache}/skylark-web"
jobs="${SKYLARK_WEB_JOBS:-4}"
mkdir -p "$cache/apt/sources" "$cache/apt/lists/partial" "$cache/src"

# Our own deb-src list, so the system's apt set-up is left as it is.
cat >"$cache/apt/sources/skylark-web-src.sources" <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
apt_opts=(-o APT::Sandbox::User=root -o "Dir::Etc::SourceParts=$cache/apt/sources" -o "Dir::Etc::SourceList=/dev/null"
  -o "Dir::State::Lists=$cache/apt/lists")
if [ -z "$(ls "$cache/apt/lists" | grep -i sources || true)" ]; then
  echo "web: reading Debian's source index" >&2
  apt-get "${apt_opts[@]}" update -qq >&2
fi

version_of() {
  apt-cache "${apt_opts[@]}" showsrc "$1" | awk '/^Version:/ {print $2; exit}'
}

# Unpacks one source package once; prints its source folder.
fetch() {
  local pkg="$1" ver dir
  ver=$(version_of "$pkg")
  [ -n "$ver" ] || { echo "web: no Debian source package named $pkg" >&2; exit 1; }
  dir="$cache/src/$pkg-$ver"
  if [ ! -f "$dir/.unpacked" ]; then
    echo "web: fetching the source of $pkg $ver" >&2
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && apt-get "${apt_opts[@]}" source -qq "$pkg=$ver" >&2)
    touch "$dir/.unpacked"
  fi
  # The unpacked tree is the one folder apt-get made beside the .dsc.
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -1
}

sdl_src=$(fetch libsdl2)
bullet_src=$(fetch bullet)
ft_src=$(fetch freetype)
key="sdl2-$(basename "$sdl_src")_bullet-$(basename "$bullet_src")_ft-$(basename "$ft_src")_emcc-$(emcc -dumpversion)"
prefix="$cache/prefix/$key"

build() {
  local name="$1" src="$2"
  shift 2
  [ -f "$prefix/.built-$name" ] && return 0
  echo "web: building $name with emcmake" >&2
  local b="$cache/build/$key/$name"
  rm -rf "$b"
  emcmake cmake -S "$src" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    "$@" >"$cache/build-$name.log" 2>&1 || { echo "web: configuring $name failed, see $cache/build-$name.log" >&2; exit 1; }
  cmake --build "$b" -j "$jobs" >>"$cache/build-$name.log" 2>&1 &&
    cmake --install "$b" >>"$cache/build-$name.log" 2>&1 ||
    { echo "web: building $name failed, see $cache/build-$name.log" >&2; exit 1; }
  touch "$prefix/.built-$name"
}

mkdir -p "$prefix"
build sdl2 "$sdl_src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
build bullet "$bullet_src" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_EXTRAS=OFF \
  -DBUILD_UNIT_TESTS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF \
  -DINSTALL_LIBS=ON -DBUILD_SHARED_LIBS=OFF
build freetype "$ft_src" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DBUILD_SHARED_LIBS=OFF
echo "$prefix"
