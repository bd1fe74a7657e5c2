#!/usr/bin/env bash
# No display: the game says so in one line and plays self-playing matches in the console, one
# readable line per turn, throw, hit, knock-out and winner, paced by the real clock unless
# --fixed-fps asks for full speed; it ends cleanly when interrupted. With --headless, --help or
# a video driver of one's own choosing it stays as it was.
set -euo pipefail
game=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; [ -f "${2:-}" ] && cat "$2"; exit 1; }
# A fresh settings folder: the city by day, the system's language (English here).
export XDG_DATA_HOME=$tmp/data LANG=C LC_ALL= LC_MESSAGES=
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER)
out=$tmp/out.txt

# Two full matches at full speed (a few seconds of real time).
"${nodisplay[@]}" "$game" --fixed-fps=60 --seed=3 --players=Cat,Dog --quit-after=900 \
  --trace="$tmp/t.jsonl" > "$out" 2> "$tmp/err.txt" || fail "console play failed" "$tmp/err.txt"
head -1 "$out" | grep -q '^No display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset): playing self-playing matches in the console instead; Ctrl+C stops\.$' ||
  fail "the first line does not say why there is no window" "$out"
grep -qx 'Match 1 in City by Day: Cat, Dog' "$out" || fail "no heading of the first match" "$out"
grep -qx 'Match 2 in City by Day: Cat, Dog' "$out" || fail "no second match" "$out"
grep -qE "^ +[0-9]+:[0-5][0-9]  (Cat|Dog)'s turn$" "$out" || fail "no turn lines" "$out"
grep -qE '^ +[0-9]+:[0-5][0-9]  (Cat|Dog) throws ([0-9]+° to the (left|right)|straight up) with power [0-9]+$' "$out" ||
  fail "no throw lines" "$out"
grep -qE '^ +[0-9]+:[0-5][0-9]  the [a-z ]+ (hits a building \(.+\)|flies out of the arena)$' "$out" ||
  fail "no hit lines" "$out"
grep -qE '^ +[0-9]+:[0-5][0-9]  the [a-z ]+ hits (Cat|Dog): (Cat|Dog) is out!$' "$out" || fail "no knock-out line" "$out"
grep -qE '^ +[0-9]+:[0-5][0-9]  (Cat|Dog) wins the match after [0-9]+ throws?!$' "$out" || fail "no winner line" "$out"
tail -1 "$out" | grep -qE '^Stopped after [0-9]+ matches\.$' || fail "no closing line" "$out"

# Every event the console tells has its line, and nothing else is told: the counts agree with
# the trace (a knock-out line tells its hit as well).
count() { grep -c "\"event\":\"$1\"" "$tmp/t.jsonl" || true; }
lines() { grep -cE "$1" "$out" || true; }
wins=$(count win); throws=$(count throw); deaths=$(count death)
turns=$(( $(count turn) - wins ))  # the winner's last turn is told by the win line
[ "$(lines "'s turn$")" -eq "$turns" ] || fail "$turns turns, but $(lines "'s turn$") turn lines" "$out"
[ "$(lines ' throws .* with power ')" -eq "$throws" ] || fail "$throws throws, but other throw lines" "$out"
[ "$(lines ' is out!$')" -eq "$deaths" ] || fail "$deaths knock-outs, but other knock-out lines" "$out"
[ "$(lines ' wins the match ')" -eq "$wins" ] || fail "$wins wins, but other winner lines" "$out"
hits=$(grep '"event":"hit"' "$tmp/t.jsonl" | grep -vc '"what":"player"' || true)
[ "$(lines '  the [a-z ]+ (hits a building|flies out|knocks|hits the )')" -eq "$hits" ] ||
  fail "$hits hits elsewhere than on animals, but other hit lines" "$out"
[ "$(count scene)" -eq "$(lines '^Match [0-9]+ in ')" ] || fail "matches and headings differ" "$out"

# Without --fixed-fps the game keeps to the real clock: 1.5 s of play take at least that long.
start=$(date +%s.%N)
"${nodisplay[@]}" "$game" --seed=3 --quit-after=1.5 > "$tmp/paced.txt" 2>&1 || fail "paced run failed" "$tmp/paced.txt"
awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { exit !(b - a >= 1.4) }' || fail "1.5 s of play ran faster than the clock"

# Interrupted (Ctrl+C), it stops cleanly and says how far it got.
# A background job of a script ignores SIGINT unless told otherwise.
"${nodisplay[@]}" --default-signal=INT "$game" --fixed-fps=60 --seed=3 > "$tmp/int.txt" 2>&1 &
pid=$!
for _ in $(seq 100); do grep -q '^Match 1 ' "$tmp/int.txt" && break; sleep 0.1; done  # playing by now
sleep 0.5
kill -INT "$pid"
wait "$pid" || fail "an interrupted run did not end cleanly" "$tmp/int.txt"
tail -1 "$tmp/int.txt" | grep -qE '^Stopped after [0-9]+ match(es)?\.$' || fail "no closing line after Ctrl+C" "$tmp/int.txt"

# The display's own ways are left alone.
"${nodisplay[@]}" "$game" --headless --quit-after=1 > "$tmp/headless.txt"
! grep -q 'No display' "$tmp/headless.txt" || fail "--headless was taken over" "$tmp/headless.txt"
"${nodisplay[@]}" "$game" --help > "$tmp/help.txt"
grep -q '^Usage: ' "$tmp/help.txt" && ! grep -q 'No display' "$tmp/help.txt" || fail "--help was taken over" "$tmp/help.txt"
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen "$game" --quit-after=1 > "$tmp/driver.txt" 2>&1 ||
  fail "a chosen video driver failed" "$tmp/driver.txt"
! grep -q 'No display' "$tmp/driver.txt" || fail "a chosen video driver was overruled" "$tmp/driver.txt"
echo ok
