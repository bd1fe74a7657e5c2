#!/usr/bin/env bash
# Fuzzes the game's readers with libFuzzer: builds the instrumented targets in build/fuzz (clang,
# -DWIMMEL_FUZZ=ON), then runs each for SECONDS (default 60), all at once, from the committed
# seeds, the inputs that once broke a reader, the game's own files and the corpus grown by earlier
# runs (build/fuzz/corpus/<target>). Crashes, leaks, timeouts and broken checks land in
# build/fuzz/artifacts/<target>/; turn each into a regression (tests/fuzz/regressions/<target>/,
# minimised with `build/fuzz/fuzz_<target> -minimize_crash=1 -runs=5000 FILE`) and a test.
# Usage: tests/fuzz/run.sh [SECONDS] [--runs=N] [--cpus=LIST] [TARGET...]
#   (targets: the names after fuzz_ in tests/fuzz)
#   --runs=N     a target stops after N executions (or SECONDS, whichever comes first)
#   --cpus=LIST  the targets run on these cores (taskset list, e.g. 0-6), one core each in turn
#   --instances=N  N processes of each target side by side on its one corpus (their executions
#                add up; a slow target gets through its runs N times sooner)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=60
if [[ "${1:-}" =~ ^[0-9]+$ ]]; then seconds=$1; shift; fi
runs=0
instances=1
cpus=()
targets=()
for a in "$@"; do
  case "$a" in
    --runs=*) runs=${a#--runs=} ;;
    --instances=*) instances=${a#--instances=} ;;
    --cpus=*)
      IFS=, read -ra parts <<< "${a#--cpus=}"
      for part in "${parts[@]}"; do
        if [[ "$part" == *-* ]]; then for ((c = ${part%-*}; c <= ${part#*-}; c++)); do cpus+=("$c"); done
        else cpus+=("$part"); fi
      done ;;
    *) targets+=("$a") ;;
  esac
done
tools/setup.sh
tests/fuzz/setup.sh
dir=build/fuzz
mkdir -p build
# One build of the tree at a time, as tools/build.sh does for the presets.
exec 8>"build/.fuzz.build.lock"
flock 8
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DWIMMEL_FUZZ=ON -DWIMMEL_BUILD_TESTS=OFF -DWIMMEL_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$dir" -j "$(nproc)" >/dev/null
exec 8>&-

if [ "${#targets[@]}" -eq 0 ]; then
  for src in tests/fuzz/fuzz_*.cpp; do
    name=$(basename "$src" .cpp)
    [ "$name" = fuzz_support ] || targets+=("${name#fuzz_}")
  done
fi

# The game's own files that each target reads as they are.
own_files() {
  case "$1" in
    prefab_data) echo data/unity_prefabs.json ;;
    catalogue) ls assets/i18n/*.po | paste -sd, ;;
    *) echo "" ;;
  esac
}

# The targets write their inputs to a scratch folder each time: in memory that is several times
# quicker than on disk.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
limit=-1
# Each instance stops after its share of the runs.
[ "$runs" -gt 0 ] && limit=$(((runs + instances - 1) / instances))
pids=()
logs=()
n=0
for t in "${targets[@]}"; do
  mkdir -p "$dir/corpus/$t" "$dir/artifacts/$t"
  inputs=("$dir/corpus/$t")
  for kind in seeds regressions; do [ -d "tests/fuzz/$kind/$t" ] && inputs+=("tests/fuzz/$kind/$t"); done
  extra=()
  own=$(own_files "$t")
  [ -n "$own" ] && extra+=("-seed_inputs=$own")
  rm -f "$dir/artifacts/$t".*.log
  for ((k = 1; k <= instances; k++)); do
    log="$dir/artifacts/$t.log"
    [ "$k" -gt 1 ] && log="$dir/artifacts/$t.$k.log"
    pin=()
    if [ "${#cpus[@]}" -gt 0 ]; then pin=(taskset -c "${cpus[$((n % ${#cpus[@]}))]}"); fi
    n=$((n + 1))
    "${pin[@]}" "$dir/fuzz_$t" -max_total_time="$seconds" -runs="$limit" -timeout=20 -rss_limit_mb=4096 \
      -print_final_stats=1 -artifact_prefix="$dir/artifacts/$t/" "${extra[@]}" "${inputs[@]}" > "$log" 2>&1 &
    pids+=($!)
    logs+=("$t $log")
  done
done

# Per target: the instances' executions and speeds added up, the widest coverage.
declare -A status done_runs speed cov ft
for t in "${targets[@]}"; do status[$t]=clean; done_runs[$t]=0; speed[$t]=0; cov[$t]=0; ft[$t]=0; done
failed=0
for i in "${!pids[@]}"; do
  read -r t log <<< "${logs[$i]}"
  if ! wait "${pids[$i]}"; then status[$t]="FOUND A PROBLEM"; failed=1; fi
  r=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  s=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  c=$(grep -oE 'cov: [0-9]+' "$log" | tail -1 | grep -oE '[0-9]+' || echo 0)
  f=$(grep -oE 'ft: [0-9]+' "$log" | tail -1 | grep -oE '[0-9]+' || echo 0)
  done_runs[$t]=$((done_runs[$t] + r)); speed[$t]=$((speed[$t] + s))
  [ "$c" -gt "${cov[$t]}" ] && cov[$t]=$c
  [ "$f" -gt "${ft[$t]}" ] && ft[$t]=$f
done
for t in "${targets[@]}"; do
  printf '%-14s %-16s %9s inputs, %6s/s, coverage %5s edges %6s features, corpus %s files\n' "$t" "${status[$t]}" \
    "${done_runs[$t]}" "${speed[$t]}" "${cov[$t]}" "${ft[$t]}" "$(ls "$dir/corpus/$t" | wc -l)"
  if [ "${status[$t]}" != clean ]; then
    cat "$dir/artifacts/$t".log "$dir/artifacts/$t".*.log 2>/dev/null |
      grep -E 'ERROR: |check failed|runtime error|SUMMARY' | head -5 | sed 's/^/    /'
    ls "$dir/artifacts/$t/" | sed "s|^|    $dir/artifacts/$t/|"
  fi
done
exit $failed
