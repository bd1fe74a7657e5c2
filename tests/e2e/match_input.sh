#!/usr/bin/env bash
# A match played by input files: a turn aimed by keys and charged for 2 s, a turn aimed by
# dragging the arrow with the mouse, and pause, resume, restart and back to the menu.
set -euo pipefail
game=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export XDG_DATA_HOME="$tmp/data"
run() { "$game" --headless --seed=5 --scene=game --players=Cat,Dog "$@" > /dev/null 2>&1; }
field() { sed -n "s/.*\"$1\":\([-0-9.]*\).*/\1/p" | head -1; }
near() { awk -v a="$1" -v b="$2" -v d="$3" 'BEGIN { exit !((a - b) < d && (b - a) < d) }'; }

# Where the first turn's animal stands: with the same seed every run lays out the same match.
run --quit-after=5 --trace="$tmp/probe.jsonl"
turn=$(grep -m1 '"event":"turn"' "$tmp/probe.jsonl")
aim_at=$(echo "$turn" | field t | awk '{ print $1 + 1.0 }')  # aiming opens 1 s after the card
x=$(echo "$turn" | field x)
y=$(echo "$turn" | field y)
# The 1280 x 720 window shows 1200 world pixels of height around the origin (zoom 0.6); the
# arrow's pivot is the hold point, 23.58 px below the animal's origin.
px=$(awk -v x="$x" 'BEGIN { print 640 + x * 0.6 }')
py=$(awk -v y="$y" 'BEGIN { print 360 + (y + 23.58) * 0.6 }')

# 1. Keys: one second of Left (-15 degrees), then fire held for 2 s.
awk -v t="$aim_at" 'BEGIN {
  printf "%.3f key Left down\n%.3f key Left up\n", t + 0.5, t + 1.5
  printf "%.3f key Space down\n%.3f key Space up\n", t + 2.0, t + 4.0 }' > "$tmp/keys.txt"
run --quit-after=12 --input="$tmp/keys.txt" --trace="$tmp/keys.jsonl"
throw=$(grep -m1 '"event":"throw"' "$tmp/keys.jsonl") || { echo "no throw by keys"; exit 1; }
near "$(echo "$throw" | field angle)" -15 0.5 || { echo "keys: wrong angle: $throw"; exit 1; }
# 120 frames of charge and two more until the throw: 501 x (1.002^122 - 1) = 138.
near "$(echo "$throw" | field power)" 138 4 || { echo "keys: wrong power: $throw"; exit 1; }

# 2. Mouse: grab the arrow above its pivot, drag it a quarter turn to the left, tap fire.
awk -v t="$aim_at" -v x="$px" -v y="$py" 'BEGIN {
  printf "%.3f mouse %.1f %.1f down left\n", t + 0.5, x, y - 150
  printf "%.3f mouse %.1f %.1f move\n", t + 0.7, x - 150, y
  printf "%.3f mouse %.1f %.1f up left\n", t + 0.9, x - 150, y
  printf "%.3f key Space down\n%.3f key Space up\n", t + 1.2, t + 1.25 }' > "$tmp/drag.txt"
run --quit-after=10 --input="$tmp/drag.txt" --trace="$tmp/drag.jsonl"
throw=$(grep -m1 '"event":"throw"' "$tmp/drag.jsonl") || { echo "no throw by drag"; exit 1; }
near "$(echo "$throw" | field angle)" -90 0.5 || { echo "drag: wrong angle: $throw"; exit 1; }

# 3. Pause (Escape), resume (Enter on the focused Resume), pause again, restart (Down, Enter),
#    then in the new match pause and leave for the menu (Escape in the pause menu).
awk -v t="$aim_at" 'BEGIN {
  k = "key"; s = t + 0.5
  printf "%.3f %s Escape down\n%.3f %s Escape up\n", s, k, s + 0.1, k
  printf "%.3f %s Enter down\n%.3f %s Enter up\n", s + 1, k, s + 1.1, k
  printf "%.3f %s Escape down\n%.3f %s Escape up\n", s + 3, k, s + 3.1, k
  printf "%.3f %s Down down\n%.3f %s Down up\n", s + 4, k, s + 4.1, k
  printf "%.3f %s Enter down\n%.3f %s Enter up\n", s + 4.5, k, s + 4.6, k
  printf "%.3f %s Escape down\n%.3f %s Escape up\n", s + 12, k, s + 12.1, k
  printf "%.3f %s Escape down\n%.3f %s Escape up\n", s + 13, k, s + 13.1, k }' > "$tmp/menu.txt"
run --quit-after="$(awk -v t="$aim_at" 'BEGIN { print t + 15 }')" --input="$tmp/menu.txt" --trace="$tmp/menu.jsonl"
got=$(grep -o -E '"event":"(pause|resume|scene)"(,"name":"[a-z]*")?' "$tmp/menu.jsonl" | sed 's/"event"://; s/,"name"://; s/"//g' | tr '\n' ' ')
want="scenegame pause resume pause scenegame pause scenemenu "
[ "$got" = "$want" ] || { echo "menus: got '$got', want '$want'"; exit 1; }
echo ok
