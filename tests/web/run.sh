#!/usr/bin/env bash
# The browser test, as the test suite runs it: only when asked for (WIMMEL_WEB=1), or when a web
# build already exists (build/web/wimmelpottz.js), so that the native suite stays fast on machines
# that never built for the web. It brings the web build up to date first (tools/web/build.sh:
# set-up, the web libraries once, then the game), then drives it in Chromium. WIMMEL_WEB=0 skips
# it always. Exit code 77 means skipped.
set -euo pipefail
cd "$(dirname "$0")/../.."
case "${WIMMEL_WEB:-}" in
  0 | off | no)
    echo "web test skipped (WIMMEL_WEB=$WIMMEL_WEB)"
    exit 77 ;;
  1 | on | yes) ;;
  *)
    if [ ! -f build/web/wimmelpottz.js ]; then
      echo "web test skipped: no web build in build/web/ (WIMMEL_WEB=1 builds and tests it)"
      exit 77
    fi ;;
esac
# One build or test of build/web at a time: the suite may run this while someone builds by hand,
# and a relink under a running test would hand it half-written files.
mkdir -p build
exec 9>build/.web.lock
flock 9
export WIMMEL_WEB_LOCK_HELD=1
if ! tools/web/build.sh; then
  echo "error: the web build failed (above); WIMMEL_WEB=0 skips the browser test" >&2
  exit 1
fi
exec node --test tests/web/browser_test.js
