#!/usr/bin/env bash
# The harness: a headless run writes "start" and "quit"; input files are fed in, and a bad one
# is refused by line.
set -euo pipefail
game=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$game" --headless --quit-after=5 --seed=3 --trace="$tmp/t.jsonl"
grep -q '"event":"start"' "$tmp/t.jsonl" || { echo "no start event"; cat "$tmp/t.jsonl"; exit 1; }
grep -q '^{"t":5.000,"event":"quit"' "$tmp/t.jsonl" || { echo "no quit at 5 s"; cat "$tmp/t.jsonl"; exit 1; }

# A good input file is accepted: a key press in the intro hands over to the menu.
printf '# skip the intro\n0.5 key Space down\n0.6 key Space up\n' > "$tmp/in.txt"
"$game" --headless --quit-after=2 --input="$tmp/in.txt" --trace="$tmp/t2.jsonl"
grep -q '"event":"scene","name":"menu"' "$tmp/t2.jsonl" || { echo "the key did not reach the intro"; cat "$tmp/t2.jsonl"; exit 1; }

printf '0.5 key Enter down\n1 teleport now\n' > "$tmp/bad.txt"
if "$game" --headless --quit-after=1 --input="$tmp/bad.txt" 2> "$tmp/err.txt"; then
  echo "a bad input file was accepted"; exit 1
fi
grep -q 'line 2' "$tmp/err.txt" || { echo "error does not name the line:"; cat "$tmp/err.txt"; exit 1; }

"$game" --help | grep -q -- '--screenshot=FILE@SECONDS'
echo ok
