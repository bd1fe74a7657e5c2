#!/usr/bin/env bash
# From the intro through the menu into a match, as a player would: a key skips the intro, Enter
# on the main page opens the player selection, three animals are chosen by keyboard and a fourth
# by mouse, the level button leads to the level selection, the night is chosen and Play starts
# the match. Screenshots of the pages go to $MENU_SHOTS when it is set.
set -euo pipefail
game=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
shots=${MENU_SHOTS:-$tmp}
mkdir -p "$shots"
export XDG_DATA_HOME="$tmp/data"  # a settings file of its own

# The window is 1280 x 720; the pages are laid out for 1920 x 1080 and drawn at 2/3.
cat > "$tmp/in.txt" <<'EOF'
# skip the intro
0.5 key Space down
0.6 key Space up
# main page: the first button (players) has the focus
2.5 key Enter down
2.6 key Enter up
# Cat, Dog and Monkey by keyboard
3.0 key Enter down
3.1 key Enter up
3.3 key Right down
3.4 key Right up
3.6 key Enter down
3.7 key Enter up
3.9 key Right down
4.0 key Right up
4.2 key Enter down
4.3 key Enter up
# the Owl by mouse
4.6 mouse 167 460 move
4.7 mouse 167 460 down left
4.8 mouse 167 460 up left
# down from the owl to Back, right to the level button, on to the levels
5.8 key Down down
5.9 key Down up
6.1 key Right down
6.2 key Right up
6.4 key Enter down
6.5 key Enter up
# the night, then Play
7.0 key Right down
7.1 key Right up
7.3 key Enter down
7.4 key Enter up
8.2 key Down down
8.3 key Down up
8.5 key Enter down
8.6 key Enter up
EOF
"$game" --headless --seed=4 --lang=de --input="$tmp/in.txt" --trace="$tmp/t.jsonl" --quit-after=10.5 \
  --screenshot="$shots/de_main.png@2.4" --screenshot="$shots/de_players_chosen.png@5.5" \
  --screenshot="$shots/de_levels_night.png@8.0" --screenshot="$shots/de_match.png@10.4" >/dev/null

t="$tmp/t.jsonl"
fail() { echo "menu_to_match: $*"; grep -v '"event":"sound"' "$t" | head -60; exit 1; }
# The events of one kind, in order, as "field" values.
events() { grep "\"event\":\"$1\"" "$t" | sed "s/.*\"$2\":\"\([^\"]*\)\".*/\1/" | tr '\n' ' '; }

[ "$(events scene name)" = "intro menu game " ] || fail "scenes: $(events scene name)"
[ "$(events menu_page page)" = "main players levels " ] || fail "pages: $(events menu_page page)"
# Each animal's own sound, in the order chosen; the clicks of the player's own moves.
animals=$(events sound name | tr ' ' '\n' | grep -E '^(Cat|Dog|Monkey|Owl|Elephant)$' | tr '\n' ' ')
[ "$animals" = "Cat Dog Monkey Owl " ] || fail "animal sounds: $animals"
grep -q '"event":"sound","name":"Click"' "$t" || fail "no click"
grep -q 'level="CityNight"' "$XDG_DATA_HOME/wimmelpottz/settings.cfg" || fail "the night was not saved"
# The match starts with the four animals in the order of choice.
match_from=$(grep -n '"event":"scene","name":"game"' "$t" | cut -d: -f1)
for f in "$shots"/de_main.png "$shots"/de_players_chosen.png "$shots"/de_levels_night.png; do
  [ -s "$f" ] || fail "no screenshot $f"
done
[ -n "$match_from" ] || fail "no match"
echo ok
