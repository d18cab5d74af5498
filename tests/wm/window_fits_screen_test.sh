#!/usr/bin/env bash
# The real program with a larger font (14 pt, through qt6ct) on small and
# scaled screens, under one window manager in its default settings. The
# desktop's scale reaches Qt as users set it, with Qt's high-DPI scaling
# left on: under openbox and xfwm4 as GNOME and Xfce give it, Xft/DPI
# through XSETTINGS (xsettingsd, with GTK's font beside it); under Fluxbox
# through the Xft.dpi resource; under IceWM through QT_SCALE_FACTOR. Device
# pixel ratios 1.25, 1.5 and 1.75 on 1024 x 768 and 1366 x 768 screens, and 2
# on 1920 x 1080 (a 768-pixel screen at 2 is lower than the window itself).
# Beside them Xft.dpi 144 with Qt's scaling off on 1024 x 768, where the
# window grows for the font alone. In each the window grows only as far as
# the screen allows: its frame, as the window manager reports it in device
# pixels, lies within the work area it leaves (beside a taskbar or toolbar),
# every row's amount box shows its white face on the screen, and the
# banner's red text is there to be read.
# Usage: window_fits_screen_test.sh PROGRAM SCREEN_PIXELS WINDOW-MANAGER
set -euo pipefail
source "$(dirname "$0")/../desktop.sh"
source "$here/window_managers.sh"
name_arguments program screen_pixels wm_name -- "$@"

scratch_folder app panel wm settings bus xsettings

# A root window's or window's property of numbers, as "a b c ...".
numbers() {  # property [window]
  local of=(-root)
  [ -z "${2:-}" ] || of=(-id "$2")
  timeout 10 xprop "${of[@]}" "$1" | sed -nE 's/^[^=]*= //p' | tr -d ','
}
# Where the layout's point lands on the screen, at the window's scale.
on_screen() {  # x y in the layout
  awk -v x="$1" -v y="$2" -v left="$x" -v top="$y" -v w="$w" \
    'BEGIN { s = w / 364; printf "%d %d\n", left + int(x * s + 0.5), top + int(y * s + 0.5) }'
}

# Whether the window and the frame round it lie within the work area, as
# they are now.
lies_within() {
  local x y w h left right top bottom area_x area_y area_w area_h
  read -r x y w h _ <<<"$(geometry_of "$window")"
  read -r left right top bottom <<<"$(numbers _NET_FRAME_EXTENTS "$window")"
  read -r area_x area_y area_w area_h _ <<<"$(numbers _NET_WORKAREA)"
  ((x - left >= area_x && y - top >= area_y && x + w + right <= area_x + area_w &&
    y + h + bottom <= area_y + area_h))
}

# Starts the program and waits for its window: longer than find_window's
# 20 s, as on a busy machine (the suite of another release running beside)
# Qt has been seen to take that long; what the program said, where it does
# not appear.
start_program() {
  "$program" >"$folder/program.log" 2>&1 &
  app=$!
  wait_for_window 60 --all --pid "$app" && return 0
  give_up "$about: the window did not appear within 60 s ($(kill -0 "$app" 2>/dev/null &&
    echo "the program runs" || echo "the program ended")); the program said: $(tail -n 5 \
    "$folder/program.log"); its windows (x y width height map state): $(timeout 10 xdotool search \
    --name "$title_pattern" 2>/dev/null | while read -r id; do echo "$(geometry_of "$id");"; done); \
the window manager said: $(tail -n 5 "$folder/wm.log" 2>/dev/null)"
}

# The cases: screen, device pixel ratio ("unscaled": Xft.dpi 144, Qt's
# scaling off), and "first" where the program starts before the window
# manager, as one a session starts beside its desktop: it is shown fitted to
# the whole screen, then framed, and the taskbar or toolbar comes after.
cases=("1024x768 unscaled")
# Fluxbox on trixie was seen to move a window it takes over at its start
# down by its title bar's height after the fit, once in six runs: not asked.
[ "$wm_name" == fluxbox ] || cases+=("1024x768 unscaled first")
for screen in 1024x768 1366x768; do
  for ratio in 1.25 1.5 1.75; do cases+=("$screen $ratio"); done
done
cases+=("1920x1080 2")

export LC_ALL=C QT_QPA_PLATFORMTHEME=qt6ct QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI QT_ENABLE_HIGHDPI_SCALING \
  QT_AUTO_SCREEN_SCALE_FACTOR QT_SCALE_FACTOR_ROUNDING_POLICY DBUS_SESSION_BUS_ADDRESS
for case in "${cases[@]}"; do
  read -r screen ratio order <<<"$case"
  read -r screen_w screen_h <<<"${screen/x/ }"
  about="$wm_name at $ratio on $screen${order:+, the program first}"
  wm_home "$wm_name-$screen-$ratio${order:+-$order}"
  mkdir -p "$XDG_CONFIG_HOME/qt6ct"
  printf '%s\n' '[Appearance]' 'style=Fusion' '[Fonts]' \
    'general="DejaVu Sans,14,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"' >"$XDG_CONFIG_HOME/qt6ct/qt6ct.conf"
  start_xvfb "$folder" "${screen}x24"
  # The desktop's scale, before anything draws on it.
  unset QT_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING
  dpi=$(awk -v r="$ratio" 'BEGIN { printf "%d", (r == "unscaled" ? 1.5 : r) * 96 }')
  if [ "$ratio" == unscaled ]; then
    export QT_ENABLE_HIGHDPI_SCALING=0
    printf 'Xft.dpi: %s\n' "$dpi" | xrdb -merge
  else
    case $wm_name in
    icewm) export QT_SCALE_FACTOR=$ratio ;;
    fluxbox) printf 'Xft.dpi: %s\n' "$dpi" | xrdb -merge ;;
    *)
      printf '%s\n' "Xft/DPI $((dpi * 1024))" 'Gtk/FontName "DejaVu Sans 14"' >"$folder/xsettingsd.conf"
      xsettingsd -c "$folder/xsettingsd.conf" >"$folder/xsettingsd.log" 2>&1 &
      xsettings=$!
      # Qt reads the settings when it connects: xsettingsd must own them first.
      wait_for 'grep -q "Took ownership" "$folder/xsettingsd.log"' 20 '! kill -0 $xsettings' ||
        give_up "$about: xsettingsd did not take the settings: $(cat "$folder/xsettingsd.log")"
      ;;
    esac
  fi
  if [ -n "$order" ]; then
    start_program
    start_wm "$wm_name" "$folder"
    wait_for '[ -n "$(numbers _NET_FRAME_EXTENTS "$window")" ]' 20 ||
      give_up "$about: the window manager did not frame the window"
  else
    start_wm "$wm_name" "$folder"
    start_program
  fi
  # Settled: the same place, size and frame for 0.5 s on end. A window to be
  # fitted to the work area is then given up to 20 s more to be so: on a busy
  # machine it has been seen still as tall as the work area, its title bar
  # above it, after a settled half second (IceWM at 2 on 1920x1080, with a
  # release's suite running beside).
  wait_until_settled 'echo "$(geometry_of "$window") / $(numbers _NET_FRAME_EXTENTS "$window")"' 0.5 20 ||
    true
  own_size=""
  [[ $ratio == 1.75 && $screen_h == 768 && $wm_name =~ ^(icewm|fluxbox)$ ]] && own_size=yes
  [ -n "$own_size" ] || wait_for lies_within 20 || true
  read -r x y w h _ <<<"$(geometry_of "$window")"
  read -r left right top bottom <<<"$(numbers _NET_FRAME_EXTENTS "$window")"
  read -r area_x area_y area_w area_h _ <<<"$(numbers _NET_WORKAREA)"
  echo "$about: window $w x $h at $x, $y; frame $left $right $top $bottom; work area ${area_w} x ${area_h} at $area_x, $area_y"
  if [ "$ratio" == unscaled ]; then
    check "$about: the window grew for the larger font ($w x $h)" grown \
      "$( ((w > 364 * 12 / 10 && h > 420 * 12 / 10)) && echo grown || echo "not grown")"
  else
    # Drawn at the ratio, or the desktop's scale never reached Qt; a side may
    # be a few device pixels short, made a whole number of Qt's size steps.
    check "$about: the window is drawn at the screen's scale ($w x $h)" scaled \
      "$(awk -v r="$ratio" -v w="$w" -v h="$h" \
        'BEGIN { print (w >= int(364 * r) - 4 && h >= int(420 * r) - 4) ? "scaled" : "not scaled" }')"
  fi
  if [ -n "$own_size" ]; then
    # The window's own size, 735 device pixels high at 1.75, and the frame
    # are more than IceWM's work area (742 beside its taskbar, frame 23 or 24) or
    # Fluxbox's (748, frame 21) holds: no fit is asked, the window keeps it.
    check "$about: the window keeps its own size, more than the work area holds" "own size" \
      "$(awk -v w="$w" -v h="$h" 'BEGIN { print (w <= 637 && h <= 735) ? "own size" : "grown" }')"
  else
    check "$about: the window and its frame lie within the work area" within \
      "$(lies_within && echo within || echo "beyond it")"
  fi

  # Each row's amount box, by its right end (the amounts are aligned left).
  faces=""
  for row in $(seq 0 11); do
    read -r px py <<<"$(on_screen 349 $((26 + 32 * row)))"
    if ((px < screen_w && py < screen_h)); then
      faces+="$("$screen_pixels" "$px" "$py")/"
    else
      faces+="off the screen/"
    fi
  done
  check "$about: every row's amount box shows its face on the screen" \
    "$(printf '255 255 255/%.0s' $(seq 12))" "$faces"
  # The banner's text, by the red pixels among every other one of its band.
  points=()
  for ((by = 402; by < 415; by += 2)); do
    for ((bx = 10; bx < 351; bx += 2)); do
      read -r px py <<<"$(on_screen "$bx" "$by")"
      ((px < screen_w && py < screen_h)) && points+=("$px" "$py")
    done
  done
  red=0
  [ ${#points[@]} -gt 0 ] && red=$("$screen_pixels" "${points[@]}" |
    awk '$1 > 200 && $2 < 80 && $3 < 80 { n++ } END { print n + 0 }')
  check "$about: the banner's red text is on the screen" shown \
    "$( ((red >= 50)) && echo shown || echo "$red red pixels")"

  # A panel that comes once the window is up (one of a desktop still
  # starting, or a taskbar made larger): the room it leaves is fitted again.
  # A window of xmessage's reserves the screen's lowest 100 pixels, as a
  # panel does; xfwm4 takes no such reservation from a window already shown.
  if [ "$ratio" == unscaled ] && [ -z "$order" ] && [ "$wm_name" != xfwm4 ]; then
    xmessage -name panel panel >"$folder/panel.log" 2>&1 &
    panel=$!
    wait_for 'panel_window=$(timeout 5 xdotool search --name "^panel\$" 2>/dev/null | head -n 1) &&
      [ -n "$panel_window" ]' 20 '! kill -0 $panel' || give_up "$about: the panel did not appear"
    timeout 10 xprop -id "$panel_window" -f _NET_WM_STRUT 32c -set _NET_WM_STRUT "0, 0, 0, 100"
    wait_for '[ "$(numbers _NET_WORKAREA | cut -d " " -f 4)" == $((screen_h - 100)) ]' 20 ||
      give_up "$about: the panel's reservation did not reach the work area"
    wait_until_settled 'echo "$(geometry_of "$window") / $(numbers _NET_FRAME_EXTENTS "$window")"' 0.5 20 ||
      true
    wait_for lies_within 20 || true
    read -r x y w h _ <<<"$(geometry_of "$window")"
    read -r area_x area_y area_w area_h _ <<<"$(numbers _NET_WORKAREA)"
    echo "$about, beside a panel: window $w x $h at $x, $y; work area ${area_w} x ${area_h} at $area_x, $area_y"
    check "$about: beside a panel that came later, the window and its frame lie within the work area" \
      within "$(lies_within && echo within || echo "beyond it")"
  fi
  end_processes
done

finish
