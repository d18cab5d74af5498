# shellcheck shell=bash disable=SC2034,SC2154
# Sourced by scripts/distro.sh on bookworm: a second build with the nocheck
# profile (only the compiler, CMake and Qt), which must give the same packages
# byte for byte; its package installed and purged with nothing left over
# (piuparts as root; as a normal user the same check in a chroot mmdebstrap
# makes); the autopkgtests, each in a testbed of its own, against it.

# The autopkgtests' packages, a set for each test as its testbed installs
# them (apt may choose another of two alternatives for a set than for all of
# them together), with what autopkgtest itself installs into a testbed to
# serve it the package under test: downloaded into the build's chroot.
build_sets=()
while read -r depends; do
  build_sets+=("apt-utils $(tr ',' '\n' <<<"$depends" |
    sed -e 's/[[:space:]]//g' -e '/^koersdraaier$/d' -e '/^@$/d' -e '/^$/d' | tr '\n' ' ')")
done < <(sed -n 's/^Depends://p' debian/tests/control)
tests=$(sed -n 's/^Features: test-name=//p' debian/tests/control)

# No chroot of its own beyond the build's (piuparts's is made from the
# nocheck build's package).
release_chroots() { :; }
release_chroot_names() { :; }

# The install and purge test. As root, piuparts, whose chroot holds the
# package's dependencies as this release's shlibs name them. piuparts runs
# only as uid 0 and makes device nodes in its chroot, which a user namespace
# may not: for a normal user the same check in a chroot that mmdebstrap
# makes in unshare mode, with the dependencies installed: the package
# installed and purged there, and the chroot's files (path, type, mode,
# owner, size; the checksums of /etc) the same after as before.
piuparts_run() {
  local depends
  depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed -e 's/[(|].*//' -e 's/[[:space:]]//g' | grep -v '^$')
  if [ "$(id -u)" -eq 0 ]; then
    local piuparts_chroot
    piuparts_chroot=$(chroot_tarball piuparts minbase "$(tr '\n' ' ' <<<"$depends")") || return 1
    piuparts --basetgz="$piuparts_chroot" --keep-sources-list --distribution="$suite" \
      "$deb" >"$work/piuparts.log" 2>&1
    return
  fi
  cat >"$work/install-purge.sh" <<'CHECK'
set -e
state() {
  find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /run -o -path /tmp -o -path /var/cache \
    -o -path /var/log -o -path /var/lib/apt -o -path /var/lib/dpkg \) -prune -o -printf '%p %y %m %u %g %s\n' | sort
  find /etc -xdev -type f -exec sha256sum {} + | sort
}
state >/tmp/before
apt-get install -y -q /tmp/koersdraaier.deb
echo "PASS: installed"
apt-get purge -y -q koersdraaier
[ -z "$(dpkg-query -W -f='${Status}' koersdraaier 2>/dev/null | grep -v '^unknown ok not-installed$')" ]
state >/tmp/after
if ! diff -u /tmp/before /tmp/after; then
  echo "FAIL: the purge left the chroot other than it found it"
  exit 1
fi
echo "PASS: purged, nothing left over"
CHECK
  # shellcheck disable=SC2016
  mmdebstrap --mode=unshare --variant=minbase "${apt_options[@]}" --include="$(tr '\n' ',' <<<"$depends")" \
    --customize-hook="upload $deb /tmp/koersdraaier.deb" \
    --customize-hook="upload $work/install-purge.sh /tmp/install-purge.sh" \
    --customize-hook='chroot "$1" bash /tmp/install-purge.sh' \
    "$suite" /dev/null - <<<"$sources" >"$work/piuparts.log" 2>&1
}
# One autopkgtest in a testbed of its own (autopkgtest would set the
# testbed up again for each test anyway). As root it also runs in a network
# namespace of its own, loopback only, so that the X servers of tests side
# by side stay apart; a normal user's testbed shares the machine's network
# (autopkgtest's unshare testbed takes the user's subordinate ids, which a
# user namespace of ours would hide from it), where each X server takes a
# display of its own (-displayfd).
autopkgtest_run() {  # test
  local net=()
  [ "$(id -u)" -ne 0 ] || net=(unshare --net sh -c 'ip link set lo up && exec "$@"' sh)
  rm -rf "$work/autopkgtest-$1"
  "${net[@]}" autopkgtest --output-dir="$work/autopkgtest-$1" --test-name="$1" "$deb" "$dsc" -- \
    unshare --tarball="$build_chroot" >"$work/autopkgtest-$1.log" 2>&1
}

# The nocheck build beside the build with the tests; then, while that goes
# on, piuparts and the autopkgtests on the nocheck build's package: a profile
# must not change the packages it builds (nocheck leaves only the tests out),
# and the two builds' packages are compared once both are there.
release_beside_build() {
  sbuild_run nocheck --profiles=nocheck &
  local nocheck=$! status=0
  wait "$nocheck" || status=$?
  if [ "$status" -ne 0 ]; then
    build_failure "$(build_log nocheck)"
    fail "the build with the nocheck profile failed (log: $(build_log nocheck))"
  fi
  say "build with the nocheck profile: $(timer_seconds build) s; $(grep -m1 '^Merged Build-Depends:' "$(build_log nocheck)")"
  deb=$work/nocheck/koersdraaier_${version}_amd64.deb
  timer_start checks
  piuparts_run &
  piuparts=$!
  autopkgtests=()
  local test
  for test in $tests; do
    autopkgtest_run "$test" &
    autopkgtests+=($!)
  done
}

release_after_build() {
  local package
  for package in "$work"/nocheck/*.deb; do
    cmp -s "$package" "$work/build/$(basename "$package")" ||
      fail "the nocheck profile changed $(basename "$package")"
  done
  say "the nocheck profile builds the same packages, byte for byte"
}

# The machine's lintian is bookworm's.
release_lintian() {
  "${lintian_command[@]}" "$work/build/$changes"
}
release_lintian_version() {
  lintian --version
}

release_finish() {
  local status=0
  wait "$piuparts" || status=$?
  tail -n 3 "$work/piuparts.log" | sed 's/^/piuparts: /'
  [ "$status" -eq 0 ] || { tail -n 60 "$work/piuparts.log"; fail "piuparts failed (log: $work/piuparts.log)"; }
  local tool=piuparts
  [ "$(id -u)" -eq 0 ] || tool="mmdebstrap (unshare mode) with an install and purge check"
  say "$tool: installed, purged, nothing left over: $(grep -c 'PASS' "$work/piuparts.log") passes, $(timer_seconds checks) s from the nocheck build's end"

  local failed=() index=0 test passed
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
  say "autopkgtest: $passed of $index tests passed, $(timer_seconds checks) s from the nocheck build's end"
  [ ${#failed[@]} -eq 0 ] || fail "autopkgtests failed: ${failed[*]} (logs: $work/autopkgtest-*.log)"
}
