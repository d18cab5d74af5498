#!/usr/bin/env bash
# Checks the Windows icon file built into the program: the four sizes Windows
# asks for, each pixel for pixel as the euro-sign pixel map spread by nearest
# neighbour. The 32-pixel image is checked against the map's own PNG, the
# larger ones against the theme's PNGs, which come from a writer of their own
# (Qt's PNG writer, not the icon's bitmaps); the 16-pixel one against the map
# resized by ImageMagick with its point filter.
# Usage: icon_check.sh ICON.ico MAP.png MAP-48.png MAP-256.png
set -euo pipefail
source "$(dirname "$0")/../desktop.sh"
name_arguments ico png32 png48 png256 -- "$@"
scratch_folder

check "the sizes of the images in $(basename "$ico")" "16 32 48 256" \
  "$(identify -format '%w %h\n' "$ico" | awk '$1 == $2 { printf "%s%s", sep, $1; sep = " " }')"
differing() {  # image, reference
  compare -metric AE "$1" "$2" null: 2>&1 || true
}
convert "$png32" -filter point -resize 16x16 "$workdir/map-16.png"
check "16 pixels: as the map sampled" 0 "$(differing "$ico[0]" "$workdir/map-16.png")"
check "32 pixels: as the map" 0 "$(differing "$ico[1]" "$png32")"
check "48 pixels: as the theme's icon" 0 "$(differing "$ico[2]" "$png48")"
check "256 pixels: as the theme's icon" 0 "$(differing "$ico[3]" "$png256")"
finish
