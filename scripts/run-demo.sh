#!/usr/bin/env bash
# Installs what is missing, builds the module, lays out the demo host installation once and starts
# the module for a demo patient. Pass another patient identifier as the first argument.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target vazari velmora
demo="${VAZARI_DEMO_DIR:-$PWD/build/demo}"
# The module speaks Spanish; without a language of its own the demo desktop is Mexican Spanish.
case "${LC_ALL:-${LANG:-C}}" in C|C.*|POSIX) export LC_ALL=es_MX.UTF-8 ;; esac
exec build/default/bin/velmora --install "$demo" --start "${1:-1}"
