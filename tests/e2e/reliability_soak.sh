#!/usr/bin/env bash
# A short soak: a few self-playing processes (2 to 5 animals, every level, windows from 5:4 to
# 32:9) with no crash, no sanitizer report, no logged warning or error and no memory growth.
# Matches that never end are reported by the soak but are no failure here: the self-playing aim
# cannot reach every layout (see match_autoplay).
# Under the address sanitizer the resident memory grows by its quarantine of freed blocks, so
# there the leak check at exit stands in for the memory watch.
# Then one process plays a short series of matches in a row, restarted through the pause menu as
# the long series does (it fails when those clicks stop reaching the pause button and "Restart").
# SOAK_RUNS=N sets the number of processes (default 3).
set -euo pipefail
game=$1
watch=$((1 | 2 | 4 | 16))
if ldd "$game" 2>/dev/null | grep -q libasan; then watch=$((1 | 2 | 16)); fi
set +e
python3 tests/soak/soak.py 5 --game "$game" --max-runs "${SOAK_RUNS:-3}" --matches 2 --seed 40
rc=$?
set -e
[ $((rc & watch)) -eq 0 ] || { echo "soak found a crash, a sanitizer report, a warning or memory growth (status $rc)"; exit 1; }
set +e
python3 tests/soak/soak.py --game "$game" --series 4 --restart-after 90 --seed 40
rc=$?
set -e
[ $((rc & (1 | 2 | 16 | 32))) -eq 0 ] || { echo "the series found a crash, a sanitizer report, a warning or stopped short (status $rc)"; exit 1; }
echo ok
