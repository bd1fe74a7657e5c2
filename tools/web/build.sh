#!/usr/bin/env bash
# Builds the game for the browser into build/web/: index.html with its script and styles, and
# wimmelpottz.js, .wasm and .data (the game's files). Installs what is missing first and builds the
# libraries for the web once (tools/web/deps.sh). Quiet when there is nothing to do, like
# tools/build.sh. Serve the folder over HTTP to play it (tools/web/serve.sh).
# --debug builds into build/web-debug/ instead: function names in stack traces and Emscripten's
# run-time checks (slower; for finding faults that only the page shows).
#
# Files edited while the build runs are rebuilt afterwards: ninja judges by times, and an object
# whose compile began before a header changed (and ended after) would otherwise count as up to
# date. Such a mix of old and new class layouts runs in the page as a black canvas or a "null
# function" trap, and stays until the next edit of that header. One build at a time per folder
# (a lock), since the test suite may start this script while someone else runs it by hand.
# Usage: tools/web/build.sh [--debug] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/../.."
debug=0
if [ "${1:-}" = "--debug" ]; then debug=1; shift; fi
dir=build/web
[ "$debug" = 0 ] || dir=build/web-debug
mkdir -p build

if [ -z "${WIMMEL_WEB_LOCK_HELD:-}" ]; then
  exec 9>"build/.$(basename "$dir").lock"
  flock 9
  export WIMMEL_WEB_LOCK_HELD=1
fi

tools/setup.sh
tools/web/setup.sh
tools/web/deps.sh
# Emscripten's compiler runs node scripts that need Debian's node modules.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# The web preset's settings, with optimised code that keeps its names and the checks on.
configure_debug() {
  [ -f "$dir/build.ninja" ] && return 0
  local log
  log=$(mktemp)
  if ! cmake -S . -B "$dir" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_PROJECT_INCLUDE="$PWD/cmake/platform_web.cmake" \
      -DWIMMEL_BUILD_TESTS=OFF -DWIMMEL_BUILD_BENCH=OFF -DWIMMEL_WEB_DEBUG=ON >"$log" 2>&1; then
    cat "$log"; rm -f "$log"; return 1
  fi
  rm -f "$log"
}

build() {
  if [ "$debug" = 0 ]; then
    tools/build.sh web "$@"
  else
    configure_debug
    local targets=() t
    for t in "$@"; do targets+=(--target "$t"); done
    local log
    log=$(mktemp)
    if ! cmake --build "$dir" -j "$(nproc 2>/dev/null || echo 2)" "${targets[@]}" >"$log" 2>&1; then
      cat "$log"; rm -f "$log"; return 1
    fi
    grep -E 'warning|Linking' "$log" | tail -20 || true
    rm -f "$log"
  fi
}

# Everything that the build reads and people edit.
INPUTS=(src assets data scenes shaders web tools/web/compat LICENSE)

# Removes one output of the build graph (its paths are absolute or relative to the build folder).
remove_output() {
  case $1 in
    /*) rm -f "$1" ;;
    *) rm -f "$dir/$1" ;;
  esac
}

# Removes what was built from the given files (objects through the compilers' dependency lists,
# everything else through the build graph), so that the next build makes it again.
remove_outputs_of() {
  local changed=$1
  ninja -C "$dir" -t deps 2>/dev/null | awk -v list="$changed" '
    BEGIN { n = split(list, files, "\n"); for (i = 1; i <= n; i++) if (files[i] != "") want[files[i]] = 1 }
    /^[^ \t]/ { sub(/:.*/, ""); out = $0; next }
    { dep = $1; if (dep in want && !(out in done)) { done[out] = 1; print out } }' |
    while read -r out; do remove_output "$out"; done
  local file
  while read -r file; do
    [ -n "$file" ] || continue
    ninja -C "$dir" -t query "$file" 2>/dev/null |
      awk '/^  outputs:/ { on = 1; next } /^  [a-z]+:/ { on = 0 } on { print $1 }' |
      while read -r out; do remove_output "$out"; done
  done <<<"$changed"
}

stamp=$(mktemp)
trap 'rm -f "$stamp"' EXIT
for round in 1 2 3; do
  touch "$stamp"
  build "$@"
  existing=()
  for f in "${INPUTS[@]}"; do [ -e "$f" ] && existing+=("$PWD/$f"); done
  changed=$(find "${existing[@]}" -type f -newer "$stamp" 2>/dev/null || true)
  [ -n "$changed" ] || exit 0
  [ "$round" -lt 3 ] || break
  echo "Edited during the build, built again: $(echo "$changed" | sed "s|^$PWD/||" | head -5 | tr '\n' ' ')"
  remove_outputs_of "$changed"
done
echo "warning: files keep changing while the web build runs; it may mix old and new code" >&2
