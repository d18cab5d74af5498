#!/usr/bin/env bash
# Does with the source package what a distribution does, on one release the
# project is built on (bookworm by default; trixie, forky):
#
# - bookworm: builds it in a clean chroot with the tests on and the network
#   off (sbuild, unshare mode), and once more with the nocheck profile and only
#   the compiler, CMake and Qt, which must give the same packages byte for
#   byte; checks the source and the binary with lintian --pedantic (no error,
#   no warning); installs and purges the package with piuparts; and runs its
#   autopkgtests against the installed program.
# - trixie and forky: configures, builds and runs the whole suite in a chroot
#   of that release made with scripts/install-deps.sh, as on a fresh machine of
#   it (the ci-release workflow preset: warnings as errors, every desktop test
#   required); builds the package in a clean chroot with the tests on; and
#   checks it with that release's own lintian --pedantic.
#
# Prints the release's Qt and compiler, the builds' times, the number of tests
# they ran and each tool's result.
#
# The chroots come from the machine's own Debian archive, as apt is
# configured (scripts/archive.sh), and are cached in
# ~/.cache/koersdraaier/distro/RELEASE (DISTRO_CACHE): a chroot is made again
# only when the archive or the packages it holds change. What a run makes
# goes to build/distro/RELEASE (DISTRO_DIR). The package builds' chroots hold the packages of the
# builds, the tests and piuparts downloaded but not installed, so that a warm
# run fetches nothing.
#
# A chroot reaches the host's X servers through abstract sockets, which
# belong to a network namespace: every test run here has one of its own,
# loopback only (sbuild's unshare mode gives its build one; the suite's run
# and the autopkgtests are started in one), so that the displays of tests
# running side by side stay apart.
#
# Unshare mode needs a subordinate id range for root; the machine's
# /etc/subuid and /etc/subgid are left alone: the script runs in a mount
# namespace of its own, with a file of its own mounted over each (or, where
# the machine has none, an overlay of /etc that holds them).
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
# shellcheck source=scripts/archive.sh
. scripts/archive.sh
# shellcheck source=scripts/control.sh
. scripts/control.sh
suite=${1:-bookworm}
if ! printf '%s\n' "${koers_releases[@]}" | grep -qxF -- "$suite"; then
  echo "usage: $0 [${koers_releases[*]}]" >&2
  exit 2
fi
# Root, for the namespaces below and the mounts over /etc/subuid in them,
# and user namespaces, for sbuild's and autopkgtest's unshare mode: said at
# once, before anything is made.
if [ "$(id -u)" -ne 0 ]; then
  echo "distro: needs root (its chroots run in mount and pid namespaces of their own): sudo bash $0 $suite" >&2
  exit 1
fi
if ! unshare --user --map-root-user true 2>/dev/null; then
  echo "distro: needs user namespaces for sbuild's unshare mode, which this kernel refuses (sysctl user.max_user_namespaces, kernel.unprivileged_userns_clone)" >&2
  exit 1
fi
# The chroots, in the user's cache (as the Windows build's Qt), so that a
# fresh clone finds them; what a run makes, in the tree's build folder.
cache=${DISTRO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/koersdraaier/distro}/$suite
work=${DISTRO_DIR:-$top/build/distro}/$suite
jobs=${JOBS:-$(nproc)}

if [ -z "${KOERS_DISTRO_NAMESPACE:-}" ]; then
  mkdir -p "$work" "$cache"
  # A pid namespace too: what the script leaves running ends with it.
  exec unshare --mount --pid --fork --mount-proc --kill-child --propagation private \
    env KOERS_DISTRO_NAMESPACE=1 bash "$0" "$@"
fi
if [ -e /etc/subuid ] && [ -e /etc/subgid ]; then
  echo "root:1000000:65536" >"$work/subid"
  mount --bind "$work/subid" /etc/subuid
  mount --bind "$work/subid" /etc/subgid
else
  # A machine without the files: /etc seen through an overlay, in this
  # namespace only, that holds them.
  rm -rf "$work/etc-upper" "$work/etc-work"
  mkdir -p "$work/etc-upper" "$work/etc-work"
  mount -t overlay overlay -o "lowerdir=/etc,upperdir=$work/etc-upper,workdir=$work/etc-work" /etc
  echo "root:1000000:65536" | tee /etc/subuid >/etc/subgid
fi

trap 'exit 143' TERM
trap 'exit 130' INT
started=$SECONDS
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
apt_options=()
while IFS='=' read -r name value; do
  [ -z "$name" ] || apt_options+=("--aptopt=$name \"$value\"")
done < <(archive_apt_options "$suite")

# The packages the source package builds with, without versions, profiles
# or substitutions.
build_depends=$(control_field debian/control Build-Depends | package_names)
# The autopkgtests' packages (bookworm only), a set for each test as its
# testbed installs them (apt may choose another of two alternatives for a
# set than for all of them together), with what autopkgtest itself installs
# into a testbed to serve it the package under test.
test_depends=()
if [ "$suite" = bookworm ]; then
  while read -r depends; do
    test_depends+=("apt-utils $(tr ',' '\n' <<<"$depends" |
      sed -e 's/[[:space:]]//g' -e '/^koersdraaier$/d' -e '/^@$/d' -e '/^$/d' | tr '\n' ' ')")
  done < <(sed -n 's/^Depends://p' debian/tests/control)
fi

# Makes a chroot tarball, unless one made from the same archive and packages
# is there. Usage: chroot_tarball NAME VARIANT PACKAGE-SET...; each set is a
# list of packages installed together. Prints its path.
chroot_tarball() {
  local name=$1 variant=$2
  shift 2
  local key
  # Named by what it is made from, this function's own text among it.
  key=$(printf '%s\n' "$variant" "$sources" "${apt_options[@]}" "$@" "$(declare -f chroot_tarball)" |
    sha256sum | cut -c1-16)
  local ext=tar
  [ "$name" = piuparts ] && ext=tar.gz  # piuparts unpacks with gzip
  local tarball=$cache/$name-$key.$ext
  if [ ! -s "$tarball" ]; then
    # mmdebstrap tells a tarball from a folder by its name's ending.
    rm -rf "$cache/$name"-* "$cache/partial-$name".*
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
      "$suite" "$cache/partial-$name.$ext" - <<<"$sources" >"$cache/$name-mmdebstrap.log" 2>&1 ||
      { tail -n 30 "$cache/$name-mmdebstrap.log"; return 1; }
    mv "$cache/partial-$name.$ext" "$tarball"
  fi
  echo "$tarball"
}

# The chroot of a fresh machine of the release with what the README's
# scripts/install-deps.sh installs, as a folder (made again when the archive,
# the script or the debian/ lists it reads change). Prints its path.
ci_chroot() {
  local key
  key=$(printf '%s\n' "$sources" "${apt_options[@]}" "$(cat scripts/install-deps.sh scripts/control.sh debian/control debian/tests/control)" \
    "$(declare -f ci_chroot)" |
    sha256sum | cut -c1-16)
  local root=$cache/ci-chroot-$key
  if [ ! -d "$root" ]; then
    rm -rf "$work"/ci-chroot-* "$work/partial-ci-chroot" "$work/ci-build"
    mmdebstrap --variant=apt --dpkgopt=force-unsafe-io "${apt_options[@]}" \
      --customize-hook='mkdir -p "$1/root/koers/scripts" "$1/root/koers/debian/tests"' \
      --customize-hook='upload scripts/install-deps.sh /root/koers/scripts/install-deps.sh' \
      --customize-hook='upload scripts/control.sh /root/koers/scripts/control.sh' \
      --customize-hook='upload debian/control /root/koers/debian/control' \
      --customize-hook='upload debian/tests/control /root/koers/debian/tests/control' \
      --customize-hook='chroot "$1" bash /root/koers/scripts/install-deps.sh all' \
      "$suite" "$cache/partial-ci-chroot" - <<<"$sources" >"$cache/ci-mmdebstrap.log" 2>&1 ||
      { tail -n 30 "$cache/ci-mmdebstrap.log"; return 1; }
    mv "$cache/partial-ci-chroot" "$root"
  fi
  echo "$root"
}

# Runs a command as root in a throw-away view of a chroot folder (an overlay
# in memory over it: the folder stays as it was made), with the source tree
# at /src and BUILD-DIR at /src/build, in mount, pid, IPC and network
# namespaces of its own: loopback only, so that its X servers are its own.
in_chroot() {  # chroot build-dir command...
  local root=$1 build=$2 view
  shift 2
  mkdir -p "$build" "$top/build"
  view=$(mktemp -d "$work/view.XXXXXX")
  local status=0
  unshare --net --ipc --mount --pid --fork --propagation private bash -c '
    set -e
    lower=$1 view=$2 src=$3 build=$4
    shift 4
    ip link set lo up
    mount -t tmpfs tmpfs "$view"
    mkdir "$view/upper" "$view/work" "$view/root"
    mount -t overlay overlay -o "lowerdir=$lower,upperdir=$view/upper,workdir=$view/work" "$view/root"
    root=$view/root
    mount --rbind /dev "$root/dev"
    mount -t proc proc "$root/proc"
    mount -t sysfs sys "$root/sys"
    mount -t tmpfs tmpfs "$root/tmp"
    mkdir -p "$root/src"
    mount --bind "$src" "$root/src"
    mount --bind "$build" "$root/src/build"
    exec chroot "$root" env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      LANG=C.UTF-8 "$@"
  ' bash "$root" "$view" "$top" "$build" "$@" || status=$?
  rmdir "$view"
  return "$status"
}

chroots_started=$SECONDS
chroot_tarball build buildd "$(tr '\n' ' ' <<<"$build_depends")" "${test_depends[@]}" >"$work/chroot-build.path" &
chroot_jobs=1
if [ "$suite" != bookworm ]; then
  ci_chroot >"$work/chroot-ci.path" &
  chroot_jobs=2
fi
for _ in $(seq "$chroot_jobs"); do
  wait -n || fail "making a chroot failed"
done
build_chroot=$(cat "$work/chroot-build.path")
ready="$(basename "$build_chroot")"
[ "$suite" = bookworm ] || ready="$ready, $(basename "$(cat "$work/chroot-ci.path")")"
say "chroots ready in $((SECONDS - chroots_started)) s: $ready"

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
    --no-apt-distupgrade --jobs="$jobs" --build-dir="$out" "$@" "$dsc") >/dev/null 2>&1
}
# Where sbuild writes a build's whole log.
build_log() { echo "$work/$1/koersdraaier_${version}_amd64.build"; }
# The summary line of the last ctest run in a log.
tests_line() {  # log
  grep -aE 'tests passed, [0-9]+ tests failed out of [0-9]+' "$1" | tail -n 1
}

# The whole suite on a fresh machine of the release, beside the package
# build: the ci-release workflow (configure, build, every test), its build
# folder kept between runs.
ci_run() {
  local root
  root=$(cat "$work/chroot-ci.path")
  # A build folder of another chroot starts afresh.
  [ "$(cat "$work/ci-build/chroot" 2>/dev/null)" = "$root" ] || rm -rf "$work/ci-build"
  mkdir -p "$work/ci-build" && echo "$root" >"$work/ci-build/chroot"
  in_chroot "$root" "$work/ci-build" \
    env CMAKE_BUILD_PARALLEL_LEVEL="$jobs" CTEST_PARALLEL_LEVEL="$jobs" bash -s >"$work/ci.log" 2>&1 <<'SCRIPT'
set -e
cd /src
echo "Qt $(dpkg-query -W -f='${Version}' qt6-base-dev), $(g++ --version | head -n 1), $(clang --version | head -n 1), $(cmake --version | head -n 1)"
cmake --workflow --preset ci-release
SCRIPT
}
if [ "$suite" != bookworm ]; then
  ci_started=$SECONDS
  ci_run &
  ci=$!
fi

build_started=$SECONDS
sbuild_run build --source --force-orig-source &
full=$!
if [ "$suite" = bookworm ]; then
  # The nocheck build at the same time: only the compiler, CMake and Qt.
  sbuild_run nocheck --profiles=nocheck &
  nocheck=$!
  nocheck_status=0
  wait "$nocheck" || nocheck_status=$?
  if [ "$nocheck_status" -ne 0 ]; then
    tail -n 40 "$(build_log nocheck)"
    fail "the build with the nocheck profile failed (log: $(build_log nocheck))"
  fi
  say "build with the nocheck profile: $((SECONDS - build_started)) s; $(grep -m1 '^Merged Build-Depends:' "$(build_log nocheck)")"
  deb=$work/nocheck/koersdraaier_${version}_amd64.deb

  # A profile must not change the packages it builds (nocheck leaves only
  # the tests out), so the nocheck build's package is the one piuparts and
  # the autopkgtests take, while the build with the tests goes on; the two
  # are compared once both are there. piuparts's chroot holds the package's
  # dependencies as this release's shlibs name them.
  piuparts_run() {
    local depends piuparts_chroot
    depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed -e 's/[(|].*//' -e 's/[[:space:]]//g' | grep -v '^$')
    piuparts_chroot=$(chroot_tarball piuparts minbase "$(tr '\n' ' ' <<<"$depends")") || return 1
    piuparts --basetgz="$piuparts_chroot" --keep-sources-list --distribution="$suite" \
      "$deb" >"$work/piuparts.log" 2>&1
  }
  # The autopkgtests one by one at the same time, each in a testbed of its
  # own (autopkgtest would set the testbed up again for each of them anyway)
  # and a network namespace of its own.
  tests=$(sed -n 's/^Features: test-name=//p' debian/tests/control)
  autopkgtest_run() {  # test
    rm -rf "$work/autopkgtest-$1"
    unshare --net sh -c 'ip link set lo up && exec "$@"' sh \
      autopkgtest --output-dir="$work/autopkgtest-$1" --test-name="$1" "$deb" "$dsc" -- \
      unshare --tarball="$build_chroot" >"$work/autopkgtest-$1.log" 2>&1
  }
  checks_started=$SECONDS
  piuparts_run &
  piuparts=$!
  autopkgtests=()
  for test in $tests; do
    autopkgtest_run "$test" &
    autopkgtests+=($!)
  done
fi

full_status=0
wait "$full" || full_status=$?
build_time=$((SECONDS - build_started))
log=$(build_log build)
if [ "$full_status" -ne 0 ]; then
  tail -n 80 "$log"
  fail "the build with the tests failed (log: $log)"
fi
line=$(tests_line "$log") || true
[ -n "$line" ] || fail "the build ran no tests (log: $log)"
say "build with the tests: $build_time s (sbuild's own count: $(sed -n 's/^Build-Time: //p' "$log") s building, $(sed -n 's/^Install-Time: //p' "$log") s installing); $line"
if [ "$suite" = bookworm ]; then
  for package in "$work"/nocheck/*.deb; do
    cmp -s "$package" "$work/build/$(basename "$package")" ||
      fail "the nocheck profile changed $(basename "$package")"
  done
  say "the nocheck profile builds the same packages, byte for byte"
fi

# lintian on the .changes: the source package and every binary package; the
# release's own lintian (the host's is bookworm's).
lintian_started=$SECONDS
changes=koersdraaier_${version}_amd64.changes
lintian_command=(lintian --pedantic --display-info --fail-on none)
if [ "$suite" = bookworm ]; then
  "${lintian_command[@]}" "$work/build/$changes" >"$work/lintian.log" 2>&1 || true
else
  in_chroot "$(cat "$work/chroot-ci.path")" "$work/build" \
    "${lintian_command[@]}" "/src/build/$changes" >"$work/lintian.log" 2>&1 || true
  lintian_version=$(in_chroot "$(cat "$work/chroot-ci.path")" "$work/build" lintian --version 2>/dev/null) || true
fi
grep -v 'running with root privileges' "$work/lintian.log" | sed 's/^/lintian: /' || true
errors=$(grep -c '^E: ' "$work/lintian.log") || true
warnings=$(grep -c '^W: ' "$work/lintian.log") || true
say "${lintian_version:-$(lintian --version)} --pedantic on the .changes, the source and the binaries: $errors errors, $warnings warnings ($((SECONDS - lintian_started)) s)"

if [ "$suite" = bookworm ]; then
  status=0
  wait "$piuparts" || status=$?
  tail -n 3 "$work/piuparts.log" | sed 's/^/piuparts: /'
  [ "$status" -eq 0 ] || { tail -n 60 "$work/piuparts.log"; fail "piuparts failed (log: $work/piuparts.log)"; }
  say "piuparts: installed, purged, nothing left over: $(grep -c 'PASS' "$work/piuparts.log") passes, $((SECONDS - checks_started)) s from the nocheck build's end"

  failed=()
  index=0
  for test in $tests; do
    status=0
    wait "${autopkgtests[$index]}" || status=$?
    index=$((index + 1))
    sed 's/^/autopkgtest: /' "$work/autopkgtest-$test/summary" 2>/dev/null || echo "autopkgtest: $test: no summary"
    if [ "$status" -ne 0 ]; then
      tail -n 60 "$work/autopkgtest-$test.log"
      failed+=("$test")
    fi
  done
  passed=$(cat "$work"/autopkgtest-*/summary 2>/dev/null | grep -c ' PASS') || true
  say "autopkgtest: $passed of $index tests passed, $((SECONDS - checks_started)) s from the nocheck build's end"
  [ ${#failed[@]} -eq 0 ] || fail "autopkgtests failed: ${failed[*]} (logs: $work/autopkgtest-*.log)"
else
  status=0
  wait "$ci" || status=$?
  if [ "$status" -ne 0 ]; then
    tail -n 100 "$work/ci.log"
    fail "the whole suite failed on $suite (log: $work/ci.log)"
  fi
  say "$(head -n 1 "$work/ci.log")"
  say "the whole suite (ci-release): $(tests_line "$work/ci.log"), $((SECONDS - ci_started)) s with its build"
fi

[ "$errors" -eq 0 ] && [ "$warnings" -eq 0 ] || fail "lintian found $errors errors and $warnings warnings"
say "all done on $suite in $((SECONDS - started)) s"
