#!/usr/bin/env bash
# The real program under qt6ct on its own Xvfb. First its colour schemes,
# switched while the program runs as qt6ct's own dialog does (by writing its
# configuration anew): after each switch the screen shows the new face, the
# fixed greys, the banner's red, and a euro caption of the blue's hue that can
# be read on the face. Then the user's font: the window tests under qt6ct's
# fonts of 12, 14 and 16 pt and under Xft.dpi 192 with Qt's high-DPI scaling
# off, and the real program's window grown on the screen for the latter.
# Usage: qt6ct_test.sh PROGRAM WINDOW_FONT_TEST SCREEN_PIXELS
set -euo pipefail
source "$(dirname "$0")/../desktop.sh"
name_arguments program font_test screen_pixels -- "$@"

scratch_folder app
start_xvfb "$workdir" 1400x1000x24
unset QT_QPA_PLATFORM WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI
export LC_ALL=C XDG_RUNTIME_DIR="$workdir" XDG_CONFIG_HOME="$workdir/config"
export QT_QPA_PLATFORMTHEME=qt6ct QT_QPA_PLATFORM=xcb
config=$XDG_CONFIG_HOME/qt6ct
mkdir -p "$config/colors"

# A scheme of the test's own beside qt6ct's: a mid grey a little darker than
# dusk's, where the fixed blue cannot be read either.
shipped=/usr/share/qt6ct/colors
sed 's/#ff7f7f7f/#ff707070/g' "$shipped/dusk.conf" >"$config/colors/custom.conf"

# Writes qt6ct's configuration anew: a scheme file and a general font
# ("" for the platform's own). Written beside it and renamed into place, as a
# settings program saves a file; qt6ct watches its folder.
configure() {  # scheme file, font
  {
    echo "[Appearance]"
    echo "color_scheme_path=$1"
    echo "custom_palette=true"
    echo "style=Fusion"
    echo "standard_dialogs=default"
    if [ -n "$2" ]; then
      echo "[Fonts]"
      echo "general=\"$2\""
      echo "fixed=\"DejaVu Sans Mono,${2#*,}\""
    fi
  } >"$config/qt6ct.conf.new"
  mv "$config/qt6ct.conf.new" "$config/qt6ct.conf"
}

# The window face of a scheme file (the tenth colour role, counted from 0),
# as "red green blue".
face_of() {  # scheme file
  sed -n 's/^active_colors=//p' "$1" | tr -d ' ' | cut -d, -f11 |
    sed -E 's/^#ff(..)(..)(..)$/0x\1 0x\2 0x\3/' | { read -r r g b && echo $((r)) $((g)) $((b)); }
}

# The points of a rectangle on the screen, as screen_pixels takes them.
points() {  # left top width height
  local x y
  for ((y = $2; y < $2 + $4; y++)); do
    for ((x = $1; x < $1 + $3; x++)); do echo "$x $y"; done
  done
}

# The text colour in a rectangle: of the pixels that stand out most from its
# background (by the contrast ratio of the WCAG 2), the commonest; then that
# colour's contrast with the background, whether it keeps the blue's hue, and
# whether RGB 0, 0, 255 could be read on the background.
# Prints "red green blue contrast hue-kept|hue-lost blue-readable|blue-unreadable".
ink_of() {  # background "r g b", left top width height
  # shellcheck disable=SC2046  # one argument per coordinate
  "$screen_pixels" $(points "$2" "$3" "$4" "$5") | awk -v background="$1" '
    function lum(r, g, b) { return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b) }
    function lin(v) { v /= 255; return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ^ 2.4 }
    function ratio(a, b) { return a > b ? (a + 0.05) / (b + 0.05) : (b + 0.05) / (a + 0.05) }
    BEGIN { split(background, bg, " "); lb = lum(bg[1], bg[2], bg[3]) }
    { c[NR] = $0; k[NR] = ratio(lum($1, $2, $3), lb); if (k[NR] > most) most = k[NR] }
    END {
      for (i = 1; i <= NR; i++) if (k[i] >= 0.95 * most) n[c[i]]++
      for (colour in n) if (n[colour] > best) { best = n[colour]; ink = colour }
      split(ink, p, " ")
      printf "%s %.2f %s %s\n", ink, ratio(lum(p[1], p[2], p[3]), lb),
        (p[1] == p[2] && p[3] >= p[1] && p[3] > 0 ? "hue-kept" : "hue-lost"),
        (ratio(lum(0, 0, 255), lb) >= 4.5 ? "blue-readable" : "blue-unreadable")
    }'
}

# The client area stands at 88, 45: there is no window manager.
at() { echo $((88 + $1)) $((45 + $2)); }  # x y in the client area

# The platform's default font, so that the window keeps its own size.
default_font="DejaVu Sans,9,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
configure "$shipped/sand.conf" "$default_font"
"$program" &
app=$!
find_window
# Active, so that it shows each scheme's active colours.
xdotool windowfocus --sync "$window"

for scheme in sand darker dusk airy waves custom sand; do
  file=$shipped/$scheme.conf
  [ "$scheme" != custom ] || file=$config/colors/custom.conf
  configure "$file" "$default_font"
  face=$(face_of "$file")
  # qt6ct reads its configuration a second after the change.
  shown=""
  wait_for 'shown=$("$screen_pixels" $(at 50 20)); [ "$shown" == "$face" ]' 20 || true
  check "$scheme: the window's face" "$face" "$shown"
  grey="192 192 192"
  check "$scheme: Picture1's grey strip" "$grey" "$("$screen_pixels" $(at 40 20))"
  check "$scheme: Picture11's grey strip" "$grey" "$("$screen_pixels" $(at 20 392))"
  check "$scheme: the banner's grey face" "$grey" "$("$screen_pixels" $(at 9 401))"
  read -r r g b _ <<<"$(ink_of "$grey" $(at 8 400) 345 17)"
  check "$scheme: the banner's text is red" "red" "$( ((r > 200 && g < 80 && b < 80)) && echo red || echo "$r $g $b")"
  read -r r g b ratio hue blue <<<"$(ink_of "$face" $(at 56 368) 185 17)"
  check "$scheme: the euro caption ($r $g $b, $ratio:1) keeps the blue's hue" hue-kept "$hue"
  check "$scheme: the euro caption can be read (4.5:1)" readable \
    "$(awk -v k="$ratio" 'BEGIN { print (k >= 4.5 ? "readable" : k ":1") }')"
  if [ "$blue" == blue-readable ]; then
    check "$scheme: the euro caption keeps the fixed blue" "0 0 255" "$r $g $b"
  fi
done
stop "$app"
app=

# The window tests under qt6ct's fonts, with the larger font they then expect
# of the desktop.
desktop_font="theWindowGrowsForTheUsersFont:desktop's font"
for points in 12 14 16; do
  configure "$shipped/sand.conf" "DejaVu Sans,$points,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
  check_that "the window tests under qt6ct's $points pt font" \
    env KOERS_LARGER_DESKTOP_FONT=1 "$font_test" "$desktop_font"
done

# Xft.dpi 192 with Qt's high-DPI scaling off, without qt6ct: the platform's
# 9 pt font is drawn twice as large in pixels, and the window grows with it.
unset QT_QPA_PLATFORMTHEME
printf 'Xft.dpi: 192\n' | xrdb -merge
export QT_ENABLE_HIGHDPI_SCALING=0
check_that "the window tests under Xft.dpi 192" \
  env KOERS_LARGER_DESKTOP_FONT=1 "$font_test" "$desktop_font"
"$program" &
app=$!
find_window "under Xft.dpi 192"
read -r x y w h _ <<<"$(geometry_of "$window")"
check "under Xft.dpi 192 the window opens at 88, 45" "88 45" "$x $y"
check "under Xft.dpi 192 the window grows (at least 1.5 times 364 by 420: $w by $h)" grown \
  "$( ((w >= 546 && h >= 630 && w * 420 / h == 364)) && echo grown || echo "$w by $h")"
finish
