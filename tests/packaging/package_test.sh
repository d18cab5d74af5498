#!/usr/bin/env bash
# Installs the built program into a staging folder and builds the Debian
# package, then checks what both hold and what the package says of itself.
# Usage: package_test.sh BUILD-DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passes=0
failures=0
check() {  # description, command...
  local what=$1
  shift
  if "$@" >"$work/out" 2>&1; then
    echo "ok: $what"
    passes=$((passes + 1))
  else
    echo "FAIL: $what"
    sed 's/^/    /' "$work/out"
    failures=$((failures + 1))
  fi
}

cmake --install "$build" --prefix "$work/stage" >/dev/null
stage=$work/stage
check "staging holds the program" test -x "$stage/bin/koersdraaier"
check "staging holds the desktop entry" test -f "$stage/share/applications/koersdraaier.desktop"
check "the desktop entry is valid" desktop-file-validate "$stage/share/applications/koersdraaier.desktop"
check "the desktop entry names the icon and the window class" \
  bash -c 'grep -qx Icon=koersdraaier "$1" && grep -qx StartupWMClass=Koersdraaier "$1" && grep -qx Name=Koersdraaier "$1"' \
  _ "$stage/share/applications/koersdraaier.desktop"
icon=$stage/share/icons/hicolor/32x32/apps/koersdraaier.png
check "the icon is a 32x32 PNG in the hicolor theme" bash -c "file '$icon' | grep -q 'PNG image data, 32 x 32'"

(cd "$work" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/koersdraaier_*.deb)
contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/koersdraaier ./usr/share/applications/koersdraaier.desktop \
            ./usr/share/icons/hicolor/32x32/apps/koersdraaier.png; do
  check "the package holds $path" grep -q " $path\$" <<<"$contents"
done
check "the package is called koersdraaier" test "$(dpkg-deb -f "$deb" Package)" = koersdraaier
check "the package's version is the program's" test "$(dpkg-deb -f "$deb" Version)" = 2.1.0
depends=$(dpkg-deb -f "$deb" Depends)
for runtime in libqt6widgets6 libqt6gui6 libqt6core6; do
  check "the package depends on $runtime" grep -q "$runtime" <<<"$depends"
done
dpkg-deb -x "$deb" "$work/unpacked"
check "the packaged program has no run path" bash -c "! readelf -d '$work/unpacked/usr/bin/koersdraaier' | grep -qE 'RPATH|RUNPATH'"
check "the packaged program is position-independent with full RELRO" \
  bash -c 'readelf -h "$1" | grep -q DYN && readelf -d "$1" | grep -q BIND_NOW' _ "$work/unpacked/usr/bin/koersdraaier"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
