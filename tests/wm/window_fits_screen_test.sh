#!/usr/bin/env bash
# The real program on a small screen at a high dots per inch with a larger
# font: 14 pt at Xft.dpi 144 (Qt's high-DPI scaling off) on a 1024 x 768
# Xvfb, under each window manager in its default settings. The window grows
# for the font only as far as the screen allows: its frame lies within the
# work area the window manager leaves (beside a taskbar or toolbar), every
# row's amount box shows its white face on the screen, and the banner's red
# text is there to be read.
# Usage: window_fits_screen_test.sh PROGRAM SCREEN_PIXELS [WINDOW-MANAGER...]
set -euo pipefail
source "$(dirname "$0")/../desktop.sh"
source "$here/window_managers.sh"
name_arguments program screen_pixels -- "$@"
wms=("${rest[@]}")
[ ${#wms[@]} -gt 0 ] || wms=(icewm fluxbox xfwm4)

scratch_folder app wm settings bus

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

export LC_ALL=C QT_QPA_PLATFORMTHEME=qt6ct QT_QPA_PLATFORM=xcb QT_ENABLE_HIGHDPI_SCALING=0
unset WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI DBUS_SESSION_BUS_ADDRESS
for name in "${wms[@]}"; do
  wm_home "$name"
  mkdir -p "$XDG_CONFIG_HOME/qt6ct"
  printf '%s\n' '[Appearance]' 'style=Fusion' '[Fonts]' \
    'general="DejaVu Sans,14,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"' >"$XDG_CONFIG_HOME/qt6ct/qt6ct.conf"
  start_xvfb "$folder" 1024x768x24
  # The desktop's dots per inch, before anything draws on it.
  printf 'Xft.dpi: 144\n' | xrdb -merge
  start_wm "$name" "$folder"

  "$program" &
  app=$!
  find_window "$name" --all --pid "$app"
  # Settled: the same place, size and frame for 0.5 s on end.
  last="" held=0
  for _ in $(seq 200); do
    now="$(geometry_of "$window") / $(numbers _NET_FRAME_EXTENTS "$window")"
    if [ "$now" == "$last" ]; then held=$((held + 1)); else held=0; fi
    [ $held -ge 5 ] && break
    last=$now
    sleep 0.1
  done
  read -r x y w h _ <<<"$(geometry_of "$window")"
  read -r left right top bottom <<<"$(numbers _NET_FRAME_EXTENTS "$window")"
  read -r area_x area_y area_w area_h _ <<<"$(numbers _NET_WORKAREA)"
  echo "$name: window $w x $h at $x, $y; frame $left $right $top $bottom; work area ${area_w} x ${area_h} at $area_x, $area_y"
  check "$name: the window grew for the larger font ($w x $h)" grown \
    "$( ((w > 364 * 12 / 10 && h > 420 * 12 / 10)) && echo grown || echo "not grown")"
  check "$name: the window and its frame lie within the work area" within \
    "$( ((x - left >= area_x && y - top >= area_y && x + w + right <= area_x + area_w &&
      y + h + bottom <= area_y + area_h)) && echo within || echo "beyond it")"

  # Each row's amount box, by its right end (the amounts are aligned left).
  faces=""
  for row in $(seq 0 11); do
    read -r px py <<<"$(on_screen 349 $((26 + 32 * row)))"
    if ((px < 1024 && py < 768)); then
      faces+="$("$screen_pixels" "$px" "$py")/"
    else
      faces+="off the screen/"
    fi
  done
  check "$name: every row's amount box shows its face on the screen" \
    "$(printf '255 255 255/%.0s' $(seq 12))" "$faces"
  # The banner's text, by the red pixels among every other one of its band.
  points=()
  for ((by = 402; by < 415; by += 2)); do
    for ((bx = 10; bx < 351; bx += 2)); do
      read -r px py <<<"$(on_screen "$bx" "$by")"
      ((px < 1024 && py < 768)) && points+=("$px" "$py")
    done
  done
  red=0
  [ ${#points[@]} -gt 0 ] && red=$("$screen_pixels" "${points[@]}" |
    awk '$1 > 200 && $2 < 80 && $3 < 80 { n++ } END { print n + 0 }')
  check "$name: the banner's red text is on the screen" shown \
    "$( ((red >= 50)) && echo shown || echo "$red red pixels")"
  end_processes
done

finish
