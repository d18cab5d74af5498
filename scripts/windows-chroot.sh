#!/usr/bin/env bash
# The Windows build's chroot: Debian 13 (trixie) made with mmdebstrap from
# the machine's own archive (scripts/archive.sh), whatever Debian the machine
# runs, with the packages that scripts/install-deps.sh lists for it and the
# source packages built for Windows (Qt's, zlib's, double-conversion's)
# fetched into its /usr/src/koers-sources. Kept in the user's cache, named
# after its archive and packages, and made again only when they change.
# Usage: windows-chroot.sh [--path]: makes the chroot unless it is there;
# with --path it only prints the chroot's folder.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib.sh
. scripts/lib.sh
# shellcheck source=scripts/archive.sh
. scripts/archive.sh
program_name=windows
release=trixie
cache=$koers_cache/windows
chroot_list=$(bash scripts/install-deps.sh --print windows)
mapfile -t chroot_packages <<<"$chroot_list"
# The third-party source packages built for Windows, and Qt's: fetched with
# the chroot, so that their versions are the chroot's.
source_packages=(qt6-base zlib double-conversion)
apt_lines=$(archive_sources $release deb; archive_sources $release deb-src)
root=$cache/chroot-$release-$(
  { echo "$apt_lines"; printf '%s\n' "${chroot_packages[@]}" "${source_packages[@]}"; } | cache_key 12
)
if [ "${1:-}" = --path ]; then
  echo "$root"
  exit 0
fi
if [ -f "$root.complete" ]; then
  figure "$release chroot (cached)" "$root"
  exit 0
fi

# Fetches source packages into the chroot's /usr/src/koers-sources. A
# release's Sources can list a version whose files no site of the archive
# holds: each site is then asked in turn, and the newest version found is
# taken and written to unfetched.txt beside the sources, which the build
# prints.
fetch_sources() {  # root package...
  local root=$1 package version line into=/usr/src/koers-sources
  local apt_run=(in_chroot "$root" --network -- env -C "$into" apt-get -q -o APT::Sandbox::User=root)
  local one_site=(-o Dir::Etc::SourceList=/etc/apt/koers-site.list -o Dir::Etc::SourceParts=/nonexistent
    -o Dir::State::Lists=/var/lib/apt/koers-site-lists)
  mkdir -p "$root$into" "$root/var/lib/apt/koers-site-lists/partial"
  : >"$root$into/unfetched.txt"
  shift
  for package; do
    "${apt_run[@]}" source --download-only "$package" && continue
    local versions=() sites=()
    mapfile -t versions < <(in_chroot "$root" --network -- apt-cache showsrc --only-source "$package" |
      awk '/^Version:/ { print $2 }' | sort -u -V -r)
    mapfile -t sites < <(grep '^deb-src ' <<<"$apt_lines")
    for version in "${versions[@]}"; do
      for line in "${sites[@]}"; do
        echo "$line" >"$root/etc/apt/koers-site.list"
        "${apt_run[@]}" "${one_site[@]}" update || continue
        "${apt_run[@]}" "${one_site[@]}" source --download-only "$package=$version" || continue
        [ "$version" == "${versions[0]}" ] ||
          echo "$package ${versions[0]} (its source is in no site of the archive: $version built)" \
            >>"$root$into/unfetched.txt"
        continue 3
      done
    done
    # The upstream tarball alone, where no site holds Debian's packaging.
    if compgen -G "$root$into/${package}_*.orig.tar.*" >/dev/null; then
      echo "$package ${versions[0]} (no site of the archive holds its Debian packaging: built from the upstream tarball alone)" \
        >>"$root$into/unfetched.txt"
      continue
    fi
    echo "windows: no source of $package could be fetched" >&2
    return 1
  done
  rm -rf "$root/etc/apt/koers-site.list" "$root/var/lib/apt/koers-site-lists"
}

command -v mmdebstrap >/dev/null || refuse windows "mmdebstrap is needed to make the $release chroot (scripts/install-deps.sh installs it)"
rm -f "$root.complete"
mkdir -p "$cache"
timer_start chroot
echo "windows: making the $release chroot $root"
mapfile -t apt_options < <(mmdebstrap_apt_options $release)
make_chroot "$root" $release --variant=apt "${apt_options[@]}" --dpkgopt=force-unsafe-io \
  --include="$(IFS=,; echo "${chroot_packages[*]}")" \
  --skip=cleanup/apt/lists <<<"$apt_lines" || {
  tail -n 40 "$root.log"
  exit 1
}
fetch_sources "$root" "${source_packages[@]}" >>"$root.log" 2>&1 || {
  tail -n 20 "$root.log"
  exit 1
}
rm -rf "$root"/var/lib/apt/lists/* "$root"/var/cache/apt/*.bin
touch "$root.complete"
figure "$release chroot made (mmdebstrap)" "$(timer_seconds chroot) s"
