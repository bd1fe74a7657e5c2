#!/usr/bin/env bash
# The long soak: self-playing headless matches with 2 to 5 animals on every level for MINUTES of
# wall-clock time (default 10), watching for crashes, warnings, memory growth and matches that
# never end; prints a summary. Builds the game (Release) first unless WIMMEL_GAME names a binary.
# Usage: tests/soak/run.sh [MINUTES] [--matches=N] [--seed=N] [--max-runs=N] [--keep=DIR]
# Exit status: 1 crash, 2 warnings, 4 memory growth, 8 a match that never ended (added up).
set -euo pipefail
cd "$(dirname "$0")/../.."
game=${WIMMEL_GAME:-}
if [ -z "$game" ]; then
  tools/build.sh release wimmelpottz
  game=build/release/wimmelpottz
fi
args=()
for a in "$@"; do
  case "$a" in
    --keep=*) args+=(--keep "${a#--keep=}") ;;
    --matches=*|--seed=*|--max-runs=*|--growth-mib=*) args+=("${a%%=*}" "${a#*=}") ;;
    *) args+=("$a") ;;
  esac
done
exec python3 tests/soak/soak.py --game "$game" "${args[@]}"
