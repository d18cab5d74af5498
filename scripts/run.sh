#!/usr/bin/env bash
# Installs what is missing, builds the program alone (no tests, no
# benchmarks) and opens its window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh program
cmake -S . -B build/program -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DKOERS_BENCH=OFF >/dev/null
cmake --build build/program -j"$(nproc)" --target koersdraaier
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display (DISPLAY and WAYLAND_DISPLAY are not set); the program needs a desktop" >&2
  exit 1
fi
exec build/program/window/koersdraaier
