#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Koersdraaier
# need, those that are missing only. Safe to run again.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev libgl-dev
  googletest libgtest-dev libbenchmark-dev libicu-dev
  clang libclang-rt-14-dev
  xvfb xauth xdotool x11-utils xclip libx11-dev
  fonts-dejavu-core fonts-dejavu-extra
  locales-all desktop-file-utils dpkg-dev file binutils
  # Qt's own Dutch texts; dbus-launch, which a desktop without a session bus has
  qt6-translations-l10n dbus-x11
  # The screen-reader test: an AT-SPI client, the accessibility bus and a
  # session bus of its own.
  python3-pyatspi at-spi2-core dbus-bin
  # The packaging test: Debian's package checker, AppStream's validator and
  # catalogue composer, and a report of how two packages differ.
  lintian appstream appstream-compose diffoscope-minimal
  # The window benchmark: its probe sees the first paint through DAMAGE, and
  # both programs start under one session bus of its own.
  libxdamage-dev dbus-daemon
  # The Wayland test: weston with its Xwayland, and Qt's Wayland platform.
  weston xwayland qt6-wayland
  # The format check: the clang-format that .clang-format is written for.
  clang-format-14
  # The Windows build and its tests under Wine (scripts/windows.sh): the
  # MinGW-w64 cross compiler, Ninja for Qt's build, Wine, NSIS, zip, and xwd
  # and ImageMagick for the screenshot of the window.
  g++-mingw-w64-x86-64-posix ninja-build wine wine64 nsis zip unzip x11-apps imagemagick
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: every package is there"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
