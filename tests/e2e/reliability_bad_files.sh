#!/usr/bin/env bash
# The whole game over bad input of its own kinds: a settings file of nonsense, a settings folder
# that cannot be written, animals nobody knows, and malformed options. Each run ends as asked
# (or is refused with a message), and logs only the documented lines.
set -euo pipefail
game=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "$*"; exit 1; }
logs() { grep '"event":"log"' "$1" || true; }

# A settings file of nonsense (binary bytes, broken lines, a volume of nan) reads as defaults.
mkdir -p "$tmp/a/wimmelpottz"
{ head -c 3000 /dev/urandom; printf '\n[game\nlevel\n=x\n[game]\nvolume=nan\nlocale="xx"\nlevel="Mars"\n'; } \
  > "$tmp/a/wimmelpottz/settings.cfg"
XDG_DATA_HOME="$tmp/a" "$game" --headless --seed=1 --quit-after=20 --scene=game --autoplay \
  --players=Cat,Dog --trace="$tmp/a.jsonl" > /dev/null || fail "a run over a broken settings file failed"
grep -q '"event":"quit"' "$tmp/a.jsonl" || fail "no quit over a broken settings file"
[ -z "$(logs "$tmp/a.jsonl")" ] || fail "a broken settings file was reported: $(logs "$tmp/a.jsonl")"
grep -q '"event":"turn"' "$tmp/a.jsonl" || fail "no match on the default level"

# A data folder that is a file: nothing can be saved, the game plays on.
printf 'not a folder' > "$tmp/blocked"
XDG_DATA_HOME="$tmp/blocked" "$game" --headless --seed=2 --quit-after=8 --trace="$tmp/b.jsonl" > /dev/null \
  || fail "a run without a writable data folder failed"
[ -z "$(logs "$tmp/b.jsonl")" ] || fail "an unwritable data folder was reported: $(logs "$tmp/b.jsonl")"

# An animal nobody knows plays with every default; its figure reports the missing prefab and its
# missing sound is printed, nothing else.
mkdir -p "$tmp/c"
XDG_DATA_HOME="$tmp/c" "$game" --headless --seed=3 --quit-after=40 --scene=game --autoplay \
  --players=Unicorn,Cat --trace="$tmp/c.jsonl" > "$tmp/c.out" 2> "$tmp/c.err" || fail "a run with an unknown animal failed"
grep -q '"event":"throw","player":"Unicorn"' "$tmp/c.jsonl" || fail "the unknown animal never threw"
other=$(logs "$tmp/c.jsonl" | grep -v '"level":"error","text":"No prefab data for Unicorn"' || true)
[ -n "$(logs "$tmp/c.jsonl")" ] || fail "the unknown animal's missing prefab was not reported"
[ -z "$other" ] || fail "more than the missing prefab was reported: $other"
grep -qx 'Sound Unicorn not found' "$tmp/c.out" || fail "the missing sound was not printed"

# Malformed harness options are refused by name, before anything starts.
for opt in --seed=abc --fixed-fps=0 --quit-after=-1 --screenshot=nowhen --window=0x0; do
  if "$game" --headless "$opt" --quit-after=1 > /dev/null 2> "$tmp/err.txt"; then fail "$opt was accepted"; fi
  grep -q -- "${opt%%=*}" "$tmp/err.txt" || fail "the error for $opt does not name it: $(cat "$tmp/err.txt")"
done
echo ok
