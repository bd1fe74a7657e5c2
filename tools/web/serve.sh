#!/usr/bin/env bash
# Serves the web build (build/web/) on this machine: http://localhost:PORT/ (default 8080).
# Usage: tools/web/serve.sh [PORT]
set -euo pipefail
cd "$(dirname "$0")/../.."
[ -f build/web/wimmelpottz.js ] || { echo "No web build yet: run tools/web/build.sh" >&2; exit 1; }
exec node tests/web/static_server.js build/web "${1:-8080}"
