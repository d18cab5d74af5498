#!/usr/bin/env bash
# Builds the release configuration and prints the benchmark figures.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"
./build/release/bench/core_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
if [ -x bench/window_bench.sh ]; then bench/window_bench.sh; fi
