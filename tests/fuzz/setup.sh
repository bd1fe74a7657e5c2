#!/usr/bin/env bash
# Installs what the fuzz build needs beyond tools/setup.sh: clang 14 with its sanitizer and
# libFuzzer runtimes (Debian packages). Prints nothing when everything is in place.
set -euo pipefail
PACKAGES=(clang-14 libclang-rt-14-dev libfuzzer-14-dev)
missing=()
for pkg in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null | grep -q '^installed$' || missing+=("$pkg")
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
