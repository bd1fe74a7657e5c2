#!/usr/bin/env bash
# Two gamepads at once, from the intro into a match: pad 1 skips the intro and both pads move the
# focus and choose in the menus; in the match pad 0 aims with its stick while pad 1's stick comes
# to rest, pad 1 charges with A while pad 0 taps A, pad 0 pauses with Start and pad 1 resumes.
# Every pad's buttons and sticks count on their own: one pad letting go never ends another's hold.
set -euo pipefail
game=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export XDG_DATA_HOME="$tmp/data"
field() { sed -n "s/.*\"$1\":\([-0-9.]*\).*/\1/p" | head -1; }
near() { awk -v a="$1" -v b="$2" -v d="$3" 'BEGIN { exit !((a - b) < d && (b - a) < d) }'; }

# Lines "TIME gamepad BUTTON down|up PAD" (a press of a tenth of a second) and "TIME axis AXIS VALUE PAD".
cat > "$tmp/menu.txt" <<'EOF'
0.5 gamepad a down 1
0.6 gamepad a up 1
# main page: pad 1 pushes its stick down (options), pad 0 pushes up again (play), pad 0 chooses
2.0 axis lefty 1.0 1
2.1 axis lefty 0.0 1
2.4 axis lefty -1.0 0
2.5 axis lefty 0.0 0
2.8 gamepad a down 0
2.9 gamepad a up 0
# players: pad 1 takes the cat, pad 0 moves right and takes the dog
3.4 gamepad a down 1
3.5 gamepad a up 1
3.8 gamepad dpright down 0
3.9 gamepad dpright up 0
4.2 gamepad a down 0
4.3 gamepad a up 0
# down twice to Back, right to Next, chosen by pad 1
4.6 gamepad dpdown down 1
4.7 gamepad dpdown up 1
5.0 gamepad dpdown down 0
5.1 gamepad dpdown up 0
5.4 gamepad dpright down 1
5.5 gamepad dpright up 1
5.8 gamepad a down 1
5.9 gamepad a up 1
# levels: the day (focused) by pad 0, then right and down to Play, chosen by pad 1
6.6 gamepad a down 0
6.7 gamepad a up 0
7.0 gamepad dpright down 1
7.1 gamepad dpright up 1
7.4 gamepad dpdown down 0
7.5 gamepad dpdown up 0
7.8 gamepad a down 1
7.9 gamepad a up 1
EOF
run() { "$game" --headless --seed=9 --lang=en --input="$tmp/in.txt" --trace="$1" --quit-after="$2" > /dev/null 2>&1; }

cp "$tmp/menu.txt" "$tmp/in.txt"
run "$tmp/probe.jsonl" 16
t="$tmp/probe.jsonl"
pages=$(grep '"event":"menu_page"' "$t" | sed 's/.*"page":"\([a-z]*\)".*/\1/' | tr '\n' ' ')
[ "$pages" = "main players levels " ] || { echo "pages: $pages"; exit 1; }
grep -q '"event":"intro_leave"' "$t" || { echo "pad 1 did not skip the intro"; exit 1; }
grep -q '"event":"scene","name":"game"' "$t" || { echo "no match"; grep -v sound "$t" | head -40; exit 1; }
animals=$(grep '"event":"sound"' "$t" | sed 's/.*"name":"\([A-Za-z]*\)".*/\1/' | grep -E '^(Cat|Dog|Monkey)$' | tr '\n' ' ')
[ "$animals" = "Cat Dog " ] || { echo "animals chosen: $animals"; exit 1; }
turn=$(grep -m1 '"event":"turn"' "$t") || { echo "no turn"; exit 1; }
aim_at=$(echo "$turn" | field t | awk '{ print $1 + 1.3 }')  # aiming opens 1 s after the card

# The match: 2 s of pad 0's stick left with pad 1's stick coming to rest halfway (-30 degrees,
# not -15), 2 s of pad 1's A with pad 0 tapping A halfway (the power of a 2 s charge, as by
# keys), then pause by pad 0's Start on the next turn and resume by pad 1's A.
awk -v t="$aim_at" 'BEGIN {
  printf "%.3f axis leftx -1.0 0\n%.3f axis leftx 0.0 1\n%.3f axis leftx 0.0 0\n", t, t + 1.0, t + 2.0
  f = t + 2.5
  printf "%.3f gamepad a down 1\n%.3f gamepad a down 0\n%.3f gamepad a up 0\n%.3f gamepad a up 1\n", f, f + 0.8, f + 1.0, f + 2.0
}' > "$tmp/match.txt"
cat "$tmp/menu.txt" "$tmp/match.txt" > "$tmp/in.txt"
run "$tmp/throw.jsonl" "$(awk -v t="$aim_at" 'BEGIN { print t + 20 }')"
t="$tmp/throw.jsonl"
throw=$(grep -m1 '"event":"throw"' "$t") || { echo "no throw by pads"; exit 1; }
near "$(echo "$throw" | field angle)" -30 0.6 || { echo "pads: wrong angle: $throw"; exit 1; }
near "$(echo "$throw" | field power)" 138 4 || { echo "pads: wrong power: $throw"; exit 1; }
next=$(grep '"event":"turn"' "$t" | sed -n 2p) || true
[ -n "$next" ] || { echo "no second turn"; grep -v sound "$t" | tail -20; exit 1; }
p=$(echo "$next" | field t | awk '{ print $1 + 1.5 }')
awk -v t="$p" 'BEGIN {
  printf "%.3f gamepad start down 0\n%.3f gamepad start up 0\n%.3f gamepad a down 1\n%.3f gamepad a up 1\n", t, t + 0.1, t + 1.0, t + 1.1
}' >> "$tmp/match.txt"
cat "$tmp/menu.txt" "$tmp/match.txt" > "$tmp/in.txt"
run "$tmp/pause.jsonl" "$(awk -v t="$p" 'BEGIN { print t + 2 }')"
got=$(grep -o -E '"event":"(pause|resume)"' "$tmp/pause.jsonl" | sed 's/"event"://; s/"//g' | tr '\n' ' ')
[ "$got" = "pause resume " ] || { echo "pause by pad 0, resume by pad 1: got '$got'"; exit 1; }
if grep -q -E '"level":"(warn|warning|error)"' "$tmp/pause.jsonl"; then
  echo "warnings:"; grep '"level"' "$tmp/pause.jsonl"; exit 1
fi
echo ok
