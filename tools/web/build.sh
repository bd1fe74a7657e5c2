#!/usr/bin/env bash
# Builds the game for the browser into build/web/: index.html with its script and styles, and
# wimmelpottz.js, .wasm and .data (the game's files). Installs what is missing first and builds the
# libraries for the web once (tools/web/deps.sh). Quiet when there is nothing to do, like
# tools/build.sh. Serve the folder over HTTP to play it (tools/web/serve.sh).
# Usage: tools/web/build.sh [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/setup.sh
tools/web/setup.sh
tools/web/deps.sh
# Emscripten's compiler runs node scripts that need Debian's node modules.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
tools/build.sh web "$@"
