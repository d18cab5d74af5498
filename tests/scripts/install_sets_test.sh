#!/usr/bin/env bash
# Runs scripts/run.sh and the test command's package step on a machine where
# nothing is installed, with apt-get, dpkg-query, sudo and cmake replaced by
# stand-ins that only note what they are asked: opening the window installs
# what building and running the program needs and none of the test tools; the
# test command installs both, and none of what only the Windows stage's chroot
# needs.
# Usage: install_sets_test.sh SOURCE-DIR
set -euo pipefail
source=$(realpath "$1")
source "$source/tests/desktop.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/tree/scripts" "$work/tree/debian/tests" "$work/bin"
cp "$source/scripts/run.sh" "$source/scripts/install-deps.sh" "$source/scripts/control.sh" \
  "$source/scripts/lib.sh" "$work/tree/scripts/"
# debian/, whose lists install-deps.sh takes, with one package more in the
# binary package's Depends and one in an autopkgtest's.
sed 's/^ qt6-translations-l10n,$/&\n koers-runtime-probe,/' "$source/debian/control" >"$work/tree/debian/control"
sed '0,/^Depends: /s/^Depends: .*/&, koers-autopkgtest-probe/' "$source/debian/tests/control" \
  >"$work/tree/debian/tests/control"
cat >"$work/bin/apt-get" <<'STUB'
#!/bin/sh
[ "$1" = install ] || exit 0
shift 4
printf '%s\n' "$@" >>"$KOERS_ASKED"
STUB
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/cmake"
chmod +x "$work/bin/"*

asked() {  # command...: the packages it asked apt-get to install
  rm -f "$work/asked"
  # A display, which run.sh asks for before it installs anything.
  env -u WAYLAND_DISPLAY DISPLAY=:koers-test PATH="$work/bin:$PATH" KOERS_ASKED="$work/asked" \
    "$@" >/dev/null 2>&1 || true
  sort -u "$work/asked" 2>/dev/null || true
}
# Packages of the tests alone, one of each kind: compilers and checkers,
# display servers, test libraries, packaging tools.
test_tools=(clang libclang-rt-dev clang-format-22 weston xvfb xdotool googletest libgtest-dev
            libbenchmark-dev lintian diffoscope-minimal python3-pyatspi mmdebstrap sbuild)

run=$(asked bash "$work/tree/scripts/run.sh")
everything=$(asked bash "$work/tree/scripts/install-deps.sh")
for package in cmake g++ qt6-base-dev qt6-translations-l10n; do
  check "run.sh installs $package" yes "$(grep -qxF -- "$package" <<<"$run" && echo yes)"
  check "the test command installs $package" yes "$(grep -qxF -- "$package" <<<"$everything" && echo yes)"
done
for package in "${test_tools[@]}"; do
  check "run.sh does not install $package" no "$(grep -qxF -- "$package" <<<"$run" && echo yes || echo no)"
  check "the test command installs $package" yes "$(grep -qxF -- "$package" <<<"$everything" && echo yes)"
done

# What debian/ names: the package's own dependencies for both, the
# autopkgtests' and the nocheck profile's for the test command alone.
for package in koers-runtime-probe qt6-base-dev; do
  check "run.sh installs $package, which debian/control names" yes "$(grep -qxF -- "$package" <<<"$run" && echo yes)"
done
for package in koers-runtime-probe koers-autopkgtest-probe procps python3 qt6ct debhelper build-essential; do
  check "the test command installs $package, which debian/ or its build needs" yes \
    "$(grep -qxF -- "$package" <<<"$everything" && echo yes)"
done
for package in koers-autopkgtest-probe debhelper qt6ct; do
  check "run.sh does not install $package" no "$(grep -qxF -- "$package" <<<"$run" && echo yes || echo no)"
done

# The Windows build and its tests run in a chroot of their own, which has
# their tools: the machine gets none of them.
for package in wine g++-mingw-w64-x86-64-posix nsis fonts-wine; do
  check "the test command does not install $package" no \
    "$(grep -qxF -- "$package" <<<"$everything" && echo yes || echo no)"
done
finish
