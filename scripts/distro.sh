#!/usr/bin/env bash
# Does with the source package what a distribution does, on one release the
# project is built on (bookworm by default; trixie, forky). On every release
# it builds the package in a clean chroot of the release with the tests on
# and the network off (sbuild's unshare backend) and checks the source and
# the binary with lintian --pedantic (no error, no warning); what each release
# does besides is its own script:
#
# - bookworm (scripts/distro-bookworm.sh): a second build with the nocheck
#   profile and only the compiler, CMake and Qt, which must give the same
#   packages byte for byte; the install and purge test (piuparts); the
#   autopkgtests against the installed program.
# - trixie and forky (scripts/distro-suite.sh): the whole suite in a chroot
#   of the release made with scripts/install-deps.sh, as on a fresh machine of
#   it (the ci-release workflow preset), and that release's own lintian.
#
# Prints the release's Qt and compiler, the builds' times, the number of tests
# they ran and each tool's result.
#
# The chroots come from the machine's own Debian archive, as apt is
# configured (scripts/archive.sh), and are cached in
# ~/.cache/koersdraaier/distro/RELEASE (DISTRO_CACHE): a chroot is made again
# only when the archive or the packages it holds change. What a run makes
# goes to build/distro/RELEASE (DISTRO_DIR). The package builds' chroots hold
# the packages of the builds and the tests downloaded but not installed, so
# that a warm run fetches nothing.
#
# As a normal user everything runs in user namespaces with the user's
# subordinate ids (mmdebstrap's unshare mode, sbuild's unshare backend,
# autopkgtest's unshare testbed; a chroot folder is the user's own and runs
# with the user as its root). As root, sbuild and autopkgtest still take
# their unshare mode, which needs a subordinate id range for root: the
# machine's /etc/subuid and /etc/subgid are left alone, and the script runs
# in a mount namespace of its own that sees them through an overlay of /etc
# holding a range for root.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
# shellcheck source=scripts/lib.sh
. scripts/lib.sh
# shellcheck source=scripts/archive.sh
. scripts/archive.sh
# shellcheck source=scripts/control.sh
. scripts/control.sh
suite=${1:-bookworm}
case $suite in
  -h | --help)
    sed -n '2,/^set -euo/p' "$0" | sed -e '$d' -e 's/^# \{0,1\}//'
    echo "usage: $0 [${koers_releases[*]}]"
    exit 0
    ;;
esac
if ! printf '%s\n' "${koers_releases[@]}" | grep -qxF -- "$suite"; then
  echo "usage: $0 [${koers_releases[*]}]" >&2
  exit 2
fi
# User namespaces, for the unshare modes, said at once, before anything is
# made.
need_user_namespaces distro
# The chroots, in the user's cache (as the Windows build's Qt), so that a
# fresh clone finds them; what a run makes, in the tree's build folder.
cache=${DISTRO_CACHE:-$koers_cache/distro}/$suite
work=${DISTRO_DIR:-$top/build/distro}/$suite
jobs=${JOBS:-$(nproc)}
# The compilers' jobs, fewer where the test command runs the release beside
# its other stages (KOERS_BUILD_JOBS): each job of a Qt program's compiler
# holds about half a gigabyte.
build_jobs=${KOERS_BUILD_JOBS:-$jobs}

if [ "$(id -u)" -eq 0 ]; then
  if [ -z "${KOERS_DISTRO_NAMESPACE:-}" ]; then
    mkdir -p "$work" "$cache"
    # A pid namespace too: what the script leaves running ends with it.
    exec unshare --mount --pid --fork --mount-proc --kill-child --propagation private \
      env KOERS_DISTRO_NAMESPACE=1 bash "$0" "$@"
  fi
  # An overlay rather than a file mounted over each: a file mounted so is
  # let go in this namespace when anything on the machine renames a new
  # /etc/subuid over the old one (useradd, usermod), an overlay's own copy
  # stays.
  rm -rf "$work/etc-upper" "$work/etc-work"
  mkdir -p "$work/etc-upper" "$work/etc-work"
  echo "root:1000000:65536" | tee "$work/etc-upper/subuid" >"$work/etc-upper/subgid"
  mount -t overlay overlay -o "lowerdir=/etc,upperdir=$work/etc-upper,workdir=$work/etc-work" /etc
fi
mkdir -p "$work" "$cache"

trap 'exit 143' TERM
trap 'exit 130' INT
program_name=distro
timer_start all
say() { echo "distro: $*"; }
fail() {
  echo "distro: FAIL: $*"
  exit 1
}

# The archive: every source apt reads for this release, as "deb URI SUITE
# COMPONENT..." lines, and the apt options it needs, as mmdebstrap takes
# them (they stay in the chroot's apt configuration).
sources=$(archive_sources "$suite")
[ -n "$sources" ] || fail "apt is configured with no Debian archive"
mapfile -t apt_options < <(mmdebstrap_apt_options "$suite")

# The packages the source package builds with, without versions, profiles
# or substitutions.
build_depends=$(control_field debian/control Build-Depends | package_names)

# Makes a chroot tarball, unless one made from the same archive and packages
# is there. Usage: chroot_tarball NAME VARIANT PACKAGE-SET...; each set is a
# list of packages installed together. Prints its path.
chroot_tarball() {
  local name=$1 variant=$2
  shift 2
  local key
  # Named by what it is made from, this function's own text among it.
  key=$(printf '%s\n' "$variant" "$sources" "${apt_options[@]}" "$@" "$(declare -f chroot_tarball)" |
    cache_key 16)
  local ext=tar
  [ "$name" = piuparts ] && ext=tar.gz  # piuparts unpacks with gzip
  local tarball=$cache/$name-$key.$ext
  if [ ! -s "$tarball" ]; then
    # Made under a name of this run's own, then moved in place: the cache is
    # shared with other runs and other trees, whose tarballs (of other keys)
    # are left alone. mmdebstrap tells a tarball from a folder by its name's
    # ending.
    local partial=$cache/partial-$name-$key.$$.$ext
    # The hooks download, without installing, what the builds and tests will
    # install, into the apt cache that the tarball keeps.
    local hooks=() set
    for set in "$@"; do
      hooks+=(--customize-hook="chroot \"\$1\" apt-get install --download-only -y -q $set")
    done
    # dpkg without fsync, as in the throw-away copies of it, and the apt
    # lists kept with the cache, so that a build installs without fetching.
    mmdebstrap --variant="$variant" --skip=cleanup/apt/cache --skip=cleanup/apt/lists \
      --dpkgopt=force-unsafe-io "${apt_options[@]}" \
      "${hooks[@]}" \
      "$suite" "$partial" - <<<"$sources" >"$partial.log" 2>&1 ||
      { tail -n 30 "$partial.log"; rm -f "$partial"; return 1; }
    mv "$partial.log" "$tarball.log"
    mv "$partial" "$tarball"
  fi
  echo "$tarball"
}

# What the release's own script adds: its chroots and checks.
case $suite in
  bookworm) release_script=scripts/distro-bookworm.sh ;;
  *) release_script=scripts/distro-suite.sh ;;
esac
# shellcheck source=scripts/distro-suite.sh
. "$release_script"

# The package build's chroot beside the release's own (release_chroots,
# which makes them in the background and adds their jobs to chroot_jobs).
timer_start chroots
chroot_tarball build buildd "$(tr '\n' ' ' <<<"$build_depends")" "${build_sets[@]}" >"$work/chroot-build.path" &
chroot_jobs=1
release_chroots
for _ in $(seq "$chroot_jobs"); do
  wait -n || fail "making a chroot failed"
done
build_chroot=$(cat "$work/chroot-build.path")
say "chroots ready in $(timer_seconds chroots) s: $(basename "$build_chroot")$(release_chroot_names)"

# The source package, from the files git knows (tracked, or new and not
# ignored): the upstream tarball without debian/, then the Debian part.
version=$(dpkg-parsechangelog -S Version)
distribution=$(dpkg-parsechangelog -S Distribution)
upstream=${version%-*}
epoch=$(git log -1 --format=%ct 2>/dev/null || stat -c %Y debian/changelog)
source_dir=$work/source
rm -rf "$source_dir" && mkdir -p "$source_dir/koersdraaier-$upstream"
git ls-files -z --cached --others --exclude-standard | tar --null --ignore-failed-read -T - -cf - |
  tar -C "$source_dir/koersdraaier-$upstream" -xf -
tar -C "$source_dir" --sort=name --mtime="@$epoch" --owner=0 --group=0 --numeric-owner \
  --exclude="koersdraaier-$upstream/debian" -cf - "koersdraaier-$upstream" |
  xz -6 -T1 >"$source_dir/koersdraaier_$upstream.orig.tar.xz"
(cd "$source_dir" && dpkg-source -b "koersdraaier-$upstream") >"$work/dpkg-source.log" 2>&1 ||
  { cat "$work/dpkg-source.log"; fail "dpkg-source could not build the source package"; }
dsc=$source_dir/koersdraaier_$version.dsc

# One build in a fresh copy of the chroot. sbuild installs build-essential's
# and the declared Build-Depends (for the profiles given) and builds with no
# network (a network namespace of its own). sbuild is told the changelog's
# distribution, whatever release the chroot is of, so that the .changes
# names the one the source package does.
sbuild_run() {  # name [sbuild option...]
  local name=$1
  shift
  local out=$work/$name
  rm -rf "$out" && mkdir -p "$out"
  (cd "$out" && sbuild --chroot-mode=unshare --chroot="$build_chroot" --dist="$distribution" \
    --no-run-lintian --no-run-piuparts --no-run-autopkgtest --no-apt-update --no-apt-upgrade \
    --no-apt-distupgrade --jobs="$build_jobs" --build-dir="$out" "$@" "$dsc") >/dev/null 2>&1
}
# Where sbuild writes a build's whole log.
build_log() { echo "$work/$1/koersdraaier_${version}_amd64.build"; }
# What a failed build said of its failure: in a parallel build the first
# error may lie far above the log's end, under the other jobs' lines. The
# log's end, then the lines that tell an error (a compiler's, the linker's,
# CMake's, a test's, a job the kernel ended for want of memory), each with
# the two before it, leaving out the commands that make's verbose output
# prints: last, where a reader of the output's end sees them.
build_failure() {  # log
  echo "distro: the end of $1:"
  tail -n 15 "$1" | cut -c1-300
  echo "distro: the errors in it:"
  grep -anE -B2 "error:|Error [0-9]+|[*]{3}|fatal|Killed|terminated|undefined reference|CMake Error|Timeout|FAILED" "$1" |
    grep -avE '^[0-9]+-(cd |/usr/bin/)' | cut -c1-300 | head -n 40 || true
}
# The summary line of the last ctest run in a log.
tests_line() {  # log
  grep -aE 'tests passed, [0-9]+ tests failed out of [0-9]+' "$1" | tail -n 1
}

timer_start build
sbuild_run build --source --force-orig-source &
full=$!
release_beside_build

full_status=0
wait "$full" || full_status=$?
build_time=$(timer_seconds build)
log=$(build_log build)
if [ "$full_status" -ne 0 ]; then
  build_failure "$log"
  fail "the build with the tests failed (log: $log)"
fi
line=$(tests_line "$log") || true
[ -n "$line" ] || fail "the build ran no tests (log: $log)"
say "build with the tests: $build_time s (sbuild's own count: $(sed -n 's/^Build-Time: //p' "$log") s building, $(sed -n 's/^Install-Time: //p' "$log") s installing); $line"
release_after_build

# lintian on the .changes: the source package and every binary package, with
# the lintian release_lintian runs (the release's own).
timer_start lintian
changes=koersdraaier_${version}_amd64.changes
lintian_command=(lintian --pedantic --display-info --fail-on none)
release_lintian >"$work/lintian.log" 2>&1 || true
grep -v 'running with root privileges' "$work/lintian.log" | sed 's/^/lintian: /' || true
errors=$(grep -c '^E: ' "$work/lintian.log") || true
warnings=$(grep -c '^W: ' "$work/lintian.log") || true
say "$(release_lintian_version) --pedantic on the .changes, the source and the binaries: $errors errors, $warnings warnings ($(timer_seconds lintian) s)"

release_finish

if [ "$errors" -ne 0 ] || [ "$warnings" -ne 0 ]; then
  fail "lintian found $errors errors and $warnings warnings"
fi
say "all done on $suite in $(timer_seconds all) s"
