#!/usr/bin/env bash
# Builds the screenshot tool and runs it on a virtual X display: every window of the module opens
# on a fresh demo host installation, and a picture of each step lands in build/screenshots/ with
# an index page, whose path is printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default >/dev/null
jobs=$(nproc)
cmake --build --preset default -j "$(( jobs < 8 ? jobs : 8 ))" --target screenshots
out="$PWD/build/screenshots"
host="$PWD/build/default/screenshots-host"
rm -rf "$out" "$host"
# The demo's desktop: Mexican Spanish when the machine has it, as scripts/run-demo.sh does.
case "${LC_ALL:-${LANG:-C}}" in
  C|C.*|POSIX)
    if locale -a 2>/dev/null | grep -qix 'es_MX\.utf-\?8'; then
      export LC_ALL=es_MX.UTF-8
    fi ;;
esac
# Qt wants a private runtime folder; a fresh machine's root session may have none.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
status=0
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
  build/default/bin/screenshots "$out" "$host" || status=$?
echo "Index: $out/index.html"
exit "$status"
