#!/usr/bin/env bash
# The harness's measuring options as bench/run reads them: a frame file with one line per
# frame (every headless frame drawn, the first one holding the first draw's uploads), the
# start-up line once, and a memory line each second of game time and at the end.
set -euo pipefail
game=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export XDG_DATA_HOME="$tmp/data"
fail() { echo "bench_harness: $*"; exit 1; }

"$game" --headless --seed=1 --scene=menu --menu-state=1 --quit-after=2 --bench-frames="$tmp/f.txt" \
  --bench-startup --bench-memory > "$tmp/out.txt"

[ "$(head -1 "$tmp/f.txt" | wc -w)" -eq 12 ] || fail "header: $(head -1 "$tmp/f.txt")"
frames=$(($(wc -l < "$tmp/f.txt") - 1))
[ "$frames" -eq 120 ] || fail "$frames frame lines for 2 s"
awk 'NR > 1 && NF != 11 { bad = 1 } END { exit bad }' "$tmp/f.txt" || fail "a frame line without eleven figures"
# Headless frames are drawn: each frame's drawing takes some time, and the first the most.
awk 'NR > 1 && $6 <= 0 { bad = 1 } END { exit bad }' "$tmp/f.txt" || fail "a frame that was not drawn"
first=$(awk 'NR == 2 { print $6 }' "$tmp/f.txt")
later=$(awk 'NR > 2 { s += $6; n++ } END { print s / n }' "$tmp/f.txt")
awk -v a="$first" -v b="$later" 'BEGIN { exit !(a > b) }' || fail "first draw $first ms, later ones $later ms"

[ "$(grep -c '^bench-startup ' "$tmp/out.txt")" -eq 1 ] || fail "no single start-up line"
grep -q '^bench-startup init_ms=[0-9.]* window_ms=[0-9.]* setup_ms=[0-9.]* first_frame_ms=[0-9.]* since_main_ms=' \
  "$tmp/out.txt" || fail "start-up line: $(grep bench-startup "$tmp/out.txt")"
# One memory line for each of the seconds 0 and 1, and one at the end (t=2).
[ "$(grep -c '^bench-memory t=[0-9.]* rss_mib=[0-9.]* peak_rss_mib=' "$tmp/out.txt")" -eq 3 ] ||
  fail "memory lines: $(grep -c bench-memory "$tmp/out.txt")"
echo ok
