#!/usr/bin/env bash
# The long soak (tests/soak/soak.py): self-playing headless matches with 2 to 5 animals on every
# level, watching for crashes, sanitizer reports, leaks, warnings, memory growth and matches that
# never end; prints a summary. Builds the game first (Release, or the asan preset with --asan)
# unless WIMMEL_GAME names a binary.
# Usage: tests/soak/run.sh [MINUTES] [--asan] [--runs=N] [--jobs=N] [--matches=N] [--seed=N]
#                          [--keep=DIR] [--quiet] [--series=N [--restart-after=S] [--players=A,B]]
#   --runs=N     processes for the seeds FIRST..FIRST+N-1 (no time limit unless MINUTES is given)
#   --jobs=N     processes at once
#   --series=N   one process plays N matches in a row; the RSS is read at match 1, 10, 100, ..., N
# Examples: the 1000 seeds under the sanitizers, 8 at a time, and the 1000 matches of one process:
#   tests/soak/run.sh --asan --runs=1000 --jobs=8 --quiet
#   tests/soak/run.sh --series=1000
# Exit status: see tests/soak/soak.py (1 crash, 2 warnings, 4 memory growth, 8 a match that never
# ended, 16 a sanitizer report; 32 a series that stopped short), added up.
set -euo pipefail
cd "$(dirname "$0")/../.."
preset=release
args=()
for a in "$@"; do
  case "$a" in
    --asan) preset=asan ;;
    --quiet) args+=(--quiet) ;;
    --*=*) args+=("${a%%=*}" "${a#*=}") ;;
    *) args+=("$a") ;;
  esac
done
game=${WIMMEL_GAME:-}
if [ -z "$game" ]; then
  tools/build.sh "$preset" wimmelpottz
  game=build/$preset/wimmelpottz
fi
exec python3 tests/soak/soak.py --game "$game" "${args[@]}"
