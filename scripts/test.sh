#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the release build,
# the AddressSanitizer/UndefinedBehaviorSanitizer build, and a short fuzzing run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)

for preset in release dev; do
  echo "== $preset build"
  cmake --preset "$preset" -DKOERS_WERROR=ON >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
  ctest --preset "$preset" -j"$jobs"
done

echo "== fuzzing the core"
scripts/fuzz.sh "${FUZZ_SECONDS:-20}"
