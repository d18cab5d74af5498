#!/usr/bin/env bash
# Builds Koersdraaier for 64-bit Windows on this Debian machine, with Debian's
# MinGW-w64 cross compiler and a static Qt built from Debian's own Qt source:
# build/windows/koersdraaier.exe, the portable zip and the NSIS installer.
# With --test it then runs the Windows tests under Wine.
#
# The static Qt is built once into ${XDG_CACHE_HOME:-~/.cache}/koersdraaier/,
# in a folder named after its version and a hash of its build options, and
# reused while both stay the same; so is GoogleTest built for Windows.
# JOBS sets the parallel jobs (all cores by default).
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
jobs=${JOBS:-$(nproc)}
mode=${1:-}
stage_started=$SECONDS
figure() { printf 'windows: %-52s %s\n' "$1" "$2"; }
elapsed() { figure "$1" "$((SECONDS - stage_started)) s"; }

packages=(
  g++-mingw-w64-x86-64-posix ninja-build cmake perl dpkg-dev qt6-base-dev googletest
  wine wine64 nsis zip unzip
  # The tests under Wine: an X server of their own, its tools, a screenshot.
  xvfb xauth xdotool x11-utils x11-apps imagemagick binutils-mingw-w64-x86-64
)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
if [ ${#missing[@]} -gt 0 ]; then
  echo "windows: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
  "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi

toolchain=$source_dir/cmake/mingw-w64.cmake
cache=${XDG_CACHE_HOME:-$HOME/.cache}/koersdraaier
mkdir -p "$cache"
# The cross build of Qt uses the machine's own Qt for its tools (moc, rcc,
# uic), which must be of the same version: the source is that version's.
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
qt_options=(
  -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  # Core, Gui, Widgets and Test with the windows platform plugin (and the
  # minimal one for the tests); no OpenGL. Debian's source lacks the
  # tablet header (wintab.h), so tablet events stay out.
  -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF -DFEATURE_tabletevent=OFF
  -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF
  -DFEATURE_glib=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF
  # No Direct2D platform plugin (a second build of the windows one).
  -DFEATURE_direct2d1_1=OFF
  -DFEATURE_freetype=OFF -DFEATURE_fontconfig=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_doubleconversion=OFF
)
qt_hash=$(
  {
    printf '%s\n' "${qt_options[@]}"
    cat "$toolchain"
    x86_64-w64-mingw32-g++-posix --version | head -n 1
  } | sha256sum | cut -c1-12
)
qt_prefix=$cache/qt-${qt_version}-${qt_hash}

# A Wine prefix for the tests, made once (wineboot takes a while) and copied.
wine_version=$(dpkg-query -W -f='${Version}' wine64)
wine_prefix=$cache/wine-${wine_version}/prefix
make_wine_prefix() {
  rm -rf "${wine_prefix%/prefix}"
  mkdir -p "${wine_prefix%/prefix}"
  local started=$SECONDS
  # No Mono or Gecko to offer for download: the program needs neither. No
  # menu entries or file types of the host written (winemenubuilder).
  WINEPREFIX=$wine_prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" DISPLAY= \
    wineboot -i >"${wine_prefix%/prefix}/wineboot.log" 2>&1
  WINEPREFIX=$wine_prefix wineserver -w
  touch "${wine_prefix%/prefix}/complete"
  figure "Wine prefix made (wineboot)" "$((SECONDS - started)) s"
}
# Made beside Qt's build, which keeps the processors busy while wineboot
# mostly waits.
wine_job=""
if [ "$mode" == --test ]; then
  if [ -f "${wine_prefix%/prefix}/complete" ]; then
    figure "Wine prefix (cached)" "$wine_prefix"
  else
    make_wine_prefix &
    wine_job=$!
  fi
fi

# GoogleTest for the core's tests, from Debian's source of it.
gtest_version=$(dpkg-query -W -f='${Version}' googletest)
gtest_hash=$({ cat "$toolchain"; x86_64-w64-mingw32-g++-posix --version | head -n 1; } | sha256sum | cut -c1-12)
gtest_prefix=$cache/googletest-${gtest_version}-${gtest_hash}
build_gtest() {
  rm -rf "$gtest_prefix"
  work=$(mktemp -d "$cache/googletest-build.XXXXXX")
  cmake -S /usr/src/googletest -B "$work" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=OFF \
    -DCMAKE_INSTALL_PREFIX="$gtest_prefix" >"$work.log" 2>&1 || { cat "$work.log"; exit 1; }
  cmake --build "$work" -j4 >>"$work.log" 2>&1 || { cat "$work.log"; exit 1; }
  cmake --install "$work" >/dev/null
  rm -rf "$work" "$work.log"
  touch "$gtest_prefix/complete"
  elapsed "GoogleTest built for Windows"
}

# Built beside Qt: a small build on a few processors.
gtest_job=""
if [ -f "$gtest_prefix/complete" ]; then
  figure "GoogleTest (cached)" "$gtest_prefix"
else
  build_gtest &
  gtest_job=$!
fi

# Fetches qt6-base's source with a private apt configuration whose deb-src
# entries are those of the machine's deb entries: the machine's own apt
# configuration and package lists stay as they are.
fetch_qt_source() {
  local into=$1 apt_dir=$1/apt
  mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  : >"$apt_dir/sources.list"
  local file
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -e "$file" ] || continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
      {
        n = split($0, lines, "\n"); out = ""; binary = 0
        for (i = 1; i <= n; i++) {
          if (tolower(lines[i]) ~ /^types:/) {
            binary = lines[i] ~ /[ \t]deb([ \t]|$)/
            lines[i] = "Types: deb-src"
          }
          out = out lines[i] "\n"
        }
        if (binary) printf "%s\n", out
      }' "$file" >"$apt_dir/parts/$(basename "$file")"
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >"$apt_dir/sources.list"
  fi
  local apt_options=(
    -o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts="$apt_dir/parts"
    -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
    -o DPkg::Lock::Timeout=900 -o APT::Sandbox::User=root
  )
  apt-get "${apt_options[@]}" update -q >"$apt_dir/update.log" ||
    { cat "$apt_dir/update.log"; return 1; }
  (cd "$into" && apt-get "${apt_options[@]}" source --download-only -q "qt6-base=$qt_version" >/dev/null)
  dpkg-source --no-check -x "$into"/qt6-base_*.dsc "$into/source" >/dev/null 2>&1
}

build_qt() {
  local work
  work=$(mktemp -d "$cache/qt-build.XXXXXX")
  echo "windows: building the static Qt $qt_version for Windows into $qt_prefix"
  fetch_qt_source "$work"
  elapsed "Qt source fetched and unpacked"
  cmake -S "$work/source" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$qt_prefix" "${qt_options[@]}" >"$work/configure.log" 2>&1 ||
    { tail -n 60 "$work/configure.log"; return 1; }
  cmake --build "$work/build" -j"$jobs" >"$work/build.log" 2>&1 ||
    { grep -m 20 -B 5 -A 20 'error' "$work/build.log" || tail -n 60 "$work/build.log"; return 1; }
  cmake --install "$work/build" >/dev/null
  rm -rf "$work"
  touch "$qt_prefix/complete"
  elapsed "static Qt built"
}

if [ -f "$qt_prefix/complete" ]; then
  figure "static Qt (cached)" "$qt_prefix"
else
  rm -rf "$qt_prefix"
  build_qt
fi

# The build tools run here: a native build of them first, and of the close
# helper of the end-to-end test.
host=build/windows-host
cmake -S . -B $host -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >/dev/null 2>&1 ||
  cmake -S . -B $host -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON
cmake --build $host -j"$jobs" --target xpm_to_png xpm_to_cpp wm_delete_window >/dev/null
elapsed "build tools built for this machine"

[ -z "$gtest_job" ] || wait "$gtest_job"
[ -z "$wine_job" ] || wait "$wine_job"
cmake --preset windows --fresh -G Ninja -DKOERS_WINDOWS_PREFIX="$qt_prefix;$gtest_prefix" \
  -DKOERS_HOST_TOOLS_DIR="$source_dir/$host/resources" \
  -DKOERS_HOST_CLOSE_HELPER="$source_dir/$host/tests/helpers/wm_delete_window" \
  -DKOERS_WINE_PREFIX="$wine_prefix" -DKOERS_WERROR="${KOERS_WERROR:-OFF}" >/dev/null
cmake --build --preset windows -j"$jobs"
exe=build/windows/window/koersdraaier.exe
elapsed "program and tests built for Windows"
# The two packages side by side: NSIS's compression runs on one processor.
export SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
(cd build/windows && umask 022 && cpack -G ZIP >zip.log 2>&1) &
zip_job=$!
(cd build/windows && umask 022 && cpack -G NSIS >nsis.log 2>&1) || { cat build/windows/nsis.log; exit 1; }
wait "$zip_job" || { cat build/windows/zip.log; exit 1; }
figure "koersdraaier.exe" "$(stat -c %s "$exe") bytes"
figure "imports" "$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ { print $3 }' | sort | tr '\n' ' ')"
figure "koersdraaier.exe as packaged (stripped)" \
  "$(unzip -l build/windows/koersdraaier-*-windows-x64.zip | awk '$4 ~ /koersdraaier.exe$/ { print $1 }') bytes"
for package in build/windows/koersdraaier-*-windows-x64.{zip,exe}; do
  figure "$(basename "$package")" "$(stat -c %s "$package") bytes"
done
elapsed "packages made"

[ "$mode" == --test ] || exit 0

# The tests under Wine: the unit tests on the minimal platform, in a copy of
# the prefix, with an Xvfb for Wine's own windows; the end-to-end and
# installer tests make their own.
source tests/desktop.sh
workdir=$(mktemp -d)
cleanup() {
  set +e
  WINEPREFIX=$workdir/prefix wineserver -k 2>/dev/null
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$workdir"
}
trap cleanup EXIT
start_xvfb "$workdir"
cp -a "$wine_prefix" "$workdir/prefix"
export DISPLAY=$display WINEPREFIX=$workdir/prefix WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
wineserver -p
# Wine's own services start with the first program and keep the output they
# were given open: started here, they hold no test's output open after it.
wine cmd /c exit </dev/null >/dev/null 2>&1
ctest --preset windows -j"$jobs"
elapsed "tests under Wine passed"
