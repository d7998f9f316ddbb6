#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds everything twice with warnings as errors
# (the default build without precompiled headers, so that every source must include what it uses,
# and the build under the sanitizers), runs every test on its own under the sanitizers, then every
# test executable once more as one process with its tests shuffled. VAZARI_JOBS: parallel jobs
# (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=${VAZARI_JOBS:-$(nproc)}
step() { printf '\n== %s (at %d s)\n' "$*" "$SECONDS"; }
step "Formatting"
scripts/check-format.sh
for preset in default asan; do
  step "Build: $preset"
  # Configured afresh: the preset's settings alone, whatever an earlier configure left in the
  # cache (a folder made with another generator included).
  cmake --preset "$preset" --fresh >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done
step "Tests, one by one, under the sanitizers"
ctest --preset asan -j "$jobs"
step "Each test executable as one process, its tests shuffled"
ctest --preset asan-shuffled -j "$jobs"
step "Done"
