#!/usr/bin/env bash
# Inside the Windows build's chroot (scripts/windows.sh runs it there): the
# Windows tests under Wine.
# Usage: windows-wine.sh path|prefixes|test
#   path      prints the folder of the Wine prefixes (named after Wine, its
#             fonts and their set-up)
#   prefixes  makes the prefixes, unless they are there
#   test      runs the tests of build/windows (ctest --preset windows) under
#             Wine, once with Wine reporting Windows 10 and once Windows 11
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib.sh
. scripts/lib.sh
jobs=${JOBS:-$(nproc)}
cache=$koers_cache/windows
program_name=windows
timer_start windows "${KOERS_STAGE_STARTED:-}"
version_of() { dpkg-query -W -f='${Version}' "$1"; }

# The Wine prefixes of the tests, made once (wineboot takes a while) and
# copied by each test: one reporting Windows 10, one Windows 11, where Qt
# picks its windows11 style instead of windowsvista. The dialog font ("MS
# Shell Dlg" and "MS Shell Dlg 2", which Qt asks for) is Tahoma, as on
# Windows: Wine's own (fonts-wine).
make_wine_prefixes() {
  rm -rf "$wine_root"
  mkdir -p "$wine_root"
  local version face
  timer_start wine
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
  figure "Wine prefixes made (wineboot)" "$(timer_seconds wine) s"
}
# Named after Wine, its fonts and the set-up above.
wine_root=$cache/wine-$(version_of wine)-$(
  { version_of fonts-wine; declare -f make_wine_prefixes; } | cache_key 12
)

case ${1:-} in
  path)
    echo "$wine_root"
    exit 0
    ;;
  prefixes)
    if [ -f "$wine_root/complete" ]; then
      figure "Wine prefixes (cached)" "$wine_root"
    else
      make_wine_prefixes
    fi
    exit 0
    ;;
  test) ;;
  *)
    echo "usage: $0 path|prefixes|test" >&2
    exit 2
    ;;
esac

# The tests under Wine, once for each Windows version a prefix reports, the
# two passes side by side (each has a long monkey run): the core's tests in a
# copy of the pass's prefix, with an Xvfb for Wine's own windows shared by the
# two; the window's Qt Test programs, the end-to-end and the installer tests
# make their own of both, copies of the prefix that KOERS_WINE_PREFIX names.
workdir=$(mktemp -d)
# shellcheck disable=SC2317 # run by the trap below
cleanup() {
  set +e
  local pass
  for pass in "$workdir"/win*/prefix; do WINEPREFIX=$pass wineserver -k 2>/dev/null; done
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$workdir"
}
trap cleanup EXIT
xvfb_start "$workdir" || {
  echo "windows: Xvfb did not start: $(cat "$workdir/xvfb.log")" >&2
  exit 1
}
export DISPLAY=$display WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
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
