#!/usr/bin/env bash
# Starts the Windows program under Wine as a user would, on an Xvfb of the
# test's own and in a copy of the Wine prefix of its own, and runs the UI
# Automation client beside it in the same prefix: what a Windows screen
# reader reads of the window, where the focus goes on Tab and which boxes
# tell of their new text on Enter (uia_client.cpp has the expectations).
# The program must outlive the client's questions and then close as a close
# button closes it.
# Usage: uia_wine.sh PROGRAM.exe UIA_CLIENT.exe WM_DELETE_WINDOW_HELPER WINE_PREFIX
set -euo pipefail
source "$(dirname "$0")/../desktop.sh"
source "$here/wine.sh"
name_arguments program client close_helper prefix_template -- "$@"

scratch_folder app
own_prefix "$prefix_template"
start_xvfb "$workdir"
# A program that crashes ends at once, rather than waiting behind Wine's
# crash dialog, and leaves the debugger's backtrace in crash.txt.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger \
  /d 'cmd.exe /c winedbg --auto %ld %ld >C:\crash.txt 2>&1' /f >/dev/null 2>&1
unset QT_QPA_PLATFORM WAYLAND_DISPLAY LANGUAGE LC_NUMERIC LANG

wine "$program" >"$workdir/program.log" 2>&1 &
app=$!
wait_for_window 60 ||
  give_up "the window did not appear within 60 s, or Wine ended first: $(cat "$workdir/program.log")"
started=$(date +%s%N)
status=0
timeout -k 5 90 wine "$client" </dev/null 2>"$workdir/client.log" | tr -d '\r' || status=$?
echo "figure: the client read the window, 24 Tabs and one Enter in $((($(date +%s%N) - started) / 1000000)) ms"
check "the UI Automation client finds every check as expected" 0 "$status"
[ "$status" == 0 ] || sed 's/^/client: /' "$workdir/client.log"
if kill -0 "$app" 2>/dev/null; then
  close_window "closing the window ends the program with status 0" 20
else
  await_exit
  check "the program still runs after the client" "running" "ended with status $status"
fi
[ "$failures" == 0 ] || [ ! -f "$WINEPREFIX/drive_c/crash.txt" ] ||
  tr -d '\r' <"$WINEPREFIX/drive_c/crash.txt" | sed -n '1,/^Modules:/p' | sed 's/^/crash: /'
[ "$failures" == 0 ] || tr -d '\r' <"$workdir/program.log" | tail -n 80 | sed 's/^/program: /'
finish
