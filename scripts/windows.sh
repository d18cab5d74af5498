#!/usr/bin/env bash
# Builds Koersdraaier for 64-bit Windows: build/windows/window/koersdraaier.exe,
# the portable zip and the NSIS installer. With --test it then runs the
# Windows tests under Wine, once with Wine reporting Windows 10 and once
# reporting Windows 11.
#
# Everything runs in a Debian 13 (trixie) chroot made with mmdebstrap from
# the machine's own archive, whatever Debian this machine runs: trixie's
# MinGW-w64 (GCC 14), its Qt 6.8 as host tools and its Wine 10. A static Qt
# for Windows is built there from trixie's qt6-base source package with its
# patches, against zlib and double-conversion built from trixie's own
# source packages.
# The chroot, the libraries, Qt, GoogleTest and the Wine prefixes are kept in
# ${XDG_CACHE_HOME:-~/.cache}/koersdraaier/windows/, each in a folder named
# after what it is made from, and reused while that stays the same.
# JOBS sets the parallel jobs (all cores by default).
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
jobs=${JOBS:-$(nproc)}
mode=${1:-}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/koersdraaier/windows
stage_started=${KOERS_STAGE_STARTED:-$(date +%s)}
figure() { printf 'windows: %-52s %s\n' "$1" "$2"; }
elapsed() { figure "$1" "$(($(date +%s) - stage_started)) s"; }

if [ -z "${KOERS_WINDOWS_CHROOT:-}" ]; then
  # This machine's side: the chroot, made once, then this script again inside it.
  if [ "$(id -u)" -ne 0 ]; then
    echo "windows: needs root (its chroot runs in mount, pid and network namespaces of its own): sudo bash $0 $*" >&2
    exit 1
  fi
  source scripts/archive.sh
  release=trixie
  # The chroot's packages, which scripts/install-deps.sh lists.
  chroot_list=$(bash scripts/install-deps.sh --print windows)
  mapfile -t chroot_packages <<<"$chroot_list"
  # The third-party source packages built for Windows, and Qt's: fetched with
  # the chroot, so that their versions are the chroot's.
  source_packages=(qt6-base zlib double-conversion)
  apt_lines=$(archive_sources $release deb; archive_sources $release deb-src)
  chroot_key=$(
    { echo "$apt_lines"; printf '%s\n' "${chroot_packages[@]}" "${source_packages[@]}"; } |
      sha256sum | cut -c1-12
  )
  root=$cache/chroot-$release-$chroot_key
  # Fetches source packages into the chroot's /usr/src/koers-sources. A
  # release's Sources can list a version whose files no site of the archive
  # holds: each site is then asked in turn, and the newest version found is
  # taken and written to unfetched.txt beside the sources, which the build
  # prints.
  fetch_sources() {  # root package...
    local root=$1 package version line into=/usr/src/koers-sources
    local apt_run=(chroot "$root" env -C "$into" apt-get -q -o APT::Sandbox::User=root)
    local one_site=(-o Dir::Etc::SourceList=/etc/apt/koers-site.list -o Dir::Etc::SourceParts=/nonexistent
      -o Dir::State::Lists=/var/lib/apt/koers-site-lists)
    mkdir -p "$root$into" "$root/var/lib/apt/koers-site-lists/partial"
    : >"$root$into/unfetched.txt"
    shift
    for package; do
      "${apt_run[@]}" source --download-only "$package" && continue
      local versions=() sites=()
      mapfile -t versions < <(chroot "$root" apt-cache showsrc --only-source "$package" |
        awk '/^Version:/ { print $2 }' | sort -u -V -r)
      mapfile -t sites < <(grep '^deb-src ' <<<"$apt_lines")
      for version in "${versions[@]}"; do
        for line in "${sites[@]}"; do
          echo "$line" >"$root/etc/apt/koers-site.list"
          "${apt_run[@]}" "${one_site[@]}" update || continue
          "${apt_run[@]}" "${one_site[@]}" source --download-only "$package=$version" || continue
          [ "$version" == "${versions[0]}" ] ||
            echo "$package ${versions[0]} (its source is in no site of the archive: $version built)" \
              >>"$root$into/unfetched.txt"
          continue 3
        done
      done
      # The upstream tarball alone, where no site holds Debian's packaging.
      if compgen -G "$root$into/${package}_*.orig.tar.*" >/dev/null; then
        echo "$package ${versions[0]} (no site of the archive holds its Debian packaging: built from the upstream tarball alone)" \
          >>"$root$into/unfetched.txt"
        continue
      fi
      echo "windows: no source of $package could be fetched" >&2
      return 1
    done
    rm -rf "$root/etc/apt/koers-site.list" "$root/var/lib/apt/koers-site-lists"
  }
  if [ ! -f "$root.complete" ]; then
    command -v mmdebstrap >/dev/null || {
      echo "windows: mmdebstrap is needed to make the $release chroot" >&2
      exit 1
    }
    rm -rf "$root" "$root.complete"
    mkdir -p "$cache"
    started=$(date +%s)
    echo "windows: making the $release chroot $root"
    apt_options=()
    while read -r option; do
      [ -z "$option" ] || apt_options+=(--aptopt="$option")
    done < <(archive_apt_options $release)
    mmdebstrap --variant=apt --mode=root "${apt_options[@]}" --dpkgopt=force-unsafe-io \
      --include="$(IFS=,; echo "${chroot_packages[*]}")" \
      --skip=cleanup/apt/lists $release "$root" - <<<"$apt_lines" >"$root.log" 2>&1 || {
      tail -n 40 "$root.log"
      exit 1
    }
    fetch_sources "$root" "${source_packages[@]}" >>"$root.log" 2>&1 || {
      tail -n 20 "$root.log"
      exit 1
    }
    rm -rf "$root"/var/lib/apt/lists/* "$root"/var/cache/apt/*.bin
    touch "$root.complete"
    figure "$release chroot made (mmdebstrap)" "$(($(date +%s) - started)) s"
  else
    figure "$release chroot (cached)" "$root"
  fi
  # Its own mount, pid and network namespaces (loopback only: the X servers'
  # abstract sockets of the tests stay private), the worktree and the cache
  # at the same paths as here.
  exec unshare --net --mount --pid --fork --propagation private bash -c '
    set -e
    root=$1 source_dir=$2 cache=$3; shift 3
    ip link set lo up
    mount --rbind /dev "$root/dev"
    mount -t proc proc "$root/proc"
    mount -t tmpfs tmpfs "$root/tmp"
    mkdir -p "$root$source_dir" "$root$cache"
    mount --bind "$source_dir" "$root$source_dir"
    mount --bind "$cache" "$root$cache"
    exec chroot "$root" env -i HOME=/root PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin \
      LANG=C.UTF-8 TERM=dumb "$@"
  ' bash "$root" "$source_dir" "$cache" \
    KOERS_WINDOWS_CHROOT="$(basename "$root")" KOERS_STAGE_STARTED="$stage_started" \
    XDG_CACHE_HOME="${XDG_CACHE_HOME:-$HOME/.cache}" JOBS="$jobs" KOERS_WERROR="${KOERS_WERROR:-OFF}" \
    SOURCE_DATE_EPOCH="$(git log -1 --format=%ct)" \
    bash "$source_dir/scripts/windows.sh" "$@"
fi

# Inside the chroot.
for package in g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev cmake ninja-build qt6-base-dev \
  qt6-translations-l10n googletest wine wine64 nsis zip unzip xvfb xdotool imagemagick fonts-wine; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || {
    echo "windows: $package is missing from the chroot $KOERS_WINDOWS_CHROOT" >&2
    exit 1
  }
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
fail_with_log() {  # log
  grep -m 10 -B 5 -A 20 -i 'error' "$1" || tail -n 60 "$1"
  return 1
}

toolchain=$source_dir/cmake/mingw-w64.cmake
triplet=x86_64-w64-mingw32
compiler_versions=$(
  for package in g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix-runtime \
    mingw-w64-x86-64-dev binutils-mingw-w64-x86-64; do
    echo "$package $(version_of "$package")"
  done
)
compiler_hash=$({ echo "$compiler_versions"; cat "$toolchain"; } | sha256sum | cut -c1-12)
mkdir -p "$cache"

# zlib and double-conversion, from trixie's source packages, static, for
# Windows: the third-party libraries that Qt needs here. Each keeps its
# licence as its source has it and the version it was built from, for the
# notice.
zlib_version=$(source_version zlib)
dc_version=$(source_version double-conversion)
libs_hash=$(echo "$compiler_hash zlib $zlib_version double-conversion $dc_version" | sha256sum | cut -c1-12)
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
    sha256sum | cut -c1-12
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
  cmake --build "$work/build" -j"$jobs" >"$work/build.log" 2>&1 || fail_with_log "$work/build.log"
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

# The Wine prefixes of the tests, made once (wineboot takes a while) and
# copied by each test: one reporting Windows 10, one Windows 11, where Qt
# picks its windows11 style instead of windowsvista. The dialog font ("MS
# Shell Dlg" and "MS Shell Dlg 2", which Qt asks for) is Tahoma, as on
# Windows: Wine's own (fonts-wine).
make_wine_prefixes() {
  rm -rf "$wine_root"
  mkdir -p "$wine_root"
  local started=$SECONDS version face
  [ -f /usr/share/wine/fonts/tahoma.ttf ] || {
    echo "windows: Wine's Tahoma (fonts-wine) is missing" >&2
    return 1
  }
  # No Mono or Gecko to offer for download: the program needs neither. No
  # menu entries or file types of the chroot written (winemenubuilder).
  WINEPREFIX=$wine_root/win10 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" DISPLAY='' \
    wineboot -i >"$wine_root/wineboot.log" 2>&1
  for face in "MS Shell Dlg" "MS Shell Dlg 2"; do
    WINEPREFIX=$wine_root/win10 WINEDEBUG=-all DISPLAY='' wine reg add \
      'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' /v "$face" /d Tahoma /f \
      >>"$wine_root/wineboot.log" 2>&1
  done
  WINEPREFIX=$wine_root/win10 wineserver -w
  cp -a "$wine_root/win10" "$wine_root/win11"
  for version in win10 win11; do
    WINEPREFIX=$wine_root/$version WINEDEBUG=-all DISPLAY='' wine winecfg -v "$version" >>"$wine_root/wineboot.log" 2>&1
    WINEPREFIX=$wine_root/$version wineserver -w
  done
  touch "$wine_root/complete"
  figure "Wine prefixes made (wineboot)" "$((SECONDS - started)) s"
}
# Named after Wine, its fonts and the set-up above.
wine_root=$cache/wine-$(version_of wine)-$(
  { version_of fonts-wine; declare -f make_wine_prefixes; } | sha256sum | cut -c1-12
)

# Made beside Qt's build, which keeps the processors busy while wineboot
# mostly waits and GoogleTest needs a few.
wine_job=""
if [ "$mode" == --test ]; then
  if [ -f "$wine_root/complete" ]; then
    figure "Wine prefixes (cached)" "$wine_root"
  else
    make_wine_prefixes &
    wine_job=$!
  fi
fi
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

[ -z "$gtest_job" ] || wait "$gtest_job"
[ -z "$wine_job" ] || wait "$wine_job"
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

[ "$mode" == --test ] || exit 0

# The tests under Wine, once for each Windows version a prefix reports, the
# two passes side by side (each has a long monkey run): the core's tests in a
# copy of the pass's prefix, with an Xvfb for Wine's own windows shared by the
# two; the window's Qt Test programs, the end-to-end and the installer tests
# make their own of both, copies of the prefix that KOERS_WINE_PREFIX names.
workdir=$(mktemp -d)
cleanup() {
  set +e
  local pass
  for pass in "$workdir"/win*/prefix; do WINEPREFIX=$pass wineserver -k 2>/dev/null; done
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$workdir"
}
trap cleanup EXIT
# The X server writes the display it took into the file once it listens.
Xvfb -displayfd 3 -noreset -screen 0 640x520x24 -nolisten tcp 3>"$workdir/display" >"$workdir/xvfb.log" 2>&1 &
xvfb=$!
wait_until_started=200
while [ ! -s "$workdir/display" ] && ((wait_until_started-- > 0)); do sleep 0.05; done
[ -s "$workdir/display" ] || fail_with_log "$workdir/xvfb.log"
export DISPLAY=":$(cat "$workdir/display")" WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
# Each test copies the prefix (about 0.8 GB) into the chroot's /tmp, a tmpfs
# of half the memory: at most eight at a time, four for each pass.
per_pass=$((jobs < 8 ? (jobs + 1) / 2 : 4))
run_pass() {  # version; its output in $workdir/version.log
  local version=$1
  mkdir "$workdir/$version"
  cp -a "$wine_root/$version" "$workdir/$version/prefix"
  export WINEPREFIX=$workdir/$version/prefix KOERS_WINE_PREFIX=$wine_root/$version
  wineserver -p
  # Wine's own services start with the first program and keep the output
  # they were given open: started here, they hold no test's output open
  # after it.
  wine cmd /c exit </dev/null >/dev/null 2>&1
  ctest --preset windows -j"$per_pass" --output-log "$workdir/$version/ctest.log" >"$workdir/$version.log" 2>&1
}
declare -A pass_job
for version in win10 win11; do
  run_pass $version &
  pass_job[$version]=$!
done
failed=0
for version in win10 win11; do
  status=0
  wait "${pass_job[$version]}" || status=$?
  cat "$workdir/$version.log"
  if [ "$status" == 0 ]; then
    elapsed "tests under Wine reporting ${version/win/Windows } passed"
  else
    echo "windows: tests under Wine reporting ${version/win/Windows } failed" >&2
    failed=1
  fi
done
exit "$failed"
