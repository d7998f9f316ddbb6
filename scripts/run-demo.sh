#!/usr/bin/env bash
# Installs what is missing, builds the module, the host stand-in and the installer, lays out the
# demo host installation once and starts the module for a demo patient. Pass another patient
# identifier as the first argument.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target vazari velmora setup
demo="${VAZARI_DEMO_DIR:-$PWD/build/demo}"
# The module speaks Spanish; without a language of its own the demo desktop is Mexican Spanish,
# when the machine has that locale (the module's texts, dates and numbers are right either way).
case "${LC_ALL:-${LANG:-C}}" in
  C|C.*|POSIX)
    if locale -a 2>/dev/null | grep -qix 'es_MX\.utf-\?8'; then
      export LC_ALL=es_MX.UTF-8
    fi ;;
esac
exec build/default/bin/velmora --install "$demo" --start "${1:-1}"
