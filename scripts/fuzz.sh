#!/usr/bin/env bash
# Builds the libFuzzer target of the core with clang and runs it for a bounded
# time: scripts/fuzz.sh [seconds] (60 by default).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)"
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
# Seed with the initial texts and a few awkward ones.
printf '\x0b1' >"$corpus/euro-one"
printf '\x09.787564' >"$corpus/pound"
printf '\x31 -12 3.4.5' >"$corpus/blanks"
printf '\x2a%0400d' 9 >"$corpus/long"
./build/fuzz/tests/fuzz/fuzz_core -max_total_time="$seconds" -max_len=512 -print_final_stats=1 "$corpus" 2>&1 |
  grep -E '^(Done|stat::number_of_executed_units|==|SUMMARY|INFO: Seed)' || true
# libFuzzer exits non-zero on a finding; pipefail passes that on through grep
# only in part, so check the status of the fuzzer itself.
exit "${PIPESTATUS[0]}"
