#!/usr/bin/env bash
# Builds the libFuzzer target of the core with clang and runs it for a bounded
# time, starting from the seed corpus in tests/fuzz/corpus:
#   scripts/fuzz.sh [seconds]    (60 by default)
# New inputs that a run finds go to a scratch folder, removed afterwards; the
# repository's corpus is only read. When the run fails, the whole log is
# printed (the report, its stack, the failing input) with the command that
# replays the input, and the script exits with the fuzzer's own status.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)"

fuzzer=$PWD/build/fuzz/tests/fuzz/fuzz_core
scratch=$(mktemp -d)
log=$(mktemp)
trap 'rm -rf "$scratch" "$log"' EXIT

# Undefined behaviour is reported with its stack, like the address errors.
export UBSAN_OPTIONS=print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}

# -timeout fails an input that hangs; the outer timeout stops a fuzzer that
# would not end by itself.
status=0
timeout -k 10 $((seconds + 120)) "$fuzzer" -max_total_time="$seconds" -max_len=1024 \
  -timeout=10 -use_value_profile=1 -print_final_stats=1 -artifact_prefix="$PWD/build/fuzz/" \
  "$scratch" tests/fuzz/corpus >"$log" 2>&1 || status=$?

if [ "$status" -ne 0 ]; then
  cat "$log"
  echo "fuzz: FAILED with status $status after at most ${seconds} s"
  artifact=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)
  if [ -n "$artifact" ]; then
    echo "fuzz: the failing input is kept in $artifact; replay it with"
    echo "  $fuzzer $artifact"
  fi
  exit "$status"
fi

seeds=$(find tests/fuzz/corpus -type f | wc -l)
found=$(find "$scratch" -type f | wc -l)
runs=$(sed -n 's/^stat::number_of_executed_units: //p' "$log")
coverage=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -n 1 || true)
echo "fuzz: passed, $runs runs in ${seconds} s from $seeds seed inputs ($coverage);" \
  "$found new inputs in the scratch folder, not kept"
