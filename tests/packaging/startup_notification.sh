#!/usr/bin/env bash
# The desktop entry says StartupNotify=true, so a launcher gives the program a
# startup id and shows a busy cursor until the program says it is up. Started
# with one on its own Xvfb server, as a launcher starts it, the program must
# send the "remove" message for that id once its window is shown.
# Usage: startup_notification.sh PROGRAM STARTUP-LISTENER
set -euo pipefail
source "$(dirname "$0")/../desktop.sh"
name_arguments program listener -- "$@"

scratch_folder app listening
start_xvfb "$workdir"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
# A session bus that is not there, so that no bus is launched for the program.
export LC_ALL=C XDG_RUNTIME_DIR="$workdir" DBUS_SESSION_BUS_ADDRESS="unix:path=$workdir/no-bus"

"$listener" 20 >"$workdir/messages" 2>"$workdir/listener.log" &
listening=$!
wait_for "grep -q '^listening$' '$workdir/messages'" 5 "! kill -0 $listening 2>/dev/null" ||
  give_up "the startup listener did not start listening within 5 s: $(cat "$workdir/listener.log")"

id="koersdraaier-test-$$_TIME0"
DESKTOP_STARTUP_ID=$id "$program" &
app=$!
set +e
wait "$listening"
status=$?
set -e
listening=
check "the listener saw a remove message in time" 0 "$status"
check "the program removed its own startup id" "remove: ID=$id" \
  "$(grep '^remove:' "$workdir/messages" | head -n 1)"
check "the program is still running" 0 "$(kill -0 "$app" 2>/dev/null; echo $?)"

finish
