#!/usr/bin/env bash
# Installs what is missing, builds the module, lays out the demo host installation once and starts
# the module for a demo patient. Pass another patient identifier as the first argument.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target vazari velmora
demo="${VAZARI_DEMO_DIR:-$PWD/build/demo}"
exec build/default/bin/velmora --install "$demo" --start "${1:-1}"
