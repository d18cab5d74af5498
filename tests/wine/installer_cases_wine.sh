#!/usr/bin/env bash
# The installer as a user without administrator rights, a system
# administrator and a software packager run it, silently, under Wine, in a
# copy of the Wine prefix of its own for each case:
#   current-user   /S /CurrentUser, then an upgrade with a plain /S: under the
#                  user's own folder and registry, and there it stays;
#   all-users      /S /AllUsers /D=C:\Apps\Koersdraaier, then an upgrade with
#                  a plain /S: it stays in that folder;
#   unwritable     /S /D= a folder that cannot be made: it refuses;
#   running        an upgrade and an uninstall while the program runs: they
#                  refuse and change nothing; once it is closed, the upgrade
#                  is done;
#   close-retry    an uninstall started by hand while the program runs: it
#                  asks to close the program, changes nothing meanwhile, and
#                  once the program is closed and Retry chosen, removes it;
#   downgrade      an older version over a newer one: refused, unless told;
#   old-windows    Windows 7 and 8.1: refused.
# What "changes nothing" means: every file of drive C but the temporary ones
# (with the contents of the program's own) and the program's registry keys
# are as they were. The older version is the same program packaged again
# (from CPack's staging folder of the build) with the version number
# 0.1.0, older than any release, into the build folder's installer-0.1.0.
# Usage: installer_cases_wine.sh CASE INSTALLER.exe CPACK_CONFIG STAGING_FOLDER WM_DELETE_WINDOW_HELPER WINE_PREFIX
set -euo pipefail
source "$(dirname "$0")/../desktop.sh"
source "$here/wine.sh"
name_arguments case installer cpack_config staging close_helper prefix_template -- "$@"

scratch_folder app uninstaller
own_prefix "$prefix_template"
unset DISPLAY WAYLAND_DISPLAY
drive_c=$WINEPREFIX/drive_c
older=0.1.0
version=$(basename "$installer" | sed -E 's/^koersdraaier-([0-9.]+)-windows-x64\.exe$/\1/')
entry='Software\Microsoft\Windows\CurrentVersion\Uninstall\Koersdraaier'

# The exit codes the installer and the uninstaller document in their texts.
declare -A exit_code=([done]=0 [folder]=3 [running]=4 [newer]=5 [windows]=6)

# Every file and folder of drive C but the temporary ones, the contents of
# every file of the program's, and the program's registry keys and values
# as Wine's registry tells them now (read while programs run, unlike the
# prefix's registry files).
snapshot() {
  find "$drive_c" \( -ipath '*/temp' -o -ipath '*/temp/*' \) -prune -o -print | sort
  find "$drive_c" \( -ipath '*/temp' -o -ipath '*/temp/*' \) -prune -o -type f -ipath '*koersdraaier*' \
    -exec md5sum {} + | sort -k 2
  # reg's own word that a key is not there comes now on its error output,
  # now on its standard output (seen under Wine 10 on a busy machine): it is
  # no content of the registry.
  local root
  for root in HKLM HKCU; do
    wine reg query "$root\\$entry" /s 2>/dev/null | tr -d '\r' | grep -v '^reg: ' || true
    wine reg query "$root\\Software\\Het Koersdraaier-team" /s 2>/dev/null | tr -d '\r' |
      grep -v '^reg: ' || true
  done
}
# Starts the program installed in a folder on an Xvfb of the test's own and
# waits for its window (app and window are then its). Wine's desktop keeps
# the display of the session that started it: the installer's, without one,
# ends first.
start_installed() {  # folder
  wineserver -w
  start_xvfb "$workdir"
  wine "$1/koersdraaier.exe" >"$workdir/program.log" 2>&1 &
  app=$!
  wait_for_window 60 ||
    give_up "the window did not appear within 60 s, or Wine ended first: $(cat "$workdir/program.log")"
}
# Runs a Wine program to its end; status is then its exit status. The
# installer's own run is waited on by Wine; its output kept in run.log.
run() {  # program, arguments...
  local started
  started=$(date +%s%N)
  status=0
  wine "$@" >"$workdir/run.log" 2>&1 || status=$?
  echo "figure: $(basename "${1//\\//}") ${*:2}: status $status in $((($(date +%s%N) - started) / 1000000)) ms"
}
# Checks that a run ended with the named exit code and changed nothing.
check_refused() {  # description, exit code's name, snapshot before
  check "$1: exit status ${exit_code[$2]} ($2)" "${exit_code[$2]}" "$status"
  snapshot >"$workdir/after"
  check "$1: nothing changed (files of drive C, registry)" "" "$(diff "$3" "$workdir/after" || true)"
}

# Where a copy is and what its entry says: the files of the folder, the
# entry's version, folder and uninstaller, its Start-menu shortcut; and
# whether anything of the program is found in the other scope.
user_profile=$(find "$drive_c/users" -mindepth 1 -maxdepth 1 ! -iname public | head -n 1)
declare -A scope_root=([user]=HKCU [all]=HKLM)
declare -A scope_menu=([user]="$user_profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
  [all]="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs")
declare -A scope_folder=([user]="$user_profile/AppData/Local/Programs/Koersdraaier"
  [all]="$drive_c/Program Files/Koersdraaier")
copy_in() {  # scope, folder (unix)
  local scope=$1 folder=$2 registry
  echo "files: $(cd "$folder" 2>/dev/null && ls | LC_ALL=C sort | tr '\n' ' ')"
  registry=$(wine reg query "${scope_root[$scope]}\\$entry" 2>/dev/null | tr -d '\r' || true)
  for value in DisplayVersion InstallLocation UninstallString; do
    echo "$value: $(awk -v name="$value" '$1 == name { $1 = $2 = ""; sub(/^ +/, ""); print }' <<<"$registry")"
  done
  echo "shortcut: $(find "${scope_menu[$scope]}" -iname 'koersdraaier*.lnk' -printf '%f ' 2>/dev/null)"
}
expected_copy() {  # version, folder (Windows)
  echo "files: LEESMIJ.txt LICENTIE.txt Uninstall.exe koersdraaier.exe "
  echo "DisplayVersion: $1"
  echo "InstallLocation: $2"
  echo "UninstallString: \"$2\\Uninstall.exe\""
  echo "shortcut: Koersdraaier.lnk "
}
nothing_in() {  # scope
  local scope=$1
  check "nothing in the other scope's folder, registry and Start menu (${scope_root[$scope]})" \
    "files: |DisplayVersion: |InstallLocation: |UninstallString: |shortcut: " \
    "$(copy_in "$scope" "${scope_folder[$scope]}" | tr '\n' '|' | sed 's/|$//')"
}
windows_path() { winepath -w "$1" 2>/dev/null | tr -d '\r'; }

# The older installer, packaged from the same staging folder into the build
# folder once for every case and pass: the first to take the lock makes it,
# the others wait for it and take it while it is newer than the installer.
make_older() {
  local started into
  started=$(date +%s%N)
  into=$(dirname "$cpack_config")/installer-$older
  older_installer=$into/koersdraaier-$older-windows-x64.exe
  exec {lock}>"$into.lock"
  flock "$lock"
  if [ ! "$older_installer" -nt "$installer" ]; then
    rm -rf "$into"
    cpack --config "$cpack_config" -G NSIS -B "$into" -D CPACK_PACKAGE_VERSION=$older \
      -D CPACK_PACKAGE_FILE_NAME=koersdraaier-$older-windows-x64 -D CPACK_INSTALL_CMAKE_PROJECTS= \
      -D "CPACK_INSTALLED_DIRECTORIES=$staging;." >"$workdir/older.log" 2>&1 || {
      rm -rf "$into"
      give_up "the older installer could not be made: $(tail -n 20 "$workdir/older.log")"
    }
  fi
  exec {lock}>&-
  echo "figure: installer of version $older there in $((($(date +%s%N) - started) / 1000000)) ms"
}
# Uninstalls the copy whose entry is in the scope's registry through its
# UninstallString, as the list of installed programs does, and waits for the
# uninstaller's copy of itself; nothing may be left of either install.
uninstall_and_compare() {  # scope, snapshot before
  local command
  command=$({ wine reg query "${scope_root[$1]}\\$entry" /v UninstallString 2>/dev/null || true; } |
    tr -d '\r' | awk '$1 == "UninstallString" { $1 = $2 = ""; sub(/^ +/, ""); print }')
  command=${command#\"}
  command=${command%\"}
  [ -n "$command" ] || give_up "no UninstallString in ${scope_root[$1]}\\$entry"
  run "$command" /S
  wineserver -w
  check "the uninstall ends with status 0" 0 "$status"
  snapshot >"$workdir/after"
  check "nothing left behind (files of drive C, registry)" "" "$(diff "$2" "$workdir/after" || true)"
}

case $case in
  current-user | all-users)
    make_older
    if [ "$case" == current-user ]; then
      scope=user other=all switch=/CurrentUser folder=${scope_folder[user]} placement=()
    else
      scope=all other=user switch=/AllUsers folder=$drive_c/Apps/Koersdraaier placement=("/D=C:\\Apps\\Koersdraaier")
    fi
    # An administrator's folder of programs, there before and after.
    mkdir -p "$drive_c/Apps"
    snapshot >"$workdir/before"
    run "$older_installer" /S $switch "${placement[@]}"
    switches="/S $switch${placement[*]:+ ${placement[*]}}"
    check "$older with $switches: status 0" 0 "$status"
    check "$older with $switches: the copy and its entry" \
      "$(expected_copy $older "$(windows_path "$folder")")" "$(copy_in $scope "$folder")"
    nothing_in $other
    [ $scope == user ] || check "nothing under Program Files" "" "$(find "$drive_c/Program Files" -maxdepth 1 -iname '*koers*')"
    run "$installer" /S
    check "the upgrade to $version with a plain /S: status 0" 0 "$status"
    check "the upgrade to $version: in the same folder and scope" \
      "$(expected_copy "$version" "$(windows_path "$folder")")" "$(copy_in $scope "$folder")"
    nothing_in $other
    [ $scope == user ] || check "nothing under Program Files" "" "$(find "$drive_c/Program Files" -maxdepth 1 -iname '*koers*')"
    uninstall_and_compare $scope "$workdir/before"
    ;;
  unwritable)
    snapshot >"$workdir/before"
    run "$installer" /S '/D=Z:\proc\nope\Koersdraaier'
    check_refused "/S /D=Z:\\proc\\nope\\Koersdraaier (a folder that cannot be made)" folder "$workdir/before"
    ;;
  running)
    make_older
    run "$older_installer" /S
    check "$older installed: status 0" 0 "$status"
    folder=${scope_folder[all]}
    start_installed "$folder"
    snapshot >"$workdir/before"
    run "$installer" /S
    check_refused "the upgrade to $version while $older runs" running "$workdir/before"
    # _?= runs the uninstaller in place, so that its exit status is its own;
    # it must be the last argument, unquoted, hence the folder's short form.
    run "$folder/Uninstall.exe" /S "_?=$(winepath -s "$(windows_path "$folder")" 2>/dev/null | tr -d '\r')"
    check_refused "the uninstall while the program runs" running "$workdir/before"
    close_window "the program, closed, ends"
    wineserver -w
    run "$installer" /S
    check "the upgrade once the program is closed: status 0" 0 "$status"
    check "the upgrade once the program is closed: the copy and its entry" \
      "$(expected_copy "$version" "$(windows_path "$folder")")" "$(copy_in all "$folder")"
    ;;
  close-retry)
    run "$installer" /S
    check "$version installed: status 0" 0 "$status"
    folder=${scope_folder[all]}
    start_installed "$folder"
    program_window=$window
    snapshot >"$workdir/before"
    # The uninstaller's windows: its pages and its question, named after the
    # program as the program's own window is.
    uninstaller_windows() {
      xdotool search --onlyvisible --name '^Koersdraaier' 2>/dev/null | grep -vcx "$program_window" || true
    }
    # Sluiten on the last page, pressed until the uninstaller has ended: it
    # takes the key once the removal is done.
    closed_when_done() {
      kill -0 "$uninstaller" 2>/dev/null || return 0
      xdotool key Return
      return 1
    }
    wine "$folder/Uninstall.exe" "_?=$(winepath -s "$(windows_path "$folder")" 2>/dev/null | tr -d '\r')" \
      >"$workdir/uninstaller.log" 2>&1 &
    uninstaller=$!
    wait_for '[ "$(uninstaller_windows)" -eq 1 ]' 30 '! kill -0 $uninstaller 2>/dev/null' ||
      give_up "the uninstaller's page did not appear"
    xdotool key Return  # Verwijderen, on the page that asks for it
    check "it asks to close the program" "asked" \
      "$(wait_for '[ "$(uninstaller_windows)" -eq 2 ]' 30 '! kill -0 $uninstaller 2>/dev/null' && echo asked)"
    snapshot >"$workdir/after"
    check "while it asks: nothing changed (files of drive C, registry)" "" \
      "$(diff "$workdir/before" "$workdir/after" || true)"
    window=$program_window
    close_window "the program, closed, ends"
    xdotool key Return  # Retry, the question's first button
    check "once the program is closed, Retry removes it" "removed" \
      "$(wait_for '[ ! -e "$folder/koersdraaier.exe" ] && [ "$(uninstaller_windows)" -eq 1 ]' 30 \
        '! kill -0 $uninstaller 2>/dev/null' && echo removed)"
    status="still running 30 s on"
    if wait_for closed_when_done 30; then
      status=0
      wait "$uninstaller" || status=$?
    fi
    check "the uninstaller ends with status 0" 0 "$status"
    check "its entry is gone" "gone" "$(wine reg query "HKLM\\$entry" >/dev/null 2>&1 && echo there || echo gone)"
    ;;
  downgrade)
    make_older
    run "$installer" /S
    check "$version installed: status 0" 0 "$status"
    folder=${scope_folder[all]}
    snapshot >"$workdir/before"
    run "$older_installer" /S
    check_refused "$older over $version" newer "$workdir/before"
    run "$older_installer" /S /AllowDowngrade
    check "$older over $version with /AllowDowngrade: status 0" 0 "$status"
    check "$older over $version with /AllowDowngrade: the copy and its entry" \
      "$(expected_copy $older "$(windows_path "$folder")")" "$(copy_in all "$folder")"
    ;;
  old-windows)
    for windows in win7 win81; do
      wine winecfg -v $windows >/dev/null 2>&1
      wineserver -w
      echo "Wine reports: $(wine cmd /c ver 2>/dev/null | tr -d '\r' | grep -i windows)"
      snapshot >"$workdir/before"
      run "$installer" /S
      check_refused "/S under Wine reporting $windows" windows "$workdir/before"
      wineserver -w
    done
    ;;
  *) give_up "no case $case" ;;
esac

finish
