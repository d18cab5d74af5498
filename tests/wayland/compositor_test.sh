#!/usr/bin/env bash
# Runs the real program as a native Wayland client of a desktop's own
# compositor, KDE Plasma's KWin or GNOME's mutter, and tries on its window
# what a user of that desktop would: the title bar's buttons, the
# compositor's keys for maximise and tiling, a double-click on the title bar,
# a drag at the window's corner, and Alt+F4. The window must be fixed as the
# compositor knows it (its largest size is its smallest), keep running, and
# never be drawn at a size other than its own.
#
# The compositor runs nested in the test's own Xvfb, in its X11 windowed
# mode (mutter 49 and later: its devkit's viewer window), where xdotool's
# keys and pointer reach it as a user's; the program's side of the protocol
# is read from its WAYLAND_DEBUG log.
# Usage: compositor_test.sh COMPOSITOR PROGRAM SCREEN_PIXELS CURSOR_IMAGE  (kwin or mutter)
set -euo pipefail
source "$(dirname "$0")/../desktop.sh"
name_arguments compositor program screen_pixels cursor_image -- "$@"

scratch_folder app compositor_process wireplumber_process pipewire_process bus

source "$here/wayland.sh"
read_qt_version "$program"

start_session 800 600

# Both compositors want a session bus: one of the test's own.
dbus-daemon --session --nofork --address="unix:path=$workdir/bus" >"$workdir/bus.log" 2>&1 &
bus=$!
export DBUS_SESSION_BUS_ADDRESS="unix:path=$workdir/bus"
wait_for '[ -S "$workdir/bus" ]' 10 || give_up "the session bus did not start"

socket=koers-test-$$
case $compositor in
  kwin)
    # kwin_wayland carries a file capability (to raise its own limits) that
    # a container lacking it may not start; a copy has none and runs the
    # same. KWin takes its own Qt platform plugin only under its own name.
    mkdir "$workdir/kwin"
    cp "$(command -v kwin_wayland)" "$workdir/kwin/kwin_wayland"
    "$workdir/kwin/kwin_wayland" --x11-display "$DISPLAY" --socket "$socket" \
      --width $width --height $height --no-lockscreen >"$workdir/compositor.log" 2>&1 &
    ;;
  mutter)
    if mutter --help 2>&1 | grep -q -- --nested; then
      mutter --nested --wayland --no-x11 --wayland-display "$socket" \
        >"$workdir/compositor.log" 2>&1 &
    else
      # mutter 49 and later run nested only as --devkit: its monitor is a
      # virtual one, sent as a PipeWire screen cast to mutter-dev-bin's
      # viewer, a GTK window on the test's X server that hands its keys and
      # pointer on to mutter. PipeWire wants WirePlumber to link the cast.
      for part in /usr/libexec/mutter-devkit pipewire wireplumber; do
        command -v "$part" >/dev/null || {
          echo "SKIP: $(mutter --version | head -n 1) runs nested only with --devkit, which" \
            "needs mutter-dev-bin's viewer, pipewire and wireplumber: $part is missing"
          exit 77
        }
      done
      pipewire >"$workdir/pipewire.log" 2>&1 &
      pipewire_process=$!
      wait_for '[ -S "$workdir/pipewire-0" ]' 10 '! kill -0 $pipewire_process' ||
        give_up "PipeWire did not start: $(tail -n 5 "$workdir/pipewire.log")"
      wireplumber >"$workdir/wireplumber.log" 2>&1 &
      wireplumber_process=$!
      mutter --devkit --wayland --no-x11 --wayland-display "$socket" \
        >"$workdir/compositor.log" 2>&1 &
    fi
    ;;
  *) give_up "no such compositor: $compositor" ;;
esac
compositor_process=$!
wait_for '[ -S "$workdir/$socket" ]' 30 '! kill -0 $compositor_process' ||
  give_up "$compositor did not start: $(tail -n 5 "$workdir/compositor.log")"
# The devkit's monitor comes once its viewer takes the screen cast.
[ -z "${pipewire_process:-}" ] ||
  wait_for 'grep -q "Added virtual monitor" "$workdir/compositor.log"' 30 '! kill -0 $compositor_process' ||
  give_up "mutter's devkit showed no monitor: $(tail -n 5 "$workdir/compositor.log")"

log=$workdir/program.log
env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$socket" WAYLAND_DEBUG=client \
  "$program" 2>"$log" &
app=$!
# The compositor's X window has the whole screen; the X server gives the
# keys to the window under the pointer.
xdotool mousemove $((width / 2)) $((height - 5))
wait_for 'grep -aqE "wl_keyboard[@#][0-9]+\.enter\(" "$log"' 20 '! running' ||
  give_up "the program's window did not open and take the keyboard"

# The window's size as it last told the compositor (its xdg geometry).
window_size() {
  grep -aoE 'set_window_geometry\(0, 0, [0-9]+, [0-9]+\)' "$log" | tail -n 1 |
    sed -E 's/.*\(0, 0, ([0-9]+), ([0-9]+)\)/\1 x \2/'
}
wait_for '[ -n "$(frames_since 1)" ]' 10 || give_up "the window was not drawn"
size=$(window_size)
frame=$(frames_since 1)
echo "the window: $size, drawn as $frame"

minimum=$(grep -aoE 'set_min_size\([0-9]+, [0-9]+\)' "$log" | tail -n 1 | grep -oE '[0-9]+, [0-9]+')
content=${minimum/, /x}
check "the window tells the compositor its largest size is its smallest" \
  "set_max_size($minimum)" "$(grep -aoE 'set_max_size\([0-9]+, [0-9]+\)' "$log" | tail -n 1)"

# Where the window's surface starts on the screen (left, top), from the
# surface position of a pointer motion into it. A tiling key may have moved
# the window: it is looked for where it was last, then at the middle of the
# screen, of its halves and of its quarters.
find_surface() {
  local places=() place x y from
  [ -z "${left:-}" ] || places+=("$((left + surface_width / 2)) $((top + surface_height / 2))")
  places+=("$((width / 2)) $((height / 2))")
  for place in "1 2" "3 2" "2 1" "2 3" "1 1" "3 1" "1 3" "3 3"; do
    places+=("$((width * ${place% *} / 4)) $((height * ${place#* } / 4))")
  done
  # mutter tells of the pointer's entering a surface, but not always of its
  # motion inside: it comes in from a corner of the screen, the one the
  # window does not cover.
  for place in "${places[@]}"; do
    read -r x y <<<"$place"
    for outside in "0 0" "$((width - 1)) $((height - 1))"; do
      # shellcheck disable=SC2086
      xdotool mousemove $outside sleep 0.1
      from=$(($(log_lines) + 1))
      xdotool mousemove "$x" "$y"
      wait_for '[ -n "$(log_since $from "wl_pointer[@#][0-9]+\.(enter|motion)\(.*\)$")" ]' 1 && break
    done
    [ -n "$(log_since $from "wl_pointer[@#][0-9]+\.(enter|motion)\(.*\)$")" ] || continue
    read -r left top < <(log_since $from "wl_pointer[@#][0-9]+\.(enter|motion)\(.*\)$" | tail -n 1 |
      sed -E 's/.*, ([0-9.]+), ([0-9.]+)\)$/\1 \2/' |
      awk -v x="$x" -v y="$y" '{printf "%d %d\n", x - int($1), y - int($2)}')
    return 0
  done
  give_up "the window is nowhere on the screen"
}
surface_width=${frame%%x*}
surface_height=${frame##*x}
surface_height=${surface_height%% *}

# The title bar: KWin draws its own above the surface, mutter leaves it to
# Qt, which draws it at the top of the surface. Its band of button symbols,
# as rows from the surface's top.
case $compositor in
  kwin) band=(-26 -10) ;;
  mutter) band=(6 24) ;;
esac
# The buttons the title bar shows at its right end, counted from the screen:
# groups of columns in which a pixel stands out from the bar's colour at
# the window's middle, at least 3 columns apart. The title, centred, ends
# short of the 120 columns looked at.
title_bar_buttons() {
  find_surface
  local points=() x y
  for ((x = left + surface_width - 120; x < left + surface_width - 2; x++)); do
    for ((y = top + band[0]; y <= top + band[1]; y += 2)); do points+=("$x" "$y"); done
  done
  {
    timeout 10 "$screen_pixels" $((left + surface_width / 2 - 100)) $((top + band[0] - 2))
    timeout 10 "$screen_pixels" "${points[@]}"
  } | awk -v rows=$(((band[1] - band[0]) / 2 + 1)) '
    NR == 1 { r = $1; g = $2; b = $3; next }
    { d = ($1 - r) ^ 2 + ($2 - g) ^ 2 + ($3 - b) ^ 2; if (d > 4800) marked = 1 }
    (NR - 1) % rows == 0 { column++; if (marked) { if (column - last > 3) groups++; last = column }
      marked = 0 }
    END { print groups + 0 }'
}

# Each action must leave the program running, at its size, with no frame
# drawn at another size and no size told other than its own.
try() {  # description, action...
  local description=$1 from
  shift
  from=$(($(log_lines) + 1))
  "$@"
  # An observation window: what the compositor makes of the action is over
  # within this second on a busy machine, and nothing else is awaited.
  sleep 1
  check "$description: still running" 1 "$(running && echo 1 || echo 0)"
  check "$description: its size unchanged" "$size" "$(window_size)"
  if [ "${granted:-}" == 1 ] && [ "$states_first" == 0 ]; then
    # A maximise the compositor grants whatever the window's limits (mutter
    # 50 grants the client's own request from Qt's title bar): where Qt
    # tells the window the configure's size before its states (Qt 6.11), it
    # is drawn once at the size asked for before the window can ask back.
    check "$description: no frame drawn at a size the compositor did not ask for" "" \
      "$(unasked_frames_since $from "$frame" "$content")"
    check "$description: then asks for its normal state back" 1 \
      "$([ -n "$(log_since $from "unset_maximized\(")" ] && echo 1 || echo 0)"
    local drawn
    drawn=$(other_frames_since $from "$frame" "$content")
    [ -z "$drawn" ] || echo "known: $description: Qt $qt_version drew $drawn once, the size the compositor asked for"
  else
    check "$description: no frame drawn at another size" "" "$(other_frames_since $from "$frame" "$content")"
  fi
  end_if_ended
}
# Puts the pointer at a point of the screen, coming from outside the window
# (see find_surface).
point_at() {  # x, y
  local outside=(0 0)
  [ "$1" -ge $((width / 2)) ] || outside=($((width - 1)) $((height - 1)))
  xdotool mousemove "${outside[@]}" sleep 0.1 mousemove "$1" "$2" sleep 0.2
}
title_bar() {  # x from the surface's left: x and y are then a point of the title bar
  find_surface
  x=$((left + $1)) y=$((top + (band[0] + band[1]) / 2))
}
double_click_title_bar() {
  title_bar 30
  point_at "$x" "$y"
  xdotool click --repeat 2 --delay 80 1
}
drag_corner() {  # from just outside the bottom-right corner, outwards
  find_surface
  local x=$((left + surface_width)) y=$((top + surface_height))
  [ "$compositor" == mutter ] && x=$((x - 2)) y=$((y - 2))
  point_at "$x" "$y"
  xdotool mousedown 1 sleep 0.2 \
    mousemove $((x + 30)) $((y + 20)) sleep 0.2 mousemove $((x + 60)) $((y + 40)) sleep 0.2 mouseup 1
}

case $compositor in
  kwin)
    check "KWin draws the title bar (server-side decoration)" 1 \
      "$([ -n "$(log_since 1 'zxdg_toplevel_decoration_v1[@#][0-9]+\.configure\(2\)')" ] && echo 1 || echo 0)"
    # KWin gives a Wayland client no way to take Minimise away.
    check "KWin's title bar: Minimise and Close, no Maximise" 2 "$(title_bar_buttons)"
    # KWin shows its cursor as the X cursor of its window: at the window's
    # edges, just outside it, the same as on the desktop.
    cursor_at() { point_at "$1" "$2" && "$cursor_image"; }
    find_surface
    desktop=(10 10)
    [ "$left" -ge $((width / 2)) ] || desktop=($((width - 10)) $((height - 10)))
    on_desktop=$(cursor_at "${desktop[@]}")
    right=$((left + surface_width + 1)) bottom=$((top + surface_height + 1))
    for edge in "bottom-right corner:$right $bottom" "right edge:$right $((top + surface_height / 2))" \
      "bottom edge:$((left + surface_width / 2)) $bottom"; do
      # shellcheck disable=SC2086
      check "no resize cursor at the window's ${edge%%:*}" "$on_desktop" "$(cursor_at ${edge#*:})"
    done
    try "KWin's Meta+PgUp (maximise)" xdotool key super+Page_Up
    try "KWin's Meta+Up (tile to the top)" xdotool key super+Up
    try "KWin's Meta+Left (tile to the left)" xdotool key super+Left
    ;;
  mutter)
    # Qt draws the title bar, and its Maximise button, whatever the window's
    # size limits; the compositor must refuse what it asks for.
    maximise_in_title_bar() {
      title_bar $((surface_width - 40))
      point_at "$x" "$y"
      xdotool click 1
    }
    granted=1 try "Maximise in Qt's title bar" maximise_in_title_bar
    try "mutter's Super+Up (maximise)" xdotool key super+Up
    try "mutter's Alt+F10 (maximise)" xdotool key alt+F10
    try "mutter's Super+Left (tile to the left)" xdotool key super+Left
    ;;
esac
try "a double-click on the title bar" double_click_title_bar
try "a drag at the window's bottom-right corner" drag_corner

xdotool key alt+F4
await_exit
check "Alt+F4 ends the program with status 0" 0 "$status"
[ "$status" == 0 ] || grep -av '^\[' "$log" | tail -n 30 || true
finish
