#!/usr/bin/env bash
# Installs what the build, the game and the tests need and is not there yet. Prints nothing when
# everything is in place. Debian packages through apt-get (with sudo when not root); npm packages
# into build/npm.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libbox2d-dev libopenal-dev libstb-dev nlohmann-json3-dev
  libfreetype-dev libfontconfig-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  librsvg2-bin
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth sox desktop-file-utils
  # The instruments our music was played with: the licence screen lists them from its copyright file.
  fluid-soundfont-gm
)
# Node.js may come from elsewhere than Debian (with its own npm): only ask for it when absent.
command -v npm >/dev/null 2>&1 || PACKAGES+=(nodejs npm)

missing=()
while read -r pkg status; do
  [ "$status" = "installed" ] || missing+=("$pkg")
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)
# Packages that dpkg-query does not know at all are missing too.
for pkg in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null | grep -q '^installed$' || {
    [[ " ${missing[*]-} " == *" $pkg "* ]] || missing+=("$pkg")
  }
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
  $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The interface font comes from npm (it is not committed).
FONT=assets/fonts/Bangers-Regular.ttf
if [ ! -f "$FONT" ]; then
  echo "Installing the Bangers font (npm)"
  mkdir -p build/npm assets/fonts
  (cd build/npm && { [ -f package.json ] || echo '{"name":"wimmelpottz-assets","private":true}' > package.json; } &&
    npm install --silent --no-audit --no-fund @expo-google-fonts/bangers >/dev/null)
  src=$(find build/npm/node_modules/@expo-google-fonts/bangers -name 'Bangers_400Regular.ttf' | head -1)
  if [ -n "$src" ]; then cp "$src" "$FONT"; else echo "warning: Bangers font not found in the npm package" >&2; fi
fi
