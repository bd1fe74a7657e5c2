#!/usr/bin/env bash
# Builds the libraries that the web build links and Emscripten does not ship offline: SDL2, Box2D
# and FreeType, each from Debian's source package (`apt-get source`), compiled with emcmake and
# installed into build/web-deps/prefix. Every library is built once and then kept: a stamp named
# after the source version marks it done, so later runs take no time. SDL2's configure alone takes
# about five minutes (thousands of small emcc checks), which is why the build trees are kept too.
# Usage: tools/web/deps.sh            (prints only what it builds, or the log of a failure)
set -euo pipefail
cd "$(dirname "$0")/../.."

DEPS=$PWD/build/web-deps
PREFIX=$DEPS/prefix
SRC=$DEPS/src
JOBS=$(nproc 2>/dev/null || echo 2)
# The compiler's node needs Debian's node modules (acorn and friends) on its path.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
mkdir -p "$PREFIX" "$SRC" "$DEPS/build" "$DEPS/logs"

# The unpacked source folder of a Debian source package, fetched on first use.
source_dir() {
  local pkg=$1 dir
  dir=$(find "$SRC/$pkg" -mindepth 1 -maxdepth 1 -type d 2>/dev/null | head -1)
  if [ -z "$dir" ]; then
    mkdir -p "$SRC/$pkg"
    (cd "$SRC/$pkg" && apt-get source -qq "$pkg" >"$DEPS/logs/$pkg-source.log" 2>&1) || {
      cat "$DEPS/logs/$pkg-source.log" >&2
      echo "error: apt-get source $pkg failed (is there a deb-src entry? run tools/web/setup.sh)" >&2
      exit 1
    }
    dir=$(find "$SRC/$pkg" -mindepth 1 -maxdepth 1 -type d | head -1)
  fi
  echo "$dir"
}

# Configures (once), builds and installs one library; the rest of the arguments go to cmake.
build_lib() {
  local pkg=$1; shift
  local dir version stamp build log
  dir=$(source_dir "$pkg")
  version=$(basename "$dir")
  stamp=$PREFIX/.done-$version
  [ -f "$stamp" ] && return 0
  build=$DEPS/build/$pkg
  log=$DEPS/logs/$pkg.log
  echo "Building $version for the web (log: ${log#$PWD/})"
  {
    if [ ! -f "$build/build.ninja" ]; then
      emcmake cmake -S "$dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_SHARED_LIBS=OFF "$@"
    fi
    cmake --build "$build" -j "$JOBS"
    cmake --install "$build"
  } >"$log" 2>&1 || {
    tail -40 "$log" >&2
    echo "error: building $pkg for the web failed; see $log" >&2
    exit 1
  }
  touch "$stamp"
}

build_lib libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF
build_lib box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
# No compressed or colour fonts: the game's fonts are plain TrueType, and the optional libraries
# would have to be built for the web as well.
build_lib freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
