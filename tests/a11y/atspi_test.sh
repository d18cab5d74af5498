#!/usr/bin/env bash
# Runs the AT-SPI client against the real program on an Xvfb server and a
# session bus of their own, and leaves no process behind.
# Usage: atspi_test.sh PROGRAM PYTHON AT_SPI_BUS_LAUNCHER
set -euo pipefail
source "$(dirname "$0")/../desktop.sh"
name_arguments program python launcher -- "$@"

scratch_folder
start_xvfb "$workdir"
if ! wait_for 'xdpyinfo >/dev/null 2>&1' 5; then
  echo "FAIL: Xvfb did not come up on '$DISPLAY'"
  cat "$workdir/xvfb.log"
  exit 1
fi
export XDG_RUNTIME_DIR=$workdir HOME=$workdir LC_ALL=C.UTF-8
unset QT_QPA_PLATFORM WAYLAND_DISPLAY AT_SPI_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS
# The session bus ends with the client; the client ends the program and the
# accessibility bus it started. The outer limit keeps a stuck run from
# blocking CI.
status=0
timeout -k 5 100 dbus-run-session -- "$python" "$here/atspi_client.py" "$program" "$launcher" ||
  status=$?
if [ "$status" -ne 0 ] && [ -s "$workdir/xvfb.log" ]; then
  echo "Xvfb said:"
  cat "$workdir/xvfb.log"
fi
exit "$status"
