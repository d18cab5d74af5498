#!/usr/bin/env bash
# Runs the real program under real X11 window managers, each in its default
# settings on an Xvfb of its own, and asks each for what a fixed-size window
# should not get: resizes from a pager or script (wmctrl -e) from either
# corner, full screen and maximised (wmctrl -b), and the window manager's own
# keys for them. After each request the window must be back in its normal
# state, its client area at its own size and place, as the end-to-end test
# measures them.
#
# Each request is followed by a marker that the window manager handles after
# it (the "above" state of a small window of the test's own, away from the
# program's, toggled), so that a request is known to have been handled
# before the window is looked at; the window must then hold its
# normal state, size and place for a while. Nothing waits a fixed time.
# Usage: window_managers_test.sh PROGRAM [WINDOW-MANAGER...]
set -euo pipefail
source "$(dirname "$0")/../desktop.sh"
source "$here/window_managers.sh"
name_arguments program -- "$@"
wms=("${rest[@]}")
[ ${#wms[@]} -gt 0 ] || wms=(icewm fluxbox xfwm4)

scratch_folder app marker wm settings bus

# The window's states beside the focus and the marker's; its looks are
# those and its geometry.
states() {
  timeout 10 xprop -id "$window" _NET_WM_STATE 2>/dev/null | grep -oE '_NET_WM_STATE_[A-Z_]+' |
    grep -vxE '_NET_WM_STATE_(FOCUSED|ABOVE)' | sed 's/_NET_WM_STATE_//' | sort | tr '\n' ' ' || true
}
looks() { echo "$(geometry_of "$window") / states: $(states)"; }
# Holds the given looks (by default any) for 0.5 s on end, within 20 s;
# settled is then what it held.
settles() {  # [looks]
  wait_until_settled looks 0.5 20 ${1+"$1"}
}
settles_normal() { settles "$normal"; }
above() { timeout 10 xprop -id "$marker_window" _NET_WM_STATE 2>/dev/null | grep -c _NET_WM_STATE_ABOVE || true; }
# Toggles the marker and waits up to 20 s for the window manager to have
# handled it, and with it every request sent before.
handled() {
  local before
  before=$(above)
  wmctrl -i -r "$marker_window" -b toggle,above
  wait_for '[ "$(above)" != "$before" ]' 20
}

# Starts the program and waits for its window to settle; normal is then how
# it looks in its normal state, at the size it was built with (as it asks
# for it) and at its place.
start_program() {
  "$program" &
  app=$!
  find_window "$name" --all --pid "$app"
  expected_size=$(timeout 10 xprop -id "$window" WM_NORMAL_HINTS |
    sed -nE 's/.*program specified maximum size: ([0-9]+) by ([0-9]+).*/\1 \2/p')
  normal="88 45 $expected_size IsViewable / states: "
  settles_normal || true
}

# Every window manager gets every request; each key is sent to the window
# with the focus, the program's.
# request | what is sent
requests=$(
  cat <<'TABLE'
resized from the bottom-right (wmctrl -e)|wmctrl -i -r $window -e 0,-1,-1,500,500
resized from the top-left (wmctrl -e, south-east gravity)|wmctrl -i -r $window -e 9,-1,-1,500,500
shrunk (wmctrl -e)|wmctrl -i -r $window -e 0,-1,-1,200,150
resized by another program (xdotool windowsize)|xdotool windowsize $window 450 300
full screen (wmctrl -b)|wmctrl -i -r $window -b add,fullscreen
maximised (wmctrl -b)|wmctrl -i -r $window -b add,maximized_vert,maximized_horz
the full-screen key Alt+F11|xdotool windowactivate --sync $window key alt+F11
the maximise key Alt+F10|xdotool windowactivate --sync $window key alt+F10
TABLE
)

export LC_ALL=C
unset QT_QPA_PLATFORM WAYLAND_DISPLAY QT_SCALE_FACTOR DBUS_SESSION_BUS_ADDRESS
for name in "${wms[@]}"; do
  wm_home "$name"
  start_xvfb "$folder" 1024x768x24
  start_wm "$name" "$folder"
  xmessage -geometry +800+600 -title koers-marker marker &
  marker=$!
  wait_for_titled '^koers-marker$' 20 "$marker" ||
    give_up "$name: the marker window did not appear within 20 s"
  marker_window=$titled

  start_program
  check "$name: the window opens at 88, 45 in its normal state" "$normal" "$(looks)"

  while IFS='|' read -r request command; do
    # Each request starts from a window in its normal state: one that a
    # request left otherwise is started afresh.
    if [ "$(looks)" != "$normal" ]; then
      stop "$app"
      start_program
    fi
    eval "$command" >/dev/null 2>&1 || true
    if ! handled; then
      check "$name, $request: the window manager handled it" handled "not within 20 s"
      continue
    fi
    settles_normal || true
    check "$name, $request: back in its normal state, size and place" "$normal" "$(looks)"
    kill -0 "$app" 2>/dev/null || give_up "$name, $request: the program ended"
  done <<<"$requests"

  # A move at the window's own size is the user's: the window stays there,
  # and comes back there from full screen. (Fluxbox answers a wmctrl move
  # with a taller window: a program's move is asked for instead.)
  if [ "$(looks)" != "$normal" ]; then
    stop "$app"
    start_program
  fi
  xdotool windowmove "$window" 300 200
  handled && settles || true
  moved=$settled
  check "$name, moved: it stays where it was moved, at its size" "moved, $expected_size IsViewable" \
    "$(awk '{print ($1 " " $2 == "88 45" ? "not moved" : "moved") ",", $3, $4, $5}' <<<"$moved")"
  wmctrl -i -r "$window" -b add,fullscreen
  handled && settles "$moved" || true
  check "$name, moved, then full screen: back where it was moved" "$moved" "$(looks)"
  end_processes
done

finish
