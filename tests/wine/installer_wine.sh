#!/usr/bin/env bash
# Installs the NSIS installer silently (/S) under Wine, in a copy of the Wine
# prefix of its own, checks what it put where (the program under the 64-bit
# Program Files, the Start-menu shortcut, the entry in the list of installed
# programs), uninstalls it silently, and checks that nothing of it is left:
# no file and no registry key.
# Usage: installer_wine.sh INSTALLER.exe WINE_PREFIX
set -euo pipefail
installer=$1
prefix_template=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../desktop.sh"

workdir=$(mktemp -d)
cleanup() {
  set +e
  WINEPREFIX=$workdir/prefix wineserver -k 2>/dev/null
  rm -rf "$workdir"
}
trap cleanup EXIT
cp -a "$prefix_template" "$workdir/prefix"
# No menu entries of the host written for the shortcuts (winemenubuilder).
export WINEPREFIX=$workdir/prefix WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
unset DISPLAY WAYLAND_DISPLAY
drive_c=$WINEPREFIX/drive_c
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Koersdraaier'

# Every file and folder of drive C but the temporary ones, and every line of
# the registry that names the program, its vendor or its folder.
snapshot() {
  wineserver -w
  find "$drive_c" \( -ipath '*/temp' -o -ipath '*/temp/*' \) -prune -o -print | sort
  grep -ih 'koersdraaier' "$WINEPREFIX"/*.reg || true
}
# Runs a Wine program and waits until every process it started has ended
# (an uninstaller runs on from a copy of itself).
run() {  # what, program, arguments...
  local what=$1 started status
  shift
  started=$(date +%s%N)
  set +e
  wine "$@" >"$workdir/run.log" 2>&1
  status=$?
  set -e
  wineserver -w
  check "$what ends with status 0" 0 "$status"
  echo "figure: $what took $((($(date +%s%N) - started) / 1000000)) ms"
}

snapshot >"$workdir/before"
run "the silent install" "$installer" /S
folder="$drive_c/Program Files/Koersdraaier"
check "installed under Program Files (the 64-bit one)" \
  "LEESMIJ.txt LICENTIE.txt Uninstall.exe koersdraaier.exe" \
  "$(cd "$folder" 2>/dev/null && ls | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')"
check "nothing under Program Files (x86)" "" "$(ls "$drive_c/Program Files (x86)" | grep -i koers || true)"
check "the installed program is a 64-bit Windows GUI program" "PE32+ executable (GUI) x86-64" \
  "$(file -b "$folder/koersdraaier.exe" | sed -E 's/ for MS Windows [0-9.]+//; s/\), /) /' | grep -o 'PE32+ executable (GUI) x86-64')"
check "a Start-menu shortcut to the program" "Koersdraaier.lnk" \
  "$(find "$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs" -iname 'koersdraaier.lnk' \
    -printf '%f\n' 2>/dev/null)"
registry=$(wine reg query "$uninstall_key" 2>/dev/null | tr -d '\r')
check "an entry in the list of installed programs" "DisplayName REG_SZ Koersdraaier" \
  "$(awk '$1 == "DisplayName" { print $1, $2, $3 }' <<<"$registry")"
check "its uninstaller" 'UninstallString REG_SZ "C:\Program Files\Koersdraaier\Uninstall.exe"' \
  "$(awk '$1 == "UninstallString" { $1 = $1; print }' <<<"$registry")"

run "the silent uninstall" "C:\\Program Files\\Koersdraaier\\Uninstall.exe" /S
snapshot >"$workdir/after"
check "nothing left behind (files of drive C, registry)" "" \
  "$(diff "$workdir/before" "$workdir/after" || true)"

finish
