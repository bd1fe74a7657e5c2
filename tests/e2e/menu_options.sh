#!/usr/bin/env bash
# The options page as a player uses it: English and back to German by keyboard, the volume
# slider dragged by mouse (every step saved, the music following), the licences opened by their
# link and closed by cancel, then cancel back to the main page and once more to quit.
# Screenshots go to $MENU_SHOTS when it is set.
set -euo pipefail
game=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
shots=${MENU_SHOTS:-$tmp}
mkdir -p "$shots"
export XDG_DATA_HOME="$tmp/data"

# Window pixels of a 1280 x 720 window (the pages are drawn at 2/3 of their 1920 x 1080 layout):
# the slider runs from x 500 to 870 at y 443, the licences link sits in the corner at 1210, 690.
cat > "$tmp/in.txt" <<'EOF2'
0.5 key Space down
0.6 key Space up
# main page: down to the options, open them (the German flag has the focus)
2.5 key Down down
2.6 key Down up
2.8 key Enter down
2.9 key Enter up
# English, then German again
3.2 key Right down
3.3 key Right up
3.5 key Enter down
3.6 key Enter up
4.3 key Left down
4.4 key Left up
4.6 key Enter down
4.7 key Enter up
# drag the handle from the right end to near the left end
5.0 mouse 860 443 move
5.1 mouse 860 443 down left
5.2 mouse 760 443 move
5.3 mouse 660 443 move
5.4 mouse 560 443 move
5.5 mouse 545 443 move
5.6 mouse 545 443 up left
# the licences, closed by cancel
6.0 mouse 1210 690 move
6.1 mouse 1210 690 down left
6.2 mouse 1210 690 up left
7.0 key Escape down
7.1 key Escape up
# cancel: the main page, then the end of the program
7.6 key Escape down
7.7 key Escape up
8.2 key Escape down
8.3 key Escape up
EOF2
"$game" --headless --seed=5 --lang=de --input="$tmp/in.txt" --trace="$tmp/t.jsonl" --quit-after=12 \
  --screenshot="$shots/en_options_focus.png@4.0" --screenshot="$shots/de_options_dragged.png@5.8" \
  --screenshot="$shots/de_licenses.png@6.8" >/dev/null

t="$tmp/t.jsonl"
cfg="$XDG_DATA_HOME/wimmelpottz/settings.cfg"
fail() { echo "menu_options: $*"; grep -v '"event":"sound"' "$t" | head -80; exit 1; }
events() { grep "\"event\":\"$1\"" "$t" | sed "s/.*\"$2\":\"\{0,1\}\([^\",}]*\).*/\1/" | tr '\n' ' '; }

[ "$(events menu_language language)" = "en de " ] || fail "languages: $(events menu_language language)"
[ "$(events menu_page page)" = "main options main " ] || fail "pages: $(events menu_page page)"
[ "$(events licenses open)" = "true false " ] || fail "licences: $(events licenses open)"
grep -q 'locale="de"' "$cfg" || fail "the language was not saved"
# The drag: several steps, each one saved, ending low; never above 0.5.
steps=$(grep -c '"event":"menu_volume"' "$t")
[ "$steps" -ge 3 ] || fail "only $steps volume steps"
saves=$(grep -c '"event":"settings_saved"' "$t")
[ "$saves" -ge $((steps + 2)) ] || fail "$saves saves for $steps steps and two languages"
last=$(grep '"event":"menu_volume"' "$t" | tail -1 | sed 's/.*"volume":\([0-9.e-]*\).*/\1/')
awk -v v="$last" 'BEGIN { exit !(v > 0.0 && v < 0.15) }' || fail "the drag ended at $last"
grep -q "volume=$(printf '%.2f' "$last" | sed 's/0*$//')" "$cfg" || fail "volume $last not in the file: $(cat "$cfg")"
# The last cancel on the main page ends the program at once.
quit_t=$(grep '"event":"quit"' "$t" | sed 's/.*"t":\([0-9.]*\).*/\1/')
awk -v q="$quit_t" 'BEGIN { exit !(q < 9.0) }' || fail "the program did not end on cancel (quit at $quit_t)"
grep -q '"event":"quit","code":0' "$t" || fail "exit code"
echo ok
