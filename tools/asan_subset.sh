#!/usr/bin/env bash
# The address and undefined-behaviour checks (the asan preset, build/asan). By default a subset
# that covers the game's readers and whole runs: every game test (bad input included), the fuzz
# replays over the seeds and past crashes, the harness smoke test and the reliability scenarios.
# With --full: every test but the browser test (which runs the web build, not these binaries).
# Timings on a 2-core machine: the build about 14 min from scratch; the subset's tests about
# 1.5 min, the full run about 3.5 min.
# Usage: tools/asan_subset.sh [--full] [CTEST_ARGS...]
set -euo pipefail
cd "$(dirname "$0")/.."
full=0
if [ "${1:-}" = "--full" ]; then full=1; shift; fi
jobs=$(nproc 2>/dev/null || echo 2)
if [ $full -eq 1 ]; then
  tools/build.sh asan
  ctest --test-dir build/asan -j "$jobs" --output-on-failure -E '^web\.' "$@"
else
  tools/build.sh asan game_tests fuzz_replay wimmelpottz
  # Tests of programs that this subset does not build show up as *_NOT_BUILT: left out.
  ctest --test-dir build/asan -j "$jobs" --output-on-failure -E '^(e2e|web|audio)\.|_NOT_BUILT' "$@"
  ctest --test-dir build/asan -j "$jobs" --output-on-failure -R '^e2e\.(harness_smoke|reliability_)' "$@"
fi
