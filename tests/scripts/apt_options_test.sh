#!/usr/bin/env bash
# The archive's apt options as the chroots get them: each --aptopt that
# mmdebstrap_apt_options gives is written as mmdebstrap writes it into a
# chroot's apt configuration, and apt, reading that configuration alone, must
# have every option archive_apt_options names set to its value, and no entry
# without a name (what a bare "Name=value" becomes).
# Usage: apt_options_test.sh SOURCE-DIR
set -euo pipefail
source=$(realpath "$1")
source "$source/tests/desktop.sh"
# shellcheck source=scripts/archive.sh
source "$source/scripts/archive.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# apt reading only the folder's configuration, none of the machine's.
mkdir -p "$work/etc/apt.conf.d"
printf 'Dir::Etc "%s/etc";\nDir::Etc::Parts "apt.conf.d";\n' "$work" >"$work/apt.conf"
read_back() {  # option name: its value as apt reads it
  APT_CONFIG=$work/apt.conf apt-config shell value "$1" | sed -n "s/^value='\(.*\)'$/\1/p"
}

for release in "${koers_releases[@]}" testing; do
  # As mmdebstrap writes an option that is no file: the text, a ';' where it
  # has none, a line end.
  mmdebstrap_apt_options "$release" | while read -r argument; do
    option=${argument#--aptopt=}
    [[ $option == *\; ]] || option+=';'
    echo "$option"
  done >"$work/etc/apt.conf.d/99mmdebstrap"
  while IFS='=' read -r name value; do
    check "$release: apt reads $name as mmdebstrap writes it" "$value" "$(read_back "$name")"
  done < <(archive_apt_options "$release")
  check "$release: no apt entry without a name" "" \
    "$(APT_CONFIG=$work/apt.conf apt-config dump 2>&1 | grep '^ *"' || true)"
done
# The snapshot releases need their option: without it the table above would
# check nothing there.
for release in forky testing; do
  check "$release: the archive's Release files are taken past their validity date" yes \
    "$(archive_apt_options "$release" | grep -qx 'Acquire::Check-Valid-Until=false' && echo yes)"
done
finish
