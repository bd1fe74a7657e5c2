#!/usr/bin/env bash
# The installed game: `cmake --install` lays out the program, its data, the imported rasters,
# the licence data, the desktop entry and the icons under a prefix, and the installed program
# started from elsewhere draws exactly what the build tree's program draws. Where a private
# mount namespace can be had, the source tree is hidden during that run, so nothing can quietly
# come from it.
set -euo pipefail
game=$(readlink -f "$1")
build=$(dirname "$game")
src=$(pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" > "$tmp/install.log" || { cat "$tmp/install.log"; fail "install"; }

data=$prefix/share/wimmelpottz
for f in bin/wimmelpottz share/wimmelpottz/LICENSE share/wimmelpottz/data/unity_prefabs.json \
         share/wimmelpottz/scenes/game share/wimmelpottz/shaders/dither.frag \
         share/wimmelpottz/assets/i18n/de.po share/wimmelpottz/imported/licenses.json \
         share/applications/wimmelpottz.desktop share/icons/hicolor/scalable/apps/wimmelpottz.svg \
         share/icons/hicolor/48x48/apps/wimmelpottz.png; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
# Every imported raster and every asset of the build's import step is there, the fixtures not.
(cd "$build/imported" && find images -type f | sort) > "$tmp/built.txt"
(cd "$data/imported" && find images -type f | sort) > "$tmp/installed.txt"
diff -q "$tmp/built.txt" "$tmp/installed.txt" >/dev/null || fail "imported rasters differ from the build's"
[ -s "$tmp/installed.txt" ] || fail "no imported rasters"
[ ! -e "$data/imported/tests" ] || fail "the test fixtures' rasters were installed"
(cd "$src/assets" && find . -type f | sort) > "$tmp/assets_src.txt"
missing=$(cd "$data/assets" && while read -r f; do [ -e "$f" ] || echo "$f"; done < "$tmp/assets_src.txt")
[ -z "$missing" ] || fail "assets not installed: $missing"

# Each icon render is a PNG of its size.
for size in 16 24 32 48 64 128 256 512; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/wimmelpottz.png
  [ -f "$png" ] || fail "no ${size} px icon"
  dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }')
  [ "$dims" = "${size}x${size}" ] || fail "the ${size} px icon is $dims"
done

# The desktop entry starts the installed program by its path and names the icon.
entry=$prefix/share/applications/wimmelpottz.desktop
grep -qx "Exec=$prefix/bin/wimmelpottz" "$entry" || fail "Exec does not name the installed program: $(grep Exec "$entry")"
grep -qx "Icon=wimmelpottz" "$entry" || fail "no Icon=wimmelpottz"
grep -qx "Type=Application" "$entry" || fail "no Type=Application"
grep -q "^Categories=.*Game;" "$entry" || fail "not in the Game category"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "the desktop entry does not validate"
fi

# The installed program, started from /, finds its data under the prefix and draws the same
# frames as the build tree's program.
args=(--headless --seed=3 --scene=game --autoplay --quit-after=2.1)
(cd "$tmp" && "$game" "${args[@]}" --screenshot="$tmp/built.png@2" > /dev/null)
run_installed=(env -C / "$prefix/bin/wimmelpottz" "${args[@]}" --screenshot="$tmp/installed.png@2"
               --trace="$tmp/installed.jsonl")
mkdir -p "$tmp/probe"
if [ "$(id -u)" -eq 0 ] &&
   unshare -m --propagation private sh -c 'mount -t tmpfs none "$0"' "$tmp/probe" 2>/dev/null; then
  # The source tree (and the build inside it) are out of sight for this run.
  unshare -m --propagation private sh -c 'mount -t tmpfs none "$0" && exec "$@"' "$src" \
    "${run_installed[@]}" > "$tmp/installed.out" 2>&1 || { cat "$tmp/installed.out"; fail "the installed game failed"; }
else
  echo "note: no private mount namespace here; the source tree stays visible"
  "${run_installed[@]}" > "$tmp/installed.out" 2>&1 || { cat "$tmp/installed.out"; fail "the installed game failed"; }
fi
if grep -q '"event":"log"' "$tmp/installed.jsonl"; then
  grep '"event":"log"' "$tmp/installed.jsonl"; fail "the installed game logged problems"
fi
grep -q '"event":"scene","name":"game"' "$tmp/installed.jsonl" || fail "the installed game opened no match"
[ -s "$tmp/installed.png" ] || fail "the installed game made no screenshot"
cmp -s "$tmp/built.png" "$tmp/installed.png" || fail "the installed game draws another picture than the build's"

# Files named on the command line are the player's: relative names start from where the game
# was started, not from its data folder.
mkdir -p "$tmp/here"
(cd "$tmp/here" && "$prefix/bin/wimmelpottz" --headless --quit-after=1.1 --screenshot=shot.png@1 \
  --trace=t.jsonl > /dev/null 2>&1) || fail "the installed game failed with relative file names"
[ -s "$tmp/here/shot.png" ] && [ -s "$tmp/here/t.jsonl" ] || fail "relative file names were not taken from where the game started"

# The licence screen's data and the game's licence come from the prefix too.
cmp -s "$build/imported/licenses.json" "$data/imported/licenses.json" || fail "licence data differs"
cmp -s "$src/LICENSE" "$data/LICENSE" || fail "LICENSE differs"
echo ok
