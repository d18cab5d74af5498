#!/usr/bin/env bash
# Runs the real program as a native Wayland client of weston and drives it as
# a user would: types into it and reads the boxes back, asks for a maximised,
# full-screen, minimised and resized window through Qt's title bar and
# through weston's own key and pointer bindings, and closes it. Then, with
# both an X display and a Wayland socket present, checks that it comes up on
# X11 at its stored position.
#
# weston runs nested in its own Xvfb (its X11 backend): its headless backend
# has no seat, so no key or pointer event could reach a client there, nor
# trigger weston's bindings. The program's side of the protocol is read from
# its WAYLAND_DEBUG log; the boxes are read through weston's Xwayland, which
# hands the Wayland clipboard to X clients without taking the focus.
# Usage: wayland_test.sh PROGRAM WM_DELETE_WINDOW_HELPER SCREEN_PIXELS_HELPER
set -euo pipefail
source "$(dirname "$0")/../desktop.sh"
name_arguments program close_helper screen_pixels -- "$@"
scratch_folder app weston

# wait_for for a step the rest depends on: the test ends there if it fails.
must() {  # description, command, seconds
  wait_for "$2" "$3" && return 0
  give_up "$1"
}
source "$here/wayland.sh"
read_qt_version "$program"

start_session 640 520

cat >"$workdir/weston.ini" <<EOF
[core]
idle-time=0
[shell]
panel-position=none
locking=false
animation=none
close-animation=none
startup-animation=none
[input-method]
path=
EOF
socket=koers-test-$$
weston --backend=x11-backend.so --use-pixman --width=$width --height=$height \
  --socket="$socket" --xwayland --config="$workdir/weston.ini" --log="$workdir/weston.log" \
  >/dev/null 2>&1 &
weston=$!
must "weston starts, with its Xwayland" \
  '[ -S "$workdir/$socket" ] && grep -q "xserver listening on display" "$workdir/weston.log"' 20
xwayland=$(grep -o 'xserver listening on display :[0-9]*' "$workdir/weston.log" | grep -o ':[0-9]*$')
compositor_window=$(timeout 10 xdotool search --sync --class '^Weston Compositor$' | head -n 1)
xdotool windowfocus --sync "$compositor_window"

log=$workdir/program.log
env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$socket" WAYLAND_DEBUG=client \
  "$program" 2>"$log" &
app=$!
must "the program's window opens and takes the keyboard" \
  'grep -aqE "wl_keyboard[@#][0-9]+\.enter\(" "$log"' 20
check "title" 1 "$(grep -ac 'set_title("Koersdraaier ver. 2.1")' "$log")"
check "app id" 1 "$(grep -ac 'set_app_id("koersdraaier")' "$log")"

# The window's size as it last told the compositor (its xdg geometry).
window_size() {
  grep -aoE 'set_window_geometry\(0, 0, [0-9]+, [0-9]+\)' "$log" | tail -n 1 |
    sed -E 's/.*\(0, 0, ([0-9]+), ([0-9]+)\)/\1 x \2/'
}
size=$(window_size)
frame=$(frames_since 1)
# The window without Qt's frame, as a full-screen window is drawn: its size as
# first told (Qt 6.11 adds its frame to the minimum it tells later).
content=$(grep -aoE 'set_min_size\([0-9]+, [0-9]+\)' "$log" | head -n 1 | sed -E 's/.*\(([0-9]+), ([0-9]+)\)/\1x\2/')
check "the window tells the compositor its fixed size as its minimum" 1 "$(grep -ac 'set_min_size(364, 420)' "$log")"

# weston's X11 backend moves its pointer by the X pointer's relative motion;
# pressing it into a corner puts both at the same place.
xdotool mousemove $((width - 1)) $((height - 1)) sleep 0.1 mousemove 0 0 sleep 0.1
# Finds where the window's surface starts on the output, from the surface
# position of a pointer motion into it. The window always covers the
# output's middle: the compositor places it whole on the output.
find_surface() {
  xdotool mousemove $((width / 2 - 20)) $((height / 2 - 20)) sleep 0.2
  local from
  from=$(($(log_lines) + 1))
  xdotool mousemove $((width / 2)) $((height / 2))
  must "the window is on the screen, under the pointer" \
    '[ -n "$(log_since $from "wl_pointer[@#][0-9]+\.(enter|motion)\(.*\)$")" ]' 5
  read -r left top < <(log_since $from "wl_pointer[@#][0-9]+\.(enter|motion)\(.*\)$" | tail -n 1 |
    sed -E 's/.*, ([0-9.]+), ([0-9.]+)\)$/\1 \2/' |
    awk -v x=$((width / 2)) -v y=$((height / 2)) '{printf "%d %d\n", x - int($1), y - int($2)}')
}
click() {  # x, y on the window's surface
  find_surface
  xdotool mousemove $((left + $1)) $((top + $2)) sleep 0.1 click 1
}
# Where the form's client area starts on the surface: inside Qt's frame, as
# wide at the bottom as at the sides.
client_left=$(((${size%% *} - 364) / 2))
client_top=$((${size##* } - 420 - client_left))
# Qt's title bar on Wayland: its buttons from the right edge, 15 px down.
title_button() {  # close, maximise or minimise: x from the surface's left
  local w=${size%% *}
  case $1 in close) echo $((w - 18)) ;; maximise) echo $((w - 40)) ;; minimise) echo $((w - 63)) ;; esac
}

# Samples the window on the screen: a currency label's face (after its caption)
# is the window's own face, and the credit banner and the strip beside a row
# picture's image are their fixed grey.
drawn_whole() {  # description
  find_surface
  local x=$((left + client_left)) y=$((top + client_top))
  local colours
  colours=$(timeout 10 "$screen_pixels" $((x + 4)) $((y + 4)) $((x + 240)) $((y + 24)) \
    $((x + 9)) $((y + 401)) $((x + 40)) $((y + 24)) | tr '\n' ',')
  IFS=, read -r face label banner picture <<<"$colours"
  check "$1: a currency label is drawn on the window's face" "$face" "$label"
  check "$1: the credit banner is drawn in its grey" "192 192 192" "$banner"
  check "$1: a row picture is drawn in its grey" "192 192 192" "$picture"
}
drawn_whole "at start"

# Reads the box that has the focus through weston's Xwayland: its clipboard
# is first given a marker by a clipboard server of the test's own, which ends
# once the program's copy has taken the clipboard over.
read_focused_box() {
  local mark="clipboard marker $BASHPID" value=""
  printf '%s' "$mark" | DISPLAY="$xwayland" xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
  echo $! >>"$workdir/clipboard-servers"
  wait_for '[ "$(timeout 5 env DISPLAY="$xwayland" xclip -o -selection clipboard 2>/dev/null)" == "$mark" ]' 10 ||
    { printf '(the clipboard did not take the marker within 10 s)'; return; }
  xdotool key --clearmodifiers ctrl+a ctrl+c
  wait_for 'value=$(timeout 5 env DISPLAY="$xwayland" xclip -o -selection clipboard 2>/dev/null) &&
    [ "$value" != "$mark" ]' 10 || value="(nothing copied within 10 s)"
  printf '%s' "$value"
}
convert_hundred_marks

# Each request must reach the compositor (its answer, or the request itself,
# is in the log), and leave the program running at its size, drawn whole. A
# maximised or full-screen state is asked back. weston gives the fixed window
# other sizes all the same, and ends the connection of a client that does not
# draw a maximised window at the size asked for: where Qt tells the window its
# states before its size, nothing is drawn at another size; Qt 6.11 draws a
# configure's size before the window hears of the states that come with it,
# and the window is drawn at that size once, as asked.
request() {  # description, pattern of the proof in the log, action...
  local description=$1 proof=$2 from
  shift 2
  from=$(($(log_lines) + 1))
  "$@"
  wait_for '[ -n "$(log_since $from "$proof")" ] || ! running' 5 || true
  wait_for '[ "$(window_size)" == "$size" ] || ! running' 5 || true
  # An observation window: what the compositor and the program still make of
  # the request (a configure answered, a frame drawn) comes within this
  # second on a busy machine. The protocol log itself never falls quiet: the
  # text cursor's blinking draws the window anew twice a second.
  sleep 1
  check "$description: reached the compositor" 1 "$([ -n "$(log_since $from "$proof")" ] && echo 1 || echo 0)"
  if [ "$proof" == "$output_sized" ]; then
    check "$description: then asks for its normal state back" 1 \
      "$([ -n "$(log_since $from "unset_(maximized|fullscreen)\(")" ] && echo 1 || echo 0)"
  fi
  check "$description: no frame drawn at a size the compositor did not ask for" "" \
    "$(unasked_frames_since $from "$frame" "$content")"
  if [ "$states_first" == 1 ]; then
    check "$description: no frame drawn at another size" "" "$(other_frames_since $from "$frame" "$content")"
  fi
  check "$description: still running" 1 "$(running && echo 1 || echo 0)"
  check "$description: size unchanged" "$size" "$(window_size)"
  running && drawn_whole "$description"
  end_if_ended
}
output_sized="xdg_toplevel[@#][0-9]+\.configure\($width, $height, "
request "Maximise in the title bar" "xdg_toplevel[@#][0-9]+\.set_maximized\(" \
  click "$(title_button maximise)" 15
request "weston's Super+Shift+M (maximise)" "$output_sized" xdotool key super+shift+m
request "weston's Super+Shift+F (full screen)" "$output_sized" xdotool key super+shift+f
shown() { grep -ac 'set_title("Koersdraaier ver. 2.1")' "$log"; }
minimise() {  # and wait for the window to be shown again
  click "$(title_button minimise)" 15
  wait_for '[ "$(shown)" -gt "$shown_before" ] || ! running' 5 || true
}
shown_before=$(shown)
request "Minimise in the title bar" "set_minimized\(" minimise
check "minimised: the window is shown again" $((shown_before + 1)) "$(shown)"
resize_by_weston() {  # Super and the right button, dragged from near the bottom-right corner
  find_surface
  local w=${size%% *} h=${size##* }
  xdotool mousemove $((left + w - 20)) $((top + h - 20)) sleep 0.1 keydown super mousedown 3 \
    sleep 0.2 mousemove $((left + w + 20)) $((top + h + 10)) sleep 0.2 \
    mousemove $((left + w + 60)) $((top + h + 40)) sleep 0.2 mouseup 3 keyup super
}
request "weston's Super+right button (resize)" \
  "xdg_toplevel[@#][0-9]+\.configure\([1-9][0-9]*, [1-9][0-9]*, " resize_by_weston

# Still a working window: a click into the guilder box, an amount and Enter.
click $((client_left + 248 + 50)) $((client_top + 16 + 9))
xdotool key ctrl+a
xdotool type --delay 20 "10"
xdotool key Return Tab
check "after all that, Enter in the guilder box still converts" "8.88" "$(read_focused_box)"

click "$(title_button close)" 15
await_exit
check "the close button ends the program with status 0" 0 "$status"
[ "$status" == 0 ] || grep -av '^\[' "$log" | tail -n 20 || true

# With both an X display and a Wayland socket the program is an X11 client,
# at its stored position (this X server has no window manager to move it).
log=$workdir/both.log
env WAYLAND_DISPLAY="$socket" WAYLAND_DEBUG=client "$program" 2>"$log" &
app=$!
must "both sockets: the window opens on X11" \
  'window=$(xdotool search --name "$title_pattern" | head -n 1) && [ -n "$window" ]' 20
read -r x y _ <<<"$(geometry_of "$window")"
check "both sockets: on X11 at 88, 45" "88 45" "$x $y"
check "both sockets: no Wayland connection" 0 "$(grep -ac 'wl_display[@#]' "$log")"
close_window "both sockets: closing ends the program with status 0"

finish
