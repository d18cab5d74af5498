#!/usr/bin/env bash
# Builds the Windows program and its two packages twice, side by side, each
# from a fresh copy of the source in a folder of its own depth, with the
# settings the build under test was configured with (the same static Qt,
# libraries and notice), and compares the programs, the zips and the
# installers byte for byte. The copies' files carry the time of their copy,
# as a fresh clone's do: the second copy's an hour earlier, as a clone made
# an hour before. Both builds have the SOURCE_DATE_EPOCH of the test (scripts/windows.sh sets
# it from the latest commit). Two fresh builds, not one against the build
# under test: that folder, reused from commit to commit, keeps the resources'
# times of the epoch they were first made with. The copies lie in the build
# folder, on the build's own file system: CPack packs a folder's files in the
# order the file system lists them, which differs between file systems (ext4
# and tmpfs, say).
# What is built does not depend on the Windows a Wine prefix reports: of the
# test command's passes, only the Windows 10 one builds (the others skip).
# Usage: reproducible_windows.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
source "$(dirname "$0")/../tally.sh"
name_arguments build source version -- "$@"
if [ "$(basename "${KOERS_WINE_PREFIX:-win10}")" != win10 ]; then
  echo "skipped: built and compared in the Windows 10 pass"
  exit 77
fi
work=$(mktemp -d "$build/reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT
echo "SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-"(not set: the time stamp of the program is that of its link)"}"

# The files git tracks (and the new ones it does not ignore) where the source
# is a checkout, else the source without its build folders.
copy_source() {  # destination
  mkdir -p "$1"
  if git -C "$source" rev-parse --git-dir >/dev/null 2>&1; then
    (cd "$source" && git ls-files -z --cached --others --exclude-standard |
      tar --null --ignore-failed-read -T - -cf -) | tar -C "$1" -m -xf -
  else
    tar -C "$source" --exclude=./build --exclude=./.git -cf - . | tar -C "$1" -m -xf -
  fi
}
# The project's own settings of the build under test; the preset gives the
# rest. The tests are not built: they are no part of the packages.
mapfile -t settings < <(sed -nE 's/^(KOERS_[A-Z0-9_]+):[A-Z]+=(.*)$/-D\1=\2/p' "$build/CMakeCache.txt")
build_copy() {  # folder, time of its files
  copy_source "$1"
  find "$1" -exec touch -h -d "$2" {} +
  (
    cd "$1"
    cmake --preset windows -G Ninja -DBUILD_TESTING=OFF "${settings[@]}"
    cmake --build build/windows --target koersdraaier
    cd build/windows
    umask 022
    cpack -G ZIP
    cpack -G NSIS
  ) >"$1.log" 2>&1 || { echo "FAIL: the build in $1 failed: $(tail -n 30 "$1.log")"; return 1; }
}
started=$(date +%s%N)
first=$work/one/koersdraaier second=$work/second/build-from-here/koersdraaier
build_copy "$first" "@$(date +%s)" &
first_build=$!
build_copy "$second" "@$(($(date +%s) - 3600))" &
second_build=$!
built=yes
wait "$first_build" || built=no
wait "$second_build" || built=no
[ $built == yes ] || give_up "the two builds did not both end"
echo "figure: built and packaged twice, side by side, in $((($(date +%s%N) - started) / 1000000)) ms"

for file in window/koersdraaier.exe koersdraaier-"$version"-windows-x64.zip koersdraaier-"$version"-windows-x64.exe; do
  check "$file: the same bytes from two folders" "same" \
    "$(cmp "$first/build/windows/$file" "$second/build/windows/$file" 2>&1 && echo same)"
done
finish
