#!/usr/bin/env bash
# Every page of the menu in German and in English, and the licence view: each opens (from the
# command line, or the licences by their link), shows its page in the trace, and its screenshot
# differs between the two languages. Screenshots go to $MENU_SHOTS when it is set.
set -euo pipefail
game=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
shots=${MENU_SHOTS:-$tmp}
mkdir -p "$shots"
export XDG_DATA_HOME="$tmp/data"

names=(main players levels options)
# The licences link in the corner of a 1280 x 720 window.
printf '1.0 mouse 1210 690 move\n1.1 mouse 1210 690 down left\n1.2 mouse 1210 690 up left\n' > "$tmp/link.txt"
for lang in de en; do
  for page in 0 1 2 3; do
    shot="$shots/${lang}_page_${names[$page]}.png"
    "$game" --headless --seed=2 --scene=menu --lang=$lang --menu-state=$page --players=Cat,Penguin,Cow \
      --trace="$tmp/t.jsonl" --screenshot="$shot@1.2" --quit-after=1.3 >/dev/null
    grep -q "\"event\":\"menu_page\",\"page\":\"${names[$page]}\"" "$tmp/t.jsonl" || { echo "page $page not shown"; exit 1; }
    [ -s "$shot" ] || { echo "no screenshot $shot"; exit 1; }
  done
  "$game" --headless --seed=2 --scene=menu --lang=$lang --menu-state=3 --input="$tmp/link.txt" \
    --trace="$tmp/t.jsonl" --screenshot="$shots/${lang}_licenses.png@1.8" --quit-after=1.9 >/dev/null
  grep -q '"event":"licenses","open":true' "$tmp/t.jsonl" || { echo "the licences did not open ($lang)"; exit 1; }
done
# Every page has text of its own language (the licence view is English in both).
for name in "${names[@]}"; do
  if cmp -s "$shots/de_page_$name.png" "$shots/en_page_$name.png"; then
    echo "the $name page looks the same in German and English"; exit 1
  fi
done
echo ok
