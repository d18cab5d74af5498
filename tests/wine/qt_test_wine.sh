#!/usr/bin/env bash
# Runs a Windows Qt Test program under Wine as a Windows desktop runs it: on
# Qt's windows platform, with the Windows style, focus and fonts, on an Xvfb
# of its own (800 by 800, the screen of the offscreen platform the Linux runs
# use) and in a copy of the Wine prefix of its own, so that programs run side
# by side share no desktop, focus or clipboard. The face the prefix gives
# the dialog font is printed first. Ends with the program's status.
# Usage: qt_test_wine.sh WINE_PREFIX PROGRAM.exe [ARGUMENT...]
set -euo pipefail
prefix_template=$1
program=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../desktop.sh"
source "$here/wine.sh"

scratch_folder
own_prefix "$prefix_template"
start_xvfb "$workdir" 800x800x24
export DISPLAY=$display
unset WAYLAND_DISPLAY
# The pointer in the screen's corner, off the test's windows, whose controls
# the Windows styles light under it.
xdotool mousemove 799 799
# The face GDI hands out for the dialog font, as the prefix's registry
# substitutes it.
echo "wine: MS Shell Dlg 2 is $(tr -d '\r' <"$WINEPREFIX/system.reg" |
  sed -n 's/^"MS Shell Dlg 2"="\(.*\)"$/\1/p' | head -n 1)"
# Wine's own services start with the first program and keep the output they
# were given open: started here, they hold none of the test's open.
# The server kept running until the end, so that no program meets it as it
# quits.
wineserver -p
wine cmd /c exit </dev/null >/dev/null 2>&1
# On the windows platform, a test program's own output does not reach a
# pipe under Wine: Qt Test writes its log to a file, shown afterwards.
set +e
wine "$program" -o "Z:$workdir/log.txt,txt" "$@"
status=$?
set -e
tr -d '\r' <"$workdir/log.txt" 2>/dev/null || echo "(no log written: status $status)"
exit "$status"
