#!/usr/bin/env bash
# Starts the Windows program under Wine with Qt's messages of its Windows
# platform on, and checks that the dpi awareness its manifest gives the
# process agrees with the one Qt sets at start: Qt warns of none.
# Usage: dpi_awareness_wine.sh PROGRAM.exe WM_DELETE_WINDOW_HELPER WINE_PREFIX
set -euo pipefail
source "$(dirname "$0")/../desktop.sh"
source "$here/wine.sh"
name_arguments program close_helper prefix_template -- "$@"

scratch_folder app
own_prefix "$prefix_template"
start_xvfb "$workdir"
# Wine passes no QT_ variable of the host on to a Windows program: they are
# set in the user's environment of the prefix. A program without a console
# logs to stderr only when told to.
for setting in \
  "QT_LOGGING_RULES=qt.qpa.*.warning=true;qt.qpa.windows.debug=true" \
  "QT_MESSAGE_PATTERN=%{type} %{category}: %{message}" \
  "QT_FORCE_STDERR_LOGGING=1"; do
  wine reg add 'HKCU\Environment' /v "${setting%%=*}" /d "${setting#*=}" /f >/dev/null 2>&1
done
wineserver -w

wine "$program" >"$workdir/program.log" 2>&1 &
app=$!
wait_for_window 60 ||
  give_up "the window did not appear within 60 s, or Wine ended first: $(cat "$workdir/program.log")"
close_window "closing the window ends the program with status 0" 20
tr -d '\r' <"$workdir/program.log" | grep -i 'dpi' >"$workdir/dpi.log" || true
sed 's/^/qt: /' "$workdir/dpi.log"

# Per-monitor v2 came with Windows 10 1703. Wine 8 lacks it (Wine 10 has it)
# and refuses it as an invalid parameter; Qt then warns and falls back to
# per-monitor awareness, which Wine grants: a difference of Wine from
# Windows, not of the manifest.
wine_lacks_v2='^warning .*SetProcessDpiAwarenessContext.*PER_MONITOR_AWARE_V2.*(0x57|Invalid parameter)'
if grep -Eq "$wine_lacks_v2" "$workdir/dpi.log"; then
  echo "note: this Wine ($(wine --version)) lacks per-monitor v2 awareness"
fi
check "Qt warns of nothing about the dpi awareness" "" \
  "$(grep -E '^(warning|critical)' "$workdir/dpi.log" | grep -Ev "$wine_lacks_v2" || true)"
finish
