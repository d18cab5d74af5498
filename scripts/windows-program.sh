#!/usr/bin/env bash
# Inside the Windows build's chroot (scripts/windows.sh runs it there, after
# scripts/windows-third-party.sh): the program and its tests built for
# Windows against the static Qt, build/windows/window/koersdraaier.exe, the
# portable zip and the NSIS installer, and a report of what they hold.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib.sh
. scripts/lib.sh
source_dir=$PWD
jobs=${JOBS:-$(nproc)}
program_name=windows
timer_start windows "${KOERS_STAGE_STARTED:-}"
triplet=x86_64-w64-mingw32
sources=/usr/src/koers-sources
# The third-party folders, and the Wine prefix the tests copy.
while IFS='=' read -r name value; do
  case $name in
    qt_prefix) qt_prefix=$value ;;
    libs_prefix) libs_prefix=$value ;;
    gtest_prefix) gtest_prefix=$value ;;
  esac
done <build/windows-third-party
wine_root=$(bash scripts/windows-wine.sh path)

# The build tools run here: a native build of them first, and of the close
# helper of the end-to-end test. The folder is the chroot's own.
host=build/windows-host
[ "$(cat $host/chroot 2>/dev/null)" == "$KOERS_WINDOWS_CHROOT" ] || rm -rf $host
mkdir -p build
cmake -S . -B $host -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DKOERS_BENCH=OFF >$host.log 2>&1 ||
  fail_with_log $host.log
echo "$KOERS_WINDOWS_CHROOT" >$host/chroot
cmake --build $host -j"$jobs" --target xpm_to_png xpm_to_cpp wm_delete_window >/dev/null
elapsed "build tools built for the chroot"

# The notice of what the exe holds, with the licence of each part.
notice=build/windows-notice/LICENTIE.txt
mkdir -p "${notice%/*}"
bash resources/windows/notice.sh "$source_dir" "$qt_prefix" "$libs_prefix" >"$notice"
bash resources/windows/notice.sh --components "$qt_prefix" "$libs_prefix" >"${notice%/*}/components"

configure_windows() {  # wine prefix
  cmake --preset windows --fresh -G Ninja -DKOERS_WINDOWS_PREFIX="$qt_prefix;$libs_prefix;$gtest_prefix" \
    -DKOERS_HOST_TOOLS_DIR="$source_dir/$host/resources" \
    -DKOERS_HOST_CLOSE_HELPER="$source_dir/$host/tests/helpers/wm_delete_window" \
    -DKOERS_WINDOWS_NOTICE="$source_dir/$notice" -DKOERS_WINDOWS_LIBS_PREFIX="$libs_prefix" \
    -DKOERS_WINE_PREFIX="$1" -DKOERS_WERROR="${KOERS_WERROR:-OFF}" >/dev/null
}
configure_windows "$wine_root/win10"
cmake --build --preset windows -j"$jobs"
exe=build/windows/window/koersdraaier.exe
elapsed "program and tests built for Windows"
# The two packages side by side: NSIS's compression runs on one processor.
(cd build/windows && umask 022 && cpack -G ZIP >zip.log 2>&1) &
zip_job=$!
(cd build/windows && umask 022 && cpack -G NSIS >nsis.log 2>&1) || { cat build/windows/nsis.log; exit 1; }
wait "$zip_job" || { cat build/windows/zip.log; exit 1; }
figure "koersdraaier.exe" "$(stat -c %s "$exe") bytes"
figure "imports" "$($triplet-objdump -p "$exe" | awk '/DLL Name:/ { print $3 }' | sort | tr '\n' ' ')"
figure "koersdraaier.exe as packaged (stripped)" \
  "$(unzip -l build/windows/koersdraaier-*-windows-x64.zip | awk '$4 ~ /koersdraaier.exe$/ { print $1 }') bytes"
for package in build/windows/koersdraaier-*-windows-x64.{zip,exe}; do
  figure "$(basename "$package")" "$(stat -c %s "$package") bytes"
done
# What the exe holds besides the program, each from its Debian source package.
while read -r line; do
  figure "not the newest source" "$line"
done <$sources/unfetched.txt
while read -r component package version; do
  figure "linked in: $component" "$package $version"
done <"${notice%/*}/components"
elapsed "packages made"
