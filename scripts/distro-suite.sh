# shellcheck shell=bash disable=SC2034,SC2154
# Sourced by scripts/distro.sh on trixie and forky: the whole suite (the
# ci-release workflow: configure, build, every test) in a chroot of the
# release with what the README's scripts/install-deps.sh installs, as on a
# fresh machine of it, beside the package build; and the release's own
# lintian on the package.

build_sets=()

# The chroot of a fresh machine of the release with what
# scripts/install-deps.sh installs, as a folder (made again when the archive
# or the packages it installs change). Prints its path.
# shellcheck disable=SC2016
ci_chroot() {
  local key
  key=$(printf '%s\n' "$sources" "${apt_options[@]}" "$(bash scripts/install-deps.sh --print all)" \
    "$(declare -f ci_chroot make_chroot)" | cache_key 16)
  local root=$cache/ci-chroot-$key
  if [ ! -d "$root" ]; then
    # Made under a name of this run's own, then moved in place (the cache is
    # shared with other runs and trees, whose chroots are left alone).
    local partial=$cache/partial-ci-chroot-$key.$$
    rm -rf "$work/ci-build"
    make_chroot "$partial" "$suite" --variant=apt --dpkgopt=force-unsafe-io "${apt_options[@]}" \
      --customize-hook='mkdir -p "$1/root/koers/scripts" "$1/root/koers/debian/tests"' \
      --customize-hook='upload scripts/install-deps.sh /root/koers/scripts/install-deps.sh' \
      --customize-hook='upload scripts/lib.sh /root/koers/scripts/lib.sh' \
      --customize-hook='upload scripts/control.sh /root/koers/scripts/control.sh' \
      --customize-hook='upload debian/control /root/koers/debian/control' \
      --customize-hook='upload debian/tests/control /root/koers/debian/tests/control' \
      --customize-hook='chroot "$1" bash /root/koers/scripts/install-deps.sh all' \
      <<<"$sources" || { tail -n 30 "$partial.log"; rm -rf "$partial"; return 1; }
    mv "$partial.log" "$root.log"
    if [ -d "$root" ]; then
      rm -rf "$partial"  # another run made the same one meanwhile
    else
      mv "$partial" "$root"
    fi
  fi
  echo "$root"
}
release_chroots() {
  ci_chroot >"$work/chroot-ci.path" &
  chroot_jobs=$((chroot_jobs + 1))
}
release_chroot_names() {
  echo ", $(basename "$(cat "$work/chroot-ci.path")")"
}
# A command in a throw-away view of the ci chroot, with the tree at /src and
# BUILD-DIR at /src/build.
in_ci_chroot() {  # build-dir command...
  mkdir -p "$1" "$top/build"
  in_chroot "$(cat "$work/chroot-ci.path")" --view --bind "$top" /src --bind "$1" /src/build -- "${@:2}"
}

# The whole suite beside the package build, its build folder kept between
# runs (a build folder of another chroot starts afresh).
release_beside_build() {
  local root
  root=$(cat "$work/chroot-ci.path")
  [ "$(cat "$work/ci-build/chroot" 2>/dev/null)" = "$root" ] || rm -rf "$work/ci-build"
  mkdir -p "$work/ci-build" && echo "$root" >"$work/ci-build/chroot"
  timer_start ci
  in_ci_chroot "$work/ci-build" env CMAKE_BUILD_PARALLEL_LEVEL="$build_jobs" CTEST_PARALLEL_LEVEL="$jobs" \
    bash -c 'cd /src && . scripts/lib.sh && toolchain_line && cmake --workflow --preset ci-release' \
    >"$work/ci.log" 2>&1 &
  ci=$!
}

release_after_build() { :; }

# The release's own lintian, in its ci chroot.
release_lintian() {
  in_ci_chroot "$work/build" "${lintian_command[@]}" "/src/build/$changes"
}
release_lintian_version() {
  in_ci_chroot "$work/build" lintian --version 2>/dev/null
}

release_finish() {
  local status=0
  wait "$ci" || status=$?
  if [ "$status" -ne 0 ]; then
    tail -n 100 "$work/ci.log"
    fail "the whole suite failed on $suite (log: $work/ci.log)"
  fi
  say "$(head -n 1 "$work/ci.log")"
  say "the whole suite (ci-release): $(tests_line "$work/ci.log"), $(timer_seconds ci) s with its build"
}
