#!/usr/bin/env bash
# Builds the libFuzzer target of the core with clang and runs it for a bounded
# time: scripts/fuzz.sh [seconds] (60 by default).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)"
corpus=$(mktemp -d)
log=$(mktemp)
trap 'rm -rf "$corpus" "$log"' EXIT
# Seed with the initial texts and a few awkward ones.
printf '\x0b1' >"$corpus/euro-one"
printf '\x09.787564' >"$corpus/pound"
printf '\x31 -12 3.4.5' >"$corpus/blanks"
printf '\x2a%0400d' 9 >"$corpus/long"
status=0
./build/fuzz/tests/fuzz/fuzz_core -max_total_time="$seconds" -max_len=512 -print_final_stats=1 \
  -artifact_prefix="$PWD/build/fuzz/" "$corpus" >"$log" 2>&1 || status=$?
grep -E '^(Done|stat::number_of_executed_units|==|SUMMARY|INFO: Seed|artifact_prefix|Test unit)' "$log" || true
exit "$status"
