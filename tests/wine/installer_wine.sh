#!/usr/bin/env bash
# Installs the NSIS installer silently (/S) under Wine, in a copy of the Wine
# prefix of its own, checks what it put where (the program under the 64-bit
# Program Files, the Start-menu shortcut, the entry in the list of installed
# programs), starts the program through its Start-menu shortcut on an Xvfb of
# the test's own and closes it, uninstalls it silently, and checks that
# nothing of it is left: no file and no registry key.
# Usage: installer_wine.sh INSTALLER.exe WM_DELETE_WINDOW_HELPER WINE_PREFIX
set -euo pipefail
source "$(dirname "$0")/../desktop.sh"
source "$here/wine.sh"
name_arguments installer close_helper prefix_template -- "$@"

scratch_folder
own_prefix "$prefix_template"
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
# file's words: "PE32+ executable (GUI) x86-64" on Debian 12, "PE32+
# executable for MS Windows 5.02 (GUI), x86-64" on Debian 13.
check "the installed program is a 64-bit Windows GUI program" "PE32+ executable (GUI) x86-64" \
  "$(file -b "$folder/koersdraaier.exe" | sed -En 's/^(PE32\+ executable) .*(\(GUI\)),? (x86-64).*/\1 \2 \3/p')"
shortcut=$(find "$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs" -iname 'koersdraaier.lnk' \
  2>/dev/null)
check "a Start-menu shortcut to the program" "Koersdraaier.lnk" "$(basename "${shortcut:-none}")"

# A click on the shortcut: Wine's start opens it as the shell does, and
# returns once it has started what the shortcut points to. The window must
# appear, and closing it as a close button does must end the program.
# Wine's desktop, which the first program of a session starts, keeps the
# display it was started with: the session without one ends first.
start_xvfb "$workdir"
unset DISPLAY  # the shortcut's start alone is given it
wineserver -w
window=""
if [ -n "$shortcut" ]; then
  started=$(date +%s%N)
  DISPLAY=$display wine start "$(winepath -w "$shortcut")" >"$workdir/shortcut.log" 2>&1 || true
  # What start says is why it started nothing.
  titled_pattern=$title_pattern titled_search=()
  DISPLAY=$display wait_for titled_shown 60 '[ -s "$workdir/shortcut.log" ]' && window=$titled
  [ -z "$window" ] || echo "figure: window shown $((($(date +%s%N) - started) / 1000000)) ms after the shortcut was opened"
fi
check "the shortcut starts the program: its window appears" "shown" \
  "${window:+shown}$([ -n "$window" ] || tr -d '\r' <"$workdir/shortcut.log" 2>/dev/null)"
if [ -n "$window" ]; then
  DISPLAY=$display "$close_helper" "$window"
  check "closing the window ends the program" "ended" \
    "$(timeout 20 wineserver -w && echo ended || echo "still running 20 s after the close request")"
fi
# Whatever of it still runs, ended: the uninstaller would wait for it.
wineserver -k 2>/dev/null || true
wineserver -w
registry=$(wine reg query "$uninstall_key" 2>/dev/null | tr -d '\r')
sed -n 's/^ \{4\}/registry: /p' <<<"$registry"
check "an entry in the list of installed programs" "DisplayName REG_SZ Koersdraaier" \
  "$(awk '$1 == "DisplayName" { print $1, $2, $3 }' <<<"$registry")"
check "its uninstaller" 'UninstallString REG_SZ "C:\Program Files\Koersdraaier\Uninstall.exe"' \
  "$(awk '$1 == "UninstallString" { $1 = $1; print }' <<<"$registry")"
# What the list of installed programs shows and lets the user do: the
# folder, the icon, the size in KiB (of the files installed, the uninstaller
# among them), and neither a change nor a repair, as numbers.
installed_kib=$(find "$folder" -type f -printf '%s\n' | awk '{ bytes += $1 } END { print int(bytes / 1024) }')
for value in \
  'InstallLocation REG_SZ C:\Program Files\Koersdraaier' \
  'DisplayIcon REG_SZ C:\Program Files\Koersdraaier\koersdraaier.exe' \
  "EstimatedSize REG_DWORD $(printf '0x%x' "$installed_kib")" \
  'NoModify REG_DWORD 0x1' \
  'NoRepair REG_DWORD 0x1'; do
  check "the entry's ${value%% *}" "$value" \
    "$(awk -v name="${value%% *}" '$1 == name { $1 = $1; print }' <<<"$registry")"
done

run "the silent uninstall" "C:\\Program Files\\Koersdraaier\\Uninstall.exe" /S
snapshot >"$workdir/after"
check "nothing left behind (files of drive C, registry)" "" \
  "$(diff "$workdir/before" "$workdir/after" || true)"

finish
