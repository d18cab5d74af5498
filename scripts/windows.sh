#!/usr/bin/env bash
# Builds Koersdraaier for 64-bit Windows: build/windows/window/koersdraaier.exe,
# the portable zip and the NSIS installer; with --test it then runs the
# Windows tests under Wine, once with Wine reporting Windows 10 and once
# Windows 11. Everything runs in a Debian 13 (trixie) chroot, whatever Debian
# the machine runs: trixie's MinGW-w64 (GCC 14), its Qt 6.8 as host tools and
# its Wine 10, and a static Qt for Windows built from trixie's qt6-base
# source package with its patches.
#
# The steps, each a script: the chroot (scripts/windows-chroot.sh), the
# third-party code and Qt (scripts/windows-third-party.sh), the program and
# its packages (scripts/windows-program.sh), the tests under Wine
# (scripts/windows-wine.sh, whose prefixes are made beside Qt's build). The
# chroot, the libraries, Qt, GoogleTest and the Wine prefixes are kept in
# ${XDG_CACHE_HOME:-~/.cache}/koersdraaier/windows/. As a normal user the
# chroot is made and run in user namespaces; nothing needs root.
# JOBS sets the parallel jobs (all cores by default).
set -euo pipefail
usage() {
  echo "usage: $0 [--test]    (--help: what it does)"
}
case ${1:-} in
  "" | --test) ;;
  -h | --help)
    sed -n '2,/^set -euo/p' "$0" | sed -e '$d' -e 's/^# \{0,1\}//'
    usage
    exit 0
    ;;
  *)
    usage >&2
    exit 2
    ;;
esac
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib.sh
. scripts/lib.sh
program_name=windows
[ "$(id -u)" -eq 0 ] || need_user_namespaces windows
source_dir=$PWD
jobs=${JOBS:-$(nproc)}
mode=${1:-}
timer_start windows "${KOERS_STAGE_STARTED:-}"

bash scripts/windows-chroot.sh
root=$(bash scripts/windows-chroot.sh --path)
mkdir -p "$koers_cache/windows" build
# A step inside the chroot: the tree and the cache at the same paths as here.
inside() {  # script, argument...
  in_chroot "$root" --bind "$source_dir" "$source_dir" --bind "$koers_cache" "$koers_cache" -- \
    env KOERS_WINDOWS_CHROOT="$(basename "$root")" KOERS_STAGE_STARTED="${koers_timers[windows]}" \
    XDG_CACHE_HOME="${XDG_CACHE_HOME:-$HOME/.cache}" JOBS="$jobs" KOERS_WERROR="${KOERS_WERROR:-OFF}" \
    SOURCE_DATE_EPOCH="$(git log -1 --format=%ct)" \
    bash "$source_dir/scripts/$1" "${@:2}" || {
    local status=$?
    echo "windows: $* failed with status $status" >&2
    return "$status"
  }
}

# The Wine prefixes beside the builds, which keep the processors busy while
# wineboot mostly waits.
wine_job=""
if [ "$mode" == --test ]; then
  inside windows-wine.sh prefixes &
  wine_job=$!
fi
inside windows-third-party.sh
inside windows-program.sh
[ "$mode" == --test ] || exit 0
wait "$wine_job"
inside windows-wine.sh test
