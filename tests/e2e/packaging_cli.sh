#!/usr/bin/env bash
# The command line for players: --version prints the version the build was made as, and --help
# gives every option that the program reads (the game's and the harness's) one line of its own;
# the README explains each of them.
set -euo pipefail
game=$1
fail() { echo "FAIL: $*"; exit 1; }

version=$(sed -n 's/^project(wimmelpottz VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || fail "no version in CMakeLists.txt"
out=$("$game" --version)
[ "$out" = "Wimmelpottz $version" ] || fail "--version printed '$out', the build is $version"

help=$("$game" --help)
grep -q '^Usage: wimmelpottz \[options\]$' <<< "$help" || fail "no usage line"
# The options the program reads are the "--name" strings in its sources.
options=$(grep -rhoE '"--[a-z][a-z0-9-]*' src | tr -d '"' | sort -u)
[ -n "$options" ] || fail "found no options in the sources"
for opt in $options; do
  n=$(grep -cE -- "^  $opt([= ]|$)" <<< "$help" || true)
  [ "$n" -eq 1 ] || { echo "$help"; fail "$opt has $n lines in --help"; }
done
# Each option line explains itself.
while read -r line; do
  [ "$(awk '{ print NF }' <<< "$line")" -ge 3 ] || fail "option line without a meaning: $line"
done < <(grep -E '^  --' <<< "$help")
# The README's table of options keeps up with the program.
for opt in $(grep -oE '^  --[a-z][a-z0-9-]*' <<< "$help"); do
  grep -qF -- "\`$opt" README.md || fail "README.md does not explain $opt"
done
echo ok
