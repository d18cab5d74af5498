#!/usr/bin/env bash
# Builds the release configuration with the benchmarks turned on and prints
# the figures of the core and of the window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release -DKOERS_BENCH=ON >/dev/null
cmake --build --preset release -j"$(nproc)"
./build/release/bench/core_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
bash bench/window_bench.sh
