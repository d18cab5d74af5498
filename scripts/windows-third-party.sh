#!/usr/bin/env bash
# Inside the Windows build's chroot (scripts/windows.sh runs it there): the
# third-party code the exe links, built for Windows from trixie's source
# packages (zlib and double-conversion, then the static Qt with its Debian
# patches), and GoogleTest for the core's tests. Each is kept in the user's
# cache in a folder named after what it is built from, and reused while that
# stays the same; their folders are written to build/windows-third-party.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib.sh
. scripts/lib.sh
source_dir=$PWD
jobs=${JOBS:-$(nproc)}
cache=$koers_cache/windows
program_name=windows
timer_start windows "${KOERS_STAGE_STARTED:-}"
for package in g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev cmake ninja-build qt6-base-dev \
  qt6-translations-l10n googletest wine wine64 nsis zip unzip xvfb xdotool imagemagick fonts-wine; do
  installed "$package" || refuse windows "$package is missing from the chroot $KOERS_WINDOWS_CHROOT"
done
sources=/usr/src/koers-sources
version_of() { dpkg-query -W -f='${Version}' "$1"; }
# The Debian version of a source package fetched with the chroot.
source_version() {
  if compgen -G "$sources/$1_*.dsc" >/dev/null; then
    sed -n 's/^Version: //p' "$sources/$1"_*.dsc | head -n 1
  else
    local tarball
    tarball=$(basename "$sources/$1"_*.orig.tar.*)
    tarball=${tarball#"$1"_}
    echo "${tarball%.orig.tar.*} (upstream)"
  fi
}
# Unpacks it with its Debian patches applied (the upstream tarball alone
# where the archive has no more of it: see unfetched.txt).
unpack_source() {  # package into
  if compgen -G "$sources/$1_*.dsc" >/dev/null; then
    dpkg-source --no-check -x "$sources/$1"_*.dsc "$2" >/dev/null
  else
    mkdir -p "$2"
    tar -xf "$sources/$1"_*.orig.tar.* -C "$2" --strip-components=1
  fi
}

toolchain=$source_dir/cmake/mingw-w64.cmake
triplet=x86_64-w64-mingw32
compiler_versions=$(
  for package in g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix-runtime \
    mingw-w64-x86-64-dev binutils-mingw-w64-x86-64; do
    echo "$package $(version_of "$package")"
  done
)
compiler_hash=$({ echo "$compiler_versions"; cat "$toolchain"; } | cache_key 12)
mkdir -p "$cache"

# zlib and double-conversion, from trixie's source packages, static, for
# Windows: the third-party libraries that Qt needs here. Each keeps its
# licence as its source has it and the version it was built from, for the
# notice.
zlib_version=$(source_version zlib)
dc_version=$(source_version double-conversion)
libs_hash=$(echo "$compiler_hash zlib $zlib_version double-conversion $dc_version" | cache_key 12)
libs_prefix=$cache/libs-$libs_hash
keep_licence() {  # component source-package version files...
  local into=$libs_prefix/share/koers-notice/$1
  [ "$1" != qt ] || into=$qt_prefix/share/koers-notice/$1
  mkdir -p "$into"
  echo "$2 $3" >"$into/source"
  shift 3
  cat "$@" >"$into/licence"
}
build_libs() {
  local work
  work=$(mktemp -d "$cache/libs-build.XXXXXX")
  unpack_source zlib "$work/zlib"
  # Configured as Debian's rules do, for the static library only.
  (cd "$work/zlib" && CHOST=$triplet CC=$triplet-gcc-posix AR=$triplet-ar RANLIB=$triplet-ranlib \
    CFLAGS="-O3 -D_REENTRANT" ./configure --static && make -j"$jobs" libz.a) >"$work/zlib.log" 2>&1 ||
    fail_with_log "$work/zlib.log"
  mkdir -p "$libs_prefix/include" "$libs_prefix/lib"
  cp "$work/zlib/zlib.h" "$work/zlib/zconf.h" "$libs_prefix/include/"
  cp "$work/zlib/libz.a" "$libs_prefix/lib/"
  keep_licence zlib zlib "$zlib_version" "$work/zlib/LICENSE"

  unpack_source double-conversion "$work/double-conversion"
  cmake -S "$work/double-conversion" -B "$work/double-conversion-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$libs_prefix" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF >"$work/double-conversion.log" 2>&1 ||
    fail_with_log "$work/double-conversion.log"
  cmake --build "$work/double-conversion-build" -j"$jobs" >>"$work/double-conversion.log" 2>&1 ||
    fail_with_log "$work/double-conversion.log"
  cmake --install "$work/double-conversion-build" >/dev/null
  keep_licence double-conversion double-conversion "$dc_version" "$work/double-conversion/LICENSE"
  rm -rf "$work"
  touch "$libs_prefix/complete"
  elapsed "zlib and double-conversion built for Windows"
}

# The static Qt, from trixie's qt6-base source with its patches; the tools it
# runs while it builds (moc, rcc, uic) are trixie's Qt of the same version.
qt_version=$(source_version qt6-base)
[ "$(version_of qt6-base-dev)" == "$qt_version" ] || {
  echo "windows: qt6-base-dev $(version_of qt6-base-dev) is not the source's $qt_version" >&2
  exit 1
}
qt_options=(
  -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
  # Sources compiled eight to a unit: fewer passes over Qt's headers, and
  # still units enough to keep every processor busy.
  -DQT_UNITY_BUILD=ON -DQT_UNITY_BUILD_BATCH_SIZE=8
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF -DQT_GENERATE_SBOM=OFF
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  # Core, Gui, Widgets and Test with the windows platform plugin (and the
  # minimal one for the tests); no OpenGL. Debian's source lacks the
  # tablet header (wintab.h), so tablet events stay out.
  -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF -DFEATURE_tabletevent=OFF
  -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF
  -DFEATURE_glib=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF
  # No PNG either: the program's pictures and icon are pixel maps in its
  # source, and the exe's icon is its resource.
  -DFEATURE_png=OFF
  # No Direct2D platform plugin (a second build of the windows one).
  -DFEATURE_direct2d1_1=OFF
  -DFEATURE_freetype=OFF -DFEATURE_fontconfig=OFF
  # What the program does not use stays out, and with it the third-party
  # code behind it: Markdown (md4c), regular expressions (PCRE2), text
  # shaping beyond Qt's own (HarfBuzz). Qt's build asks for PCRE2 whatever
  # the features say.
  -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF
  -DFEATURE_regularexpression=OFF -DINPUT_pcre=no -DCMAKE_DISABLE_FIND_PACKAGE_WrapPCRE2=ON
  -DFEATURE_harfbuzz=OFF
  # No file system model (and so no file dialog), which the program has no
  # use for: without regular expressions Qt 6.8.2's does not compile.
  -DFEATURE_filesystemmodel=OFF
  # zlib and double-conversion (which QtCore needs where the C library has
  # no locale-independent number conversion) are the ones built above,
  # never Qt's copies.
  -DFEATURE_system_zlib=ON -DINPUT_doubleconversion=system -DFEATURE_system_doubleconversion=ON
)
qt_hash=$(
  { printf '%s\n' "${qt_options[@]}"; echo "$compiler_hash $libs_hash qt6-base-dev $(version_of qt6-base-dev)"; } |
    cache_key 12
)
qt_prefix=$cache/qt-${qt_version}-${qt_hash}
build_qt() {
  local work
  work=$(mktemp -d "$cache/qt-build.XXXXXX")
  echo "windows: building the static Qt $qt_version for Windows into $qt_prefix"
  unpack_source qt6-base "$work/source"
  elapsed "Qt source unpacked"
  cmake -S "$work/source" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DKOERS_WINDOWS_PREFIX="$libs_prefix" -DCMAKE_INSTALL_PREFIX="$qt_prefix" "${qt_options[@]}" \
    >"$work/configure.log" 2>&1 || fail_with_log "$work/configure.log"
  # A unity unit of Qt takes up to 1 GB to compile: no more at a time than
  # the memory free now holds, so that a busy machine's kernel kills none.
  local qt_jobs
  qt_jobs=$(awk -v jobs="$jobs" '/^MemAvailable:/ {
    n = int($2 / 1048576); print (n < 1 ? 1 : (n < jobs ? n : jobs)) }' /proc/meminfo)
  cmake --build "$work/build" -j"$qt_jobs" >"$work/build.log" 2>&1 || fail_with_log "$work/build.log"
  cmake --install "$work/build" >/dev/null
  keep_licence qt qt6-base "$qt_version" "$work/source/LICENSES/LGPL-3.0-only.txt"
  cp "$work/source/LICENSES/GPL-3.0-only.txt" "$qt_prefix/share/koers-notice/qt/gpl-3"
  rm -rf "$work"
  touch "$qt_prefix/complete"
  elapsed "static Qt built"
}

# GoogleTest for the core's tests, from trixie's source of it.
gtest_prefix=$cache/googletest-$(version_of googletest)-$compiler_hash
build_gtest() {
  rm -rf "$gtest_prefix"
  local work
  work=$(mktemp -d "$cache/googletest-build.XXXXXX")
  cmake -S /usr/src/googletest -B "$work" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=OFF \
    -DCMAKE_INSTALL_PREFIX="$gtest_prefix" >"$work.log" 2>&1 || fail_with_log "$work.log"
  cmake --build "$work" -j4 >>"$work.log" 2>&1 || fail_with_log "$work.log"
  cmake --install "$work" >/dev/null
  rm -rf "$work" "$work.log"
  touch "$gtest_prefix/complete"
  elapsed "GoogleTest built for Windows"
}

# GoogleTest beside the libraries and Qt: it needs a few processors only.
gtest_job=""
if [ -f "$gtest_prefix/complete" ]; then
  figure "GoogleTest (cached)" "$gtest_prefix"
else
  build_gtest &
  gtest_job=$!
fi
if [ -f "$libs_prefix/complete" ]; then
  figure "zlib and double-conversion (cached)" "$libs_prefix"
else
  rm -rf "$libs_prefix"
  build_libs
fi
if [ -f "$qt_prefix/complete" ]; then
  figure "static Qt (cached)" "$qt_prefix"
else
  rm -rf "$qt_prefix"
  build_qt
fi
[ -z "$gtest_job" ] || wait "$gtest_job"
mkdir -p build
printf '%s\n' "qt_prefix=$qt_prefix" "libs_prefix=$libs_prefix" "gtest_prefix=$gtest_prefix" \
  >build/windows-third-party
