#!/usr/bin/env bash
# The intro left alone: the ball is thrown at 2 s and hits something, the title sounds come at
# 6.67 and 8.82 s, and the menu is asked for once, at 15 s (it opens after the 0.5 s fade).
set -euo pipefail
game=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$game" --headless --seed=1 --quit-after=17 --trace="$tmp/t.jsonl" \
  --screenshot="$tmp/a.png@3" --screenshot="$tmp/b.png@10.4"

fail() { echo "$1"; cat "$tmp/t.jsonl"; exit 1; }
# The time of the first line that holds every given text ("" when there is none).
at() {
  local line
  line=$(grep -F -- "$1" "$tmp/t.jsonl" | grep -F -- "${2:-}" | head -1 || true)
  [ -n "$line" ] && sed 's/^{"t":\([0-9.]*\).*/\1/' <<<"$line"
}
count() { grep -F -- "$1" "$tmp/t.jsonl" | grep -cF -- "${2:-}" || true; }
within() { awk -v t="$1" -v lo="$2" -v hi="$3" 'BEGIN { exit !(t != "" && t >= lo && t <= hi) }'; }

within "$(at '"event":"scene"' '"intro"')" 0 0 || fail "the intro is not the first scene"
within "$(at '"event":"music"' '"Intro"')" 0 0.1 || fail "no intro music at the start"
within "$(at '"event":"intro_ball"')" 1.95 2.05 || fail "the ball was not thrown at 2 s"
within "$(at '"event":"hit"' '"YarnBall"')" 2.05 14 || fail "the ball never hit anything"
[ "$(count '"event":"hit"')" = 1 ] || fail "the ball had more than one first hit"
within "$(at '"event":"sound"' '"Smash"')" 6.64 6.70 || fail "Smash not at 6.67 s"
within "$(at '"event":"sound"' '"SmashDeep"')" 8.79 8.85 || fail "SmashDeep not at 8.82 s"
within "$(at '"event":"intro_leave"' '"time"')" 14.95 15.05 || fail "the intro did not end at 15 s"
within "$(at '"event":"scene"' '"menu"')" 15.45 15.55 || fail "the menu did not open 0.5 s later"
[ "$(count '"event":"intro_leave"')" = 1 ] || fail "the menu was asked for more than once"
[ "$(count '"event":"scene"' '"menu"')" = 1 ] || fail "the menu opened more than once"
[ -s "$tmp/a.png" ] && [ -s "$tmp/b.png" ] || fail "screenshots missing"
echo ok
