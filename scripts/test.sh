#!/usr/bin/env bash
# Installs what is missing, then checks the formatting, fuzzes the core for a
# bounded time, and builds and runs the tests in three builds (the workflow
# presets ci-release, ci-dev and ci-clang: warnings as errors, every desktop
# test required, so that a missing tool fails the run instead of skipping a
# test); builds the Windows program and runs its tests under Wine; and, beside
# all of these, builds the Debian package on every release the project is
# built on, as a distribution does (scripts/distro.sh).
#
# Each check runs where it can fail: the release build runs every test, the
# desktop suites and the packaging test among them; the AddressSanitizer and
# UndefinedBehaviorSanitizer build runs every test that runs the program's
# code (the tests that configure, build or package the project anew are of
# CMake's and the packaging's, not of the program's code); the clang build
# runs the core's and the window's tests (the desktop suites drive the same
# program as in the release build). On bookworm the package builds with the
# tests on and, with the nocheck profile, with only the compiler, CMake and
# Qt; on trixie and forky the whole suite runs in a chroot of the release.
#
# Prints how long each stage took. A stage beside the others that fails ends
# the run at once, with its log. JOBS sets the parallel jobs (all cores by
# default), FUZZ_SECONDS the fuzzing time (20 s by default).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/archive.sh
. scripts/archive.sh
jobs=${JOBS:-$(nproc)}
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs CTEST_PARALLEL_LEVEL=$jobs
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
  times+=("$(printf '  %-44s %5d s' "$stage" "$took")")
  stage=""
}

# Every stage runs in a process group of its own, so that a failure ends it
# with everything it started.
main=$$
running=""
declare -A side_pid=() side_started=() side_log=()
on_exit() {
  [ -z "$stage" ] || echo "== FAILED in stage \"$stage\" after $((SECONDS - stage_started)) s"
  local pid groups=($running "${side_pid[@]}")
  [ ${#groups[@]} -gt 0 ] || return 0
  for pid in "${groups[@]}"; do kill -- -"$pid" 2>/dev/null || true; done
  # What does not end when asked (the first process of a pid namespace,
  # a chroot's unshare) is ended outright.
  sleep 2
  for pid in "${groups[@]}"; do kill -KILL -- -"$pid" 2>/dev/null || true; done
}
trap on_exit EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
run() {  # command...
  setsid "$@" &
  running=$!
  local status=0
  wait "$running" || status=$?
  running=""
  return "$status"
}

# A stage that runs beside the others, its output kept in build/logs: the
# distribution stages spend most of their time in chroots of their own, on
# files of their own. Its time is its own, from its start to its end. When it
# fails it tells the run, which stops at once.
side_stage() {  # name, log, command...
  local name=$1 log=build/logs/$2.log
  shift 2
  mkdir -p build/logs
  rm -f "$log.end"
  echo "== $name: started beside the other stages (output in $log)"
  side_started[$name]=$(date +%s)
  setsid bash -c '
    log=$1 main=$2
    shift 2
    status=0
    "$@" >"$log" 2>&1 || status=$?
    echo "$(date +%s) $status" >"$log.end"
    [ "$status" -eq 0 ] || kill -USR1 "$main"
    exit "$status"' bash "$log" "$main" "$@" &
  side_pid[$name]=$!
  side_log[$name]=$log
}
side_failed() {
  local name end status
  for name in "${!side_pid[@]}"; do
    [ -s "${side_log[$name]}.end" ] || continue
    read -r end status <"${side_log[$name]}.end"
    [ "$status" -ne 0 ] || continue
    unset "side_pid[$name]"
    [ -z "$stage" ] || echo "== stopped in stage \"$stage\" after $((SECONDS - stage_started)) s"
    stage=""
    echo "== FAILED beside the other stages: \"$name\" after $((end - ${side_started[$name]})) s; its log (${side_log[$name]}):"
    cat "${side_log[$name]}"
    exit 1
  done
}
trap side_failed USR1
wait_side_stage() {  # name
  local name=$1 status=0 log=${side_log[$1]} end
  stage=$name
  stage_started=$SECONDS
  wait "${side_pid[$name]}" || status=$?
  side_failed
  unset "side_pid[$name]"
  cat "$log"
  read -r end status <"$log.end"
  [ "$status" -eq 0 ] || exit "$status"
  local took=$((end - ${side_started[$name]}))
  echo "== $stage: ${took} s (waited for until $((SECONDS - started)) s into the run)"
  times+=("$(printf '  %-44s %5d s' "$stage" "$took")")
  stage=""
}

begin "installing packages"
run scripts/install-deps.sh
finish
# shellcheck disable=SC1091
echo "== this machine: $(. /etc/os-release && echo "$PRETTY_NAME"), Qt $(dpkg-query -W -f='${Version}' qt6-base-dev)," \
  "$(g++ --version | head -n 1), $(clang --version | head -n 1), $(cmake --version | head -n 1)"

begin "format check"
run scripts/format-check.sh
finish

# What a distribution does with the source package, on each release: on
# bookworm it builds it in a clean chroot with the tests on, and with the
# nocheck profile (the program alone: the compiler, CMake and Qt), checks it
# with lintian and piuparts, and runs its autopkgtests; on trixie and forky
# it runs the whole suite in a chroot of the release, builds the package
# with the tests on and checks it with that release's lintian.
for release in "${koers_releases[@]}"; do
  side_stage "distribution: $release" "distribution-$release" scripts/distro.sh "$release"
done

begin "fuzzing the core"
run scripts/fuzz.sh "${FUZZ_SECONDS:-20}"
finish

for preset in ci-release ci-dev ci-clang; do
  begin "$preset: build and tests"
  run cmake --workflow --preset "$preset"
  finish
done

# The Windows program, cross-built with a static Qt (cached between runs),
# and its tests under Wine.
begin "Windows build and tests under Wine"
run env KOERS_WERROR=ON scripts/windows.sh --test
finish

for release in "${koers_releases[@]}"; do
  wait_side_stage "distribution: $release"
done

echo "== time per stage:"
printf '%s\n' "${times[@]}"
printf '  %-44s %5d s\n' "all" "$((SECONDS - started))"
