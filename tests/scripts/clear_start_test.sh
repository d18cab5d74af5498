#!/usr/bin/env bash
# What the README's commands say when the machine cannot serve them: each
# case runs a copy of the scripts as a normal user (id answers for one) on a
# machine whose apt-get, dpkg-query, sudo, unshare and cmake are stand-ins,
# and must end at once, before anything is installed, with one line on the
# standard error that names what to do.
# Usage: clear_start_test.sh SOURCE-DIR
set -euo pipefail
source=$(realpath "$1")
source "$source/tests/desktop.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/tree" "$work/bin" "$work/tools"
cp -r "$source/scripts" "$source/debian" "$work/tree/"
# The machine's tools, without sudo (a case that has it gets the stand-in).
for tool in bash sh env awk sed grep sort tr cut head tail wc cat dirname basename mkdir rm \
  mktemp printf sha256sum nproc realpath date seq setsid kill sleep timeout ls true; do
  ln -s "$(type -P "$tool")" "$work/tools/$tool"
done
cat >"$work/bin/apt-get" <<'STUB'
#!/bin/sh
echo "apt-get $*" >>"$KOERS_ASKED"
STUB
cat >"$work/bin/id" <<'STUB'
#!/bin/sh
case "$1" in
  -u) echo 1001 ;;
  -un) echo "$KOERS_USER" ;;
  *) echo "uid=1001($KOERS_USER)" ;;
esac
STUB
# Nothing is installed; user namespaces are there where KOERS_USERNS says so.
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
# shellcheck disable=SC2016
printf '#!/bin/sh\n[ "$KOERS_USERNS" = yes ] || exit 1\nshift 2\nexec "$@"\n' >"$work/bin/unshare"
# shellcheck disable=SC2016
printf '#!/bin/sh\necho "sudo $*" >>"$KOERS_ASKED"\nexec "$@"\n' >"$work/sudo"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/cmake"
chmod +x "$work/bin/"* "$work/sudo"

# case: description | sudo (yes/no) | user namespaces | user | display | command | words the line has
cases=(
  "a normal user without sudo, installing|no|yes|koers|:0|scripts/install-deps.sh|install sudo"
  "a normal user without sudo, the test command|no|yes|koers|:0|scripts/test.sh format|install sudo"
  "opening the window without sudo|no|yes|koers|:0|scripts/run.sh|install sudo"
  "opening the window without a display|yes|yes|koers||scripts/run.sh|DISPLAY"
  "the test command without user namespaces|yes|no|koers|:0|scripts/test.sh|sysctl"
  "the Windows stage alone without user namespaces|yes|no|koers|:0|scripts/test.sh windows|sysctl"
  "scripts/windows.sh without user namespaces|yes|no|koers|:0|scripts/windows.sh --test|sysctl"
  "scripts/distro.sh without user namespaces|yes|no|koers|:0|scripts/distro.sh trixie|sysctl"
  "the test command for a user without subordinate ids|yes|yes|koers-no-subordinate-ids|:0|scripts/test.sh|usermod --add-subuids"
)
for row in "${cases[@]}"; do
  IFS='|' read -r what sudo userns user display command words <<<"$row"
  rm -f "$work/asked" "$work/bin/sudo"
  [ "$sudo" = no ] || ln -s "$work/sudo" "$work/bin/sudo"
  status=0
  # shellcheck disable=SC2086
  (cd "$work/tree" && env -i HOME="$work" PATH="$work/bin:$work/tools" KOERS_ASKED="$work/asked" \
    KOERS_USERNS="$userns" KOERS_USER="$user" ${display:+DISPLAY=$display} \
    timeout 60 bash $command >"$work/out" 2>"$work/err") || status=$?
  check "$what: fails" yes "$([ "$status" -ne 0 ] && [ "$status" -ne 124 ] && echo yes || echo "no (status $status)")"
  check "$what: one line on the standard error" 1 "$(wc -l <"$work/err")"
  check "$what: the line names $words" yes "$(if grep -qF -- "$words" "$work/err"; then echo yes; else cat "$work/err"; fi)"
  check "$what: nothing installed" "" "$(grep 'install' "$work/asked" 2>/dev/null || true)"
done
finish
