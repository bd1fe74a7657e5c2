#!/usr/bin/env bash
# Installs what the web build and its browser test need and is not there yet: Debian's emscripten
# and chromium, the source-package tools with a deb-src entry for the libraries that the web build
# compiles itself, and playwright-core from npm (into build/web-deps/npm). Prints nothing when
# everything is in place. Run tools/setup.sh first for the native tools (cmake, rsvg-convert, ...).
set -euo pipefail
cd "$(dirname "$0")/../.."

PACKAGES=(emscripten chromium dpkg-dev libstb-dev nlohmann-json3-dev)
NPM_DIR=build/web-deps/npm

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive

missing=()
for pkg in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null | grep -q '^installed$' || missing+=("$pkg")
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
  $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# `apt-get source` needs source indexes: add deb-src twins of the Debian archives already listed
# (other vendors' archives often publish no sources, and a failing entry would break apt-get update).
has_sources() { apt-get indextargets --format '$(IDENTIFIER)' 2>/dev/null | grep -qx 'Sources'; }
if ! has_sources; then
  echo "Adding deb-src entries for the Debian archives"
  list=/etc/apt/sources.list.d/wimmelpottz-deb-src
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] && [ "$f" != "$list.sources" ] || continue
    # One stanza per paragraph: keep those of Debian's archives, turned into source stanzas.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /URIs:[^\n]*debian/ && /Types:[^\n]*deb/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f"
  done | $SUDO tee "$list.sources" >/dev/null
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb [^#]*debian' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      $SUDO tee "$list.list" >/dev/null || true
  fi
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
fi

# playwright-core drives the system's chromium; it never downloads a browser of its own.
if [ ! -f "$NPM_DIR/node_modules/playwright-core/package.json" ]; then
  echo "Installing playwright-core (npm)"
  mkdir -p "$NPM_DIR"
  cp tests/web/package.json "$NPM_DIR/package.json"
  [ -f tests/web/package-lock.json ] && cp tests/web/package-lock.json "$NPM_DIR/package-lock.json"
  (cd "$NPM_DIR" && npm install --silent --no-audit --no-fund >/dev/null)
fi
