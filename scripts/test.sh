#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: a short fuzzing
# run of the core, the release build, and the AddressSanitizer and
# UndefinedBehaviorSanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)

echo "== fuzzing the core"
scripts/fuzz.sh "${FUZZ_SECONDS:-20}"

for preset in release dev; do
  echo "== $preset build"
  cmake --preset "$preset" -DKOERS_WERROR=ON >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
  ctest --preset "$preset" -j"$jobs"
done
