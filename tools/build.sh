#!/usr/bin/env bash
# Configures and builds a preset quietly: prints the build's output only when it did something
# or failed. Usage: tools/build.sh PRESET [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=$1; shift
dir=build/$preset
mkdir -p "$dir"
# One build of a tree at a time: a second caller waits for the first (ninja keeps no lock).
exec 8>"build/.$preset.build.lock"
flock 8
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if [ ! -f "$dir/build.ninja" ]; then
  if ! cmake --preset "$preset" >"$log" 2>&1; then cat "$log"; exit 1; fi
fi
targets=()
for t in "$@"; do targets+=(--target "$t"); done
jobs=$(nproc 2>/dev/null || echo 2)
if ! cmake --build "$dir" -j "$jobs" "${targets[@]}" >"$log" 2>&1; then cat "$log"; exit 1; fi
if ! grep -q 'ninja: no work to do' "$log"; then
  grep -E 'warning|Linking' "$log" | grep -v 'Re-checking' | tail -20 || true
fi
