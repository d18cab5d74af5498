#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Koersdraaier
# need, those that are missing only. Safe to run again.
# Usage: install-deps.sh [--print] [program|all|windows]: "program"
# (scripts/run.sh) only what building and running the program needs; "all"
# (the default, the test command) the tests' packages too; "windows" those of
# the trixie chroot that scripts/windows.sh builds and tests in. With --print
# it installs nothing and prints the set's names, one a line. As a normal
# user it runs apt-get through sudo.
set -euo pipefail

# The packages are debian/'s where it names them: building and running the
# program is the source package's Build-Depends outside the nocheck profile
# (but debhelper) and the binary package's Depends; its tests are every
# Build-Depends and the autopkgtests' Depends.
debian=$(dirname "$0")/../debian
# shellcheck source=scripts/control.sh
. "$(dirname "$0")/control.sh"
# shellcheck source=scripts/lib.sh
. "$(dirname "$0")/lib.sh"
# Package names as apt installs them: debhelper for the compatibility level
# it provides; the package under test left out.
names() {
  package_names | sed -e 's/^debhelper-compat$/debhelper/' | grep -v -e '^koersdraaier$' -e '^@$' | sort -u
}
mapfile -t program_packages < <(
  {
    control_field "$debian/control" Build-Depends | grep -v -e '<!nocheck>' -e '^debhelper'
    control_field "$debian/control" Depends
    # build-essential's compiler and make, which a package build has anyway.
    printf '%s\n' g++ make
  } | names)
mapfile -t debian_test_packages < <(
  {
    # debhelper too, and build-essential, which dpkg-buildpackage asks for
    # beyond the Build-Depends: the packaging test builds the package.
    control_field "$debian/control" Build-Depends
    echo build-essential
    control_field "$debian/tests/control" Depends
  } | names)

# mutter 49 and later run nested only as --devkit, whose window is
# mutter-dev-bin's viewer of a PipeWire screen cast, linked by WirePlumber:
# those where the release has mutter-dev-bin (testing; Debian 12 and 13 have
# mutter's --nested and no such package).
mutter_devkit=()
apt-cache show mutter-dev-bin &>/dev/null && mutter_devkit=(mutter-dev-bin pipewire wireplumber)

# The tests, benchmarks, fuzzer and checks, beyond the program's packages.
packages=(
  "${debian_test_packages[@]}"
  pkg-config
  googletest libgtest-dev libbenchmark-dev libicu-dev
  # clang and the runtime of its sanitizers and libFuzzer: the names that
  # follow the release's own clang, so that the two always match.
  clang libclang-rt-dev
  xvfb xauth xdotool x11-utils xclip libx11-dev
  fonts-dejavu-core fonts-dejavu-extra
  locales-all desktop-file-utils dpkg-dev file binutils
  # dbus-launch, which a desktop without a session bus has
  dbus-x11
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
  # The Wayland tests under the desktops' own compositors: KDE Plasma's KWin
  # with its Breeze title bar, and GNOME's mutter, with what its --devkit
  # needs where it has no --nested (above).
  kwin-wayland kwin-style-breeze mutter "${mutter_devkit[@]}"
  # The window-manager test: three X11 window managers that do not all honour
  # a fixed size, and a pager's requests to them.
  icewm fluxbox xfwm4 wmctrl
  # The test of the window on scaled screens: openbox beside them, and an
  # XSETTINGS daemon that tells the desktop's scale and font as GNOME's and
  # Xfce's settings daemons do.
  openbox xsettingsd
  # The format check: the one clang-format it uses on every release, which
  # Debian 12 (in its security updates), 13 and testing all have, and git,
  # which lists the sources it checks.
  clang-format-22 git
  # The qt6ct test: qt6ct's platform theme and colour schemes, and xrdb for
  # the screen's dots per inch.
  qt6ct x11-xserver-utils
  # The distribution stage: a clean chroot, a package build in it, the
  # install and purge test, the autopkgtests, and the source package's tools.
  # The Windows stage too makes its chroot with mmdebstrap: everything else
  # it uses is in that chroot (windows_packages below).
  mmdebstrap sbuild piuparts autopkgtest uidmap dpkg-dev xz-utils
)

# The Windows build's trixie chroot (scripts/windows.sh), which holds all that
# the build and its tests under Wine use.
windows_packages=(
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
  cmake ninja-build make perl dpkg-dev file xz-utils procps
  # Qt's host tools, its Dutch texts, and the build tools of the program
  # built for the chroot.
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n g++ libx11-dev googletest libgtest-dev
  wine wine64 nsis zip unzip
  # The test of the manifest and the version information.
  python3-pefile
  # The tests under Wine: an X server of their own, its tools, a screenshot;
  # Wine's own Tahoma, the dialog face of Windows.
  xvfb xauth xdotool x11-utils x11-apps xclip imagemagick fonts-dejavu-core fonts-wine
  # The colour schemes of the colour test.
  qt6ct
)

print=no
if [ "${1:-}" = -h ] || [ "${1:-}" = --help ]; then
  sed -n '2,/^set -euo/p' "$0" | sed -e '$d' -e 's/^# \{0,1\}//'
  exit 0
fi
if [ "${1:-}" = --print ]; then
  print=yes
  shift
fi
case "${1:-all}" in
  program) packages=("${program_packages[@]}") ;;
  all) packages=("${program_packages[@]}" "${packages[@]}") ;;
  windows) packages=("${windows_packages[@]}") ;;
  *)
    echo "usage: $0 [--print] [program|all|windows]" >&2
    exit 2
    ;;
esac
if [ "$print" = yes ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for package in "${packages[@]}"; do
  installed "$package" || missing+=("$package")
done
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: every package is there"
  exit 0
fi
as_root_for install-deps

echo "install-deps: installing ${missing[*]}"
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
