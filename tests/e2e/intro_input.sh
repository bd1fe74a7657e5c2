#!/usr/bin/env bash
# Input in the intro: a key in the first 2 s leaves at once for the menu with no ball and no
# title sound; a release, pointer motion, Alt and Alt+Enter leave it running; a wheel turn and
# a touch skip it like a key.
set -euo pipefail
game=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Runs the intro for $2 seconds with an input file given as lines; the trace goes to
# $tmp/$1.jsonl.
run() {
  local name=$1 seconds=$2; shift 2
  printf '%s\n' "$@" > "$tmp/$name.txt"
  "$game" --headless --seed=1 --quit-after="$seconds" --input="$tmp/$name.txt" \
    --trace="$tmp/$name.jsonl"
}
fail() { echo "$1"; cat "$tmp/$2.jsonl"; exit 1; }
has() { grep -F -- "$2" "$tmp/$1.jsonl" | grep -qF -- "${3:-}"; }
time_of() {
  grep -F -- "$2" "$tmp/$1.jsonl" | grep -F -- "${3:-}" | head -1 | sed 's/^{"t":\([0-9.]*\).*/\1/'
}

run key 9 '1.0 key Space down' '1.1 key Space up'
has key '"event":"intro_leave"' '"input"' || fail "a key did not skip the intro" key
has key '"event":"intro_ball"' && fail "a ball was thrown after the skip" key
has key '"event":"sound"' '"Smash' && fail "a title sound played after the skip" key
t=$(time_of key '"event":"scene"' '"menu"')
awk -v t="$t" 'BEGIN { exit !(t >= 1.45 && t <= 1.55) }' || fail "the menu did not open at 1.5 s" key
[ "$(grep -cF '"event":"scene","name":"menu"' "$tmp/key.jsonl")" = 1 ] || fail "the menu opened twice" key

# Nothing here is a press that skips: the intro runs its whole course.
run calm 15.2 '0.5 key A up' '1.0 mouse 300 200 move' '1.5 key LAlt down' '1.6 key Enter down' \
  '1.7 key Enter up' '1.8 key LAlt up'
has calm '"event":"intro_leave"' '"input"' && fail "a release, motion or Alt+Enter skipped" calm
has calm '"event":"intro_ball"' || fail "no ball without a skip" calm
has calm '"event":"sound"' '"SmashDeep"' || fail "no second title sound without a skip" calm
has calm '"event":"intro_leave"' '"time"' || fail "the intro did not end at 15 s" calm

for press in '3.0 mouse 300 200 down wheeldown' '3.0 touch 300 200 down'; do
  run other 7 "$press"
  has other '"event":"intro_leave"' '"input"' || fail "'$press' did not skip" other
  has other '"event":"sound"' '"Smash' && fail "a title sound after '$press'" other
done
echo ok
