#!/usr/bin/env bash
# Installs what is missing, then checks the formatting, builds the program
# alone, fuzzes the core for a bounded time, and builds and runs every test
# in three builds: release, AddressSanitizer with UndefinedBehaviorSanitizer,
# and clang; builds the Windows program and runs its tests under Wine; and,
# beside all of these, builds the Debian source package as a distribution does
# (scripts/distro.sh). Each build treats warnings as errors and requires every
# desktop test, so that a missing tool fails the run instead of skipping a test.
# Prints how long each stage took. JOBS sets the parallel jobs (all cores by
# default), FUZZ_SECONDS the fuzzing time (20 s by default).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
stage=""
started=$SECONDS
times=()
begin() {
  stage=$1
  stage_started=$SECONDS
  echo "== $stage"
}
finish() {
  local took=$((SECONDS - stage_started))
  echo "== $stage: ${took} s"
  times+=("$(printf '  %-40s %5d s' "$stage" "$took")")
  stage=""
}
declare -A side_pid=() side_started=() side_log=()
on_exit() {
  [ -z "$stage" ] || echo "== FAILED in stage \"$stage\" after $((SECONDS - stage_started)) s"
  # A stage still running beside a failed one is ended with it.
  local pid
  for pid in "${side_pid[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap on_exit EXIT

# A stage that runs beside the others, its output kept in build/logs until it
# is waited for: the distribution stage spends most of its time in chroots of
# its own, on files of its own. Its time is its own, from its start to its end.
side_stage() {  # name, log, command...
  local name=$1 log=build/logs/$2.log
  shift 2
  mkdir -p build/logs
  echo "== $name: started beside the other stages (output in $log)"
  side_started[$name]=$SECONDS
  (
    status=0
    "$@" || status=$?
    echo "$SECONDS" >"$log.end"
    exit "$status"
  ) >"$log" 2>&1 &
  side_pid[$name]=$!
  side_log[$name]=$log
}
wait_side_stage() {  # name
  local name=$1 status=0 log=${side_log[$1]}
  stage=$name
  stage_started=${side_started[$name]}
  wait "${side_pid[$name]}" || status=$?
  unset "side_pid[$name]"
  cat "$log"
  [ "$status" -eq 0 ] || exit "$status"
  local took=$(($(cat "$log.end") - stage_started))
  echo "== $stage: ${took} s (waited for until $((SECONDS - started)) s into the run)"
  times+=("$(printf '  %-40s %5d s' "$stage" "$took")")
  stage=""
}

begin "installing packages"
scripts/install-deps.sh
finish

begin "format check"
scripts/format-check.sh
finish

# What a distribution does with the source package: builds it in a clean
# chroot with the tests on, checks it with lintian and piuparts, and runs its
# autopkgtests (scripts/distro.sh).
side_stage "distribution build in a clean chroot" distribution scripts/distro.sh

# The program alone builds with the compiler, CMake and Qt: the packages of
# the tests and benchmarks are made unfindable here.
begin "program alone, without test packages"
cmake -S . -B build/alone -DCMAKE_BUILD_TYPE=Release -DKOERS_WERROR=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_ICU=ON >/dev/null
cmake --build build/alone -j"$jobs"
finish

begin "fuzzing the core"
scripts/fuzz.sh "${FUZZ_SECONDS:-20}"
finish

for preset in release dev clang; do
  begin "$preset build and tests"
  cmake --preset "$preset" -DKOERS_WERROR=ON -DKOERS_REQUIRE_DESKTOP_TESTS=ON >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
  ctest --preset "$preset" -j"$jobs"
  finish
done

# The Windows program, cross-built with a static Qt (cached between runs),
# and its tests under Wine.
begin "Windows build and tests under Wine"
KOERS_WERROR=ON scripts/windows.sh --test
finish

wait_side_stage "distribution build in a clean chroot"

echo "== time per stage:"
printf '%s\n' "${times[@]}"
printf '  %-40s %5d s\n' "all" "$((SECONDS - started))"
