#!/usr/bin/env bash
# The test command. Installs what is missing (scripts/install-deps.sh: with
# apt-get, through sudo when not run as root), then runs its stages, or only
# the STAGEs named (the package step always runs first):
#   format      the C++ sources against .clang-format (clang-format 22)
#   fuzz        the core under libFuzzer for a bounded time (scripts/fuzz.sh)
#   ci-release  the release build and every test (the desktop suites and the
#               packaging test among them)
#   ci-dev      the AddressSanitizer and UndefinedBehaviorSanitizer build and
#               every test that runs the program's code
#   ci-clang    the clang build and the core's and the window's tests
#   windows     the Windows program, cross-built in a trixie chroot with a
#               static Qt, and its tests under Wine (scripts/windows.sh)
#   bookworm, trixie, forky
#               what a distribution does with the source package on that
#               release, in chroots of it (scripts/distro.sh); they run
#               beside the other stages
# The three ci-* stages are CMake's workflow presets of those names: warnings
# as errors, every desktop test required, so that a missing tool fails the
# run instead of skipping a test.
#
# As a normal user only apt-get runs as root (through sudo); the chroots run
# in user namespaces, with the user's subordinate ids, and every cache is the
# user's own, in ${XDG_CACHE_HOME:-~/.cache}/koersdraaier.
#
# Prints how long each stage took. A stage beside the others that fails ends
# the run at once, with its log. JOBS sets the parallel jobs (all cores by
# default), FUZZ_SECONDS the fuzzing time (20 s by default).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib.sh
. scripts/lib.sh
# shellcheck source=scripts/archive.sh
. scripts/archive.sh
stages=(format fuzz ci-release ci-dev ci-clang windows "${koers_releases[@]}")
usage() {
  echo "usage: $0 [STAGE...]    (--list: the stages; --help: what each does)"
}
chosen=()
for argument; do
  case $argument in
    -h | --help)
      sed -n '2,/^set -euo/p' "$0" | sed -e '$d' -e 's/^# \{0,1\}//'
      echo "It installs those of the $(bash scripts/install-deps.sh --print all | wc -l) packages that" \
        "scripts/install-deps.sh --print all lists that are missing (on a fresh Debian 12, about 870" \
        "packages with what they depend on, 2.4 GB)."
      usage
      exit 0
      ;;
    --list)
      printf '%s\n' "${stages[@]}"
      exit 0
      ;;
    *)
      printf '%s\n' "${stages[@]}" | grep -qxF -- "$argument" || {
        echo "$0: no stage \"$argument\" (the stages: ${stages[*]})" >&2
        usage >&2
        exit 2
      }
      chosen+=("$argument")
      ;;
  esac
done
[ ${#chosen[@]} -gt 0 ] || chosen=("${stages[@]}")
chosen() {  # stage: whether it is to run
  printf '%s\n' "${chosen[@]}" | grep -qxF -- "$1"
}
# What a normal user's chroots need, said before anything is installed.
if [ "$(id -u)" -ne 0 ]; then
  for name in windows "${koers_releases[@]}"; do
    if chosen "$name"; then
      need_user_namespaces test
      break
    fi
  done
fi

jobs=${JOBS:-$(nproc)}
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs CTEST_PARALLEL_LEVEL=$jobs
stage=""
timer_start all
times=()
begin() {
  stage=$1
  timer_start "$stage"
  echo "== $stage"
}
finish() {
  local took
  took=$(timer_seconds "$stage")
  echo "== $stage: ${took} s"
  times+=("$(printf '  %-12s %5d s' "$stage" "$took")")
  stage=""
}

# Every stage runs in a process group of its own, so that a failure ends it
# with everything it started.
main=$$
running=""
declare -A side_pid=() side_log=()
on_exit() {
  [ -z "$stage" ] || echo "== FAILED in stage \"$stage\" after $(timer_seconds "$stage") s"
  local pid groups=("${side_pid[@]}") killer
  [ -z "$running" ] || groups+=("$running")
  [ ${#groups[@]} -gt 0 ] || return 0
  for pid in "${groups[@]}"; do kill -- -"$pid" 2>/dev/null || true; done
  # What does not end when asked (the first process of a pid namespace,
  # a chroot's unshare) is ended outright: at once when the stage's first
  # process has ended, at the latest after 5 s.
  # shellcheck disable=SC2016
  setsid bash -c 'sleep 5; for pid; do kill -KILL -- -"$pid"; done 2>/dev/null' bash "${groups[@]}" &
  killer=$!
  for pid in "${groups[@]}"; do wait "$pid" 2>/dev/null || true; done
  for pid in "${groups[@]}"; do kill -KILL -- -"$pid" 2>/dev/null || true; done
  kill -- -"$killer" 2>/dev/null || true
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
  [ "$status" -eq 0 ] || echo "== $stage: ended with status $status"
  return "$status"
}

# A stage that runs beside the others, its output kept in build/logs: the
# distribution stages spend most of their time in chroots of their own, on
# files of their own. Its time is its own, from its start to its end. When it
# fails it tells the run, which stops at once.
side_stage() {  # name, command...
  local name=$1 log=build/logs/$1.log
  shift
  mkdir -p build/logs
  rm -f "$log.end"
  echo "== $name: started beside the other stages (output in $log)"
  timer_start "$name"
  # shellcheck disable=SC2016
  setsid bash -c '
    log=$1 main=$2
    shift 2
    status=0
    "$@" >"$log" 2>&1 || status=$?
    echo "$EPOCHSECONDS $status" >"$log.end"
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
    [ -z "$stage" ] || echo "== stopped in stage \"$stage\" after $(timer_seconds "$stage") s"
    stage=""
    echo "== FAILED beside the other stages: \"$name\" after $((end - ${koers_timers[$name]})) s; its log (${side_log[$name]}):"
    cat "${side_log[$name]}"
    exit 1
  done
}
trap side_failed USR1
wait_side_stage() {  # name
  local name=$1 status=0 log=${side_log[$1]} end
  stage=$name
  wait "${side_pid[$name]}" || status=$?
  side_failed
  unset "side_pid[$name]"
  cat "$log"
  read -r end status <"$log.end"
  [ "$status" -eq 0 ] || exit "$status"
  local took=$((end - ${koers_timers[$name]}))
  echo "== $stage: ${took} s (waited for until $(timer_seconds all) s into the run)"
  times+=("$(printf '  %-12s %5d s' "$stage" "$took")")
  stage=""
}

begin "installing packages"
run scripts/install-deps.sh
finish
echo "== this machine: $(toolchain_line)"

if chosen format; then
  begin format
  run scripts/format-check.sh
  finish
fi

# What a distribution does with the source package, on each release: on
# bookworm it builds it in a clean chroot with the tests on, and with the
# nocheck profile (the program alone: the compiler, CMake and Qt), checks it
# with lintian and piuparts, and runs its autopkgtests; on trixie and forky
# it runs the whole suite in a chroot of the release, builds the package
# with the tests on and checks it with that release's lintian.
# Each release compiles twice beside the stages here (two package builds on
# bookworm, the package and the suite on the others), while the stages here
# compile with every core: together they would run some hundred compilers,
# and the machine's memory has been seen to run out (the kernel ending one).
# Each of the releases' builds takes a third of the cores, where a stage
# here is to run.
side_jobs=$jobs
for name in fuzz ci-release ci-dev ci-clang windows; do
  chosen "$name" && side_jobs=$((jobs / 3 > 2 ? jobs / 3 : 2))
done
for release in "${koers_releases[@]}"; do
  chosen "$release" || continue
  side_stage "$release" env KOERS_BUILD_JOBS="$side_jobs" scripts/distro.sh "$release"
done

if chosen fuzz; then
  begin fuzz
  run scripts/fuzz.sh "${FUZZ_SECONDS:-20}"
  finish
fi

for preset in ci-release ci-dev ci-clang; do
  chosen "$preset" || continue
  begin "$preset"
  run cmake --workflow --preset "$preset"
  finish
done

# The Windows program, cross-built with a static Qt (cached between runs),
# and its tests under Wine.
if chosen windows; then
  begin windows
  run env KOERS_WERROR=ON KOERS_STAGE_STARTED="${koers_timers[windows]}" scripts/windows.sh --test
  finish
fi

for release in "${koers_releases[@]}"; do
  [ -z "${side_pid[$release]:-}" ] || wait_side_stage "$release"
done

echo "== time per stage:"
printf '%s\n' "${times[@]}"
printf '  %-12s %5d s\n' "all" "$(timer_seconds all)"
