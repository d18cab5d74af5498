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
# namespace of its own, with a file of its own mounted over each (or, where
# the machine has none, an overlay of /etc that holds them).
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
  # Named by what it is made from, this function's own text among it.
  key=$(printf '%s\n' "$variant" "$sources" "$@" "$(declare -f chroot_tarball)" | sha256sum | cut -c1-16)
  local ext=tar
  [ "$name" = piuparts ] && ext=tar.gz  # piuparts unpacks with gzip
  local tarball=$work/$name-$suite-$key.$ext
  if [ ! -s "$tarball" ]; then
    # mmdebstrap tells a tarball from a folder by its name's ending.
    rm -rf "$work/$name-$suite"-* "$work/partial-$name".*
    # The hook downloads, without installing, what the builds and tests will
    # install, into the apt cache that the tarball keeps.
    # dpkg without fsync, as in the throw-away copies of it, and the apt
    # lists kept with the cache, so that a build installs without fetching.
    mmdebstrap --variant="$variant" --skip=cleanup/apt/cache --skip=cleanup/apt/lists \
      --dpkgopt=force-unsafe-io \
      --customize-hook="chroot \"\$1\" apt-get install --download-only -y -q $*" \
      "$suite" "$work/partial-$name.$ext" - <<<"$sources" >"$work/$name-mmdebstrap.log" 2>&1 ||
      { tail -n 30 "$work/$name-mmdebstrap.log"; return 1; }
    mv "$work/partial-$name.$ext" "$tarball"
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

# The source package, from the files git knows (tracked, or new and not
# ignored): the upstream tarball without debian/, then the Debian part.
version=$(dpkg-parsechangelog -S Version)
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
# network.
sbuild_run() {  # name [sbuild option...]
  local name=$1
  shift
  local out=$work/$name
  rm -rf "$out" && mkdir -p "$out"
  (cd "$out" && sbuild --chroot-mode=unshare --chroot="$build_chroot" --dist="$suite" \
    --no-run-lintian --no-run-piuparts --no-run-autopkgtest --no-apt-update --no-apt-upgrade \
    --no-apt-distupgrade --jobs="$jobs" --build-dir="$out" "$@" "$dsc") >/dev/null 2>&1
}
# Where sbuild writes a build's whole log.
build_log() { echo "$work/$1/koersdraaier_${version}_amd64.build"; }
build_started=$SECONDS
sbuild_run build --source --force-orig-source &
full=$!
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

# A profile must not change the packages it builds (nocheck leaves only the
# tests out), so the nocheck build's package is the one piuparts and the
# autopkgtests take, while the build with the tests goes on; the two are
# compared once both are there.
piuparts_run() {
  piuparts --basetgz="$piuparts_chroot" --keep-sources-list --distribution="$suite" \
    "$deb" >"$work/piuparts.log" 2>&1
}
# The autopkgtests one by one at the same time, each in a testbed of its
# own: autopkgtest would set the testbed up again for each of them anyway.
tests=$(sed -n 's/^Features: test-name=//p' debian/tests/control)
autopkgtest_run() {  # test
  rm -rf "$work/autopkgtest-$1"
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

full_status=0
wait "$full" || full_status=$?
build_time=$((SECONDS - build_started))
log=$(build_log build)
if [ "$full_status" -ne 0 ]; then
  tail -n 80 "$log"
  fail "the build with the tests failed (log: $log)"
fi
tests_line=$(grep -aE 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1) || true
[ -n "$tests_line" ] || fail "the build ran no tests (log: $log)"
ran=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$tests_line")
say "build with the tests: $build_time s (sbuild's own count: $(sed -n 's/^Build-Time: //p' "$log") s building, $(sed -n 's/^Install-Time: //p' "$log") s installing); $ran tests run: $tests_line"
for package in "$work"/nocheck/*.deb; do
  cmp -s "$package" "$work/build/$(basename "$package")" ||
    fail "the nocheck profile changed $(basename "$package")"
done
say "the nocheck profile builds the same packages, byte for byte"

# lintian on the .changes: the source package and every binary package.
lintian_started=$SECONDS
changes=$work/build/koersdraaier_${version}_amd64.changes
lintian --pedantic --display-info --fail-on none "$changes" >"$work/lintian.log" 2>&1 || true
grep -v 'running with root privileges' "$work/lintian.log" | sed 's/^/lintian: /' || true
errors=$(grep -c '^E: ' "$work/lintian.log") || true
warnings=$(grep -c '^W: ' "$work/lintian.log") || true
say "lintian --pedantic on the .changes, the source and the binaries: $errors errors, $warnings warnings ($((SECONDS - lintian_started)) s)"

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

[ "$errors" -eq 0 ] && [ "$warnings" -eq 0 ] || fail "lintian found $errors errors and $warnings warnings"
say "all done in $((SECONDS - started)) s"
