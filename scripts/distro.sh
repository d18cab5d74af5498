#!/usr/bin/env bash
# Does with the source package what a distribution does: builds it in a clean
# bookworm chroot with the tests on and the network off (sbuild, unshare
# mode), and once more with the nocheck profile and only the compiler, CMake
# and Qt; checks the source and the binary with lintian --pedantic (no error,
# no warning); installs and purges the package with piuparts; and runs its
# autopkgtests against the installed program. Prints the build's time, the
# number of tests it ran and each tool's result.
#
# The chroots come from the machine's own Debian archive, as apt is
# configured, and are cached under build/distro (DISTRO_DIR): a chroot is
# made again only when the archive or the packages it holds change. They hold
# the packages of the builds, the tests and piuparts downloaded but not
# installed, so that a warm run fetches nothing.
#
# Unshare mode needs a subordinate id range for root; the machine's
# /etc/subuid and /etc/subgid are left alone: the script runs in a mount
# namespace of its own, with a file of its own mounted over each.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
work=${DISTRO_DIR:-$top/build/distro}
jobs=${JOBS:-$(nproc)}
suite=bookworm

if [ -z "${KOERS_DISTRO_NAMESPACE:-}" ]; then
  mkdir -p "$work"
  exec unshare --mount --propagation private env KOERS_DISTRO_NAMESPACE=1 bash "$0" "$@"
fi
echo "root:1000000:65536" >"$work/subid"
mount --bind "$work/subid" /etc/subuid
mount --bind "$work/subid" /etc/subgid

started=$SECONDS
say() { echo "distro: $*"; }
fail() {
  echo "distro: FAIL: $*"
  exit 1
}

# The archive: every source apt reads for this release, as "deb URI SUITE
# COMPONENT..." lines.
sources=$(apt-get indextargets --format '$(TARGET_OF) $(SITE) $(CODENAME) $(COMPONENT)' |
  awk -v suite="$suite" '$1 == "deb" && ($3 == suite || $3 == suite "-updates" || $3 == suite "-security") {
      key = $2 " " $3; if (!(key in seen)) { order[++n] = key; seen[key] = "" }
      if (index(" " seen[key] " ", " " $4 " ") == 0) seen[key] = seen[key] " " $4 }
    END { for (i = 1; i <= n; i++) print "deb " order[i] seen[order[i]] }')
[ -n "$sources" ] || fail "apt is configured with no $suite archive"

# The packages a field of debian/control names, without versions, profiles
# or substitutions.
control_packages() {  # field
  awk -v field="$1" '
    /^[^ ]/ { inside = (tolower($0) ~ "^" tolower(field) ":") }
    inside { sub("^" field ":", ""); print }' debian/control |
    tr ',' '\n' | sed -e 's/[[(<].*//' -e 's/\$.*//' -e 's/[[:space:]]//g' | grep -v '^$' | sort -u
}
build_depends=$(control_packages Build-Depends)
test_depends=$(sed -n 's/^Depends://p' debian/tests/control | tr ',' '\n' |
  sed -e 's/[[:space:]]//g' -e '/^koersdraaier$/d' -e '/^@$/d' -e '/^$/d' | sort -u)
# The program's own run-time packages, as the build's shlibs will name them.
runtime_depends="libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins $(control_packages Depends | tr '\n' ' ')"

# Makes a chroot tarball, unless one made from the same archive and packages
# is there. Usage: chroot_tarball NAME VARIANT PACKAGES...; prints its path.
chroot_tarball() {
  local name=$1 variant=$2
  shift 2
  local key
  key=$(printf '%s\n' "$variant" "$sources" "$@" | sha256sum | cut -c1-16)
  local ext=tar
  [ "$name" = piuparts ] && ext=tar.gz  # piuparts unpacks with gzip
  local tarball=$work/$name-$suite-$key.$ext
  if [ ! -s "$tarball" ]; then
    rm -f "$work/$name-$suite"-*."$ext"
    # The hook downloads, without installing, what the builds and tests will
    # install, into the apt cache that the tarball keeps.
    mmdebstrap --variant="$variant" --skip=cleanup/apt/cache \
      --customize-hook="chroot \"\$1\" apt-get install --download-only -y -q $*" \
      "$suite" "$tarball.part" <<<"$sources" >"$work/$name-mmdebstrap.log" 2>&1 ||
      { tail -n 30 "$work/$name-mmdebstrap.log"; return 1; }
    mv "$tarball.part" "$tarball"
  fi
  echo "$tarball"
}

chroots_started=$SECONDS
# shellcheck disable=SC2086
chroot_tarball build buildd $build_depends $test_depends $runtime_depends >"$work/build-chroot" &
# shellcheck disable=SC2086
chroot_tarball piuparts minbase $runtime_depends >"$work/piuparts-chroot" &
wait -n || fail "making a chroot failed"
wait -n || fail "making a chroot failed"
build_chroot=$(cat "$work/build-chroot")
piuparts_chroot=$(cat "$work/piuparts-chroot")
say "chroots ready in $((SECONDS - chroots_started)) s: $(basename "$build_chroot"), $(basename "$piuparts_chroot")"
