#!/usr/bin/env bash
# Self-playing matches on every level with two to five animals: each ends with a winner (or,
# when the last animals fall together, without one), and nothing logs an error.
# The self-playing aim always throws toward the middle with a 3 to 5 s charge, so some layouts
# (a far opponent behind a tall neighbour) never end (about half of all seeds); these twenty
# seeds give layouts that do, some only after half an hour of game time.
# MATCH_SEEDS=N runs N more seeds after the fixed cases and reports how many ended.
set -euo pipefail
game=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cases=(
  "CityDay Cat,Dog 11"
  "CityNight Cat,Dog 15"
  "TropicIsland Owl,Cow,Sheep 16"
  "CityNight Owl,Cow,Sheep 24"
  "CityDay Tiger,Hippo,Zebra,Moose 17"
  "TropicIsland Penguin,Dino,Elephant,Monkey,IceBear 22"
  "CityNight Penguin,Dino,Elephant,Monkey,IceBear 30"
  "CityDay Cat,Dog 100"
  "TropicIsland Tiger,Hippo,Zebra,Moose 102"
  "CityDay Tiger,Hippo,Zebra,Moose 106"
  "TropicIsland Cat,Dog 108"
  "CityNight Owl,Cow,Sheep 113"
  "CityDay Penguin,Dino,Elephant,Monkey,IceBear 115"
  "CityNight Cat,Dog 116"
  "TropicIsland Owl,Cow,Sheep 129"
  "TropicIsland Penguin,Dino,Elephant,Monkey,IceBear 135"
  "CityDay Penguin,Dino,Elephant,Monkey,IceBear 139"
  "CityNight Cat,Dog 140"
  "TropicIsland Owl,Cow,Sheep 141"
  "CityDay Tiger,Hippo,Zebra,Moose 142"
)
levels=(CityDay CityNight TropicIsland)
lineups=("Cat,Dog" "Owl,Cow,Sheep" "Tiger,Hippo,Zebra,Moose" "Penguin,Dino,Elephant,Monkey,IceBear")
for ((i = 0; i < ${MATCH_SEEDS:-0}; i++)); do cases+=("${levels[$((i % 3))]} ${lineups[$((i % 4))]} $((100 + i)) extra"); done

failed=0 extra_ended=0 extra_runs=0
for ((i = 0; i < ${#cases[@]}; i++)); do
  read -r level players seed extra <<< "${cases[$i]}"
  mkdir -p "$tmp/$i/wimmelpottz"
  printf '[game]\n\nlevel="%s"\n' "$level" > "$tmp/$i/wimmelpottz/settings.cfg"
  XDG_DATA_HOME="$tmp/$i" "$game" --headless --seed="$seed" --scene=game --autoplay --matches=1 \
    --players="$players" --quit-after="${MATCH_SECONDS:-3600}" --trace="$tmp/$i.jsonl" > /dev/null 2> "$tmp/$i.err"
  if grep -q '"level":"error"' "$tmp/$i.jsonl"; then
    echo "match $i ($level, $players) logged an error:"; grep '"level":"error"' "$tmp/$i.jsonl"; failed=1
  fi
  end=$(grep -m1 -E '"event":"(win|draw)"' "$tmp/$i.jsonl" || true)
  if [ -n "${extra:-}" ]; then
    extra_runs=$((extra_runs + 1)); [ -n "$end" ] && extra_ended=$((extra_ended + 1))
    echo "extra seed $seed: $level, $players: ${end:-no end}"
  elif [ -z "$end" ]; then
    echo "match $i ($level, $players, seed $seed) did not end"; failed=1
  else
    echo "match $i: $level, $players: $end"
  fi
done
[ "$extra_runs" -gt 0 ] && echo "extra seeds: $extra_ended of $extra_runs ended"
exit $failed
