#!/usr/bin/env bash
# Starts the Windows program under Wine as a user would, with no arguments,
# on an Xvfb of the test's own and in a copy of the Wine prefix of its own;
# checks what Wine tells the X server of the window (place, size, title, icon,
# a frame that cannot be resized), types into it with real X key events and
# reads the boxes back through the clipboard, under an English and a Dutch
# regional setting and under English with the user's own separators, and
# closes it as a close button does. Saves a screenshot beside the program.
# Usage: end_to_end_wine.sh PROGRAM.exe WM_DELETE_WINDOW_HELPER ICON_XPM WINE_PREFIX
set -euo pipefail
source "$(dirname "$0")/../desktop.sh"
name_arguments program close_helper icon_xpm prefix_template -- "$@"

source "$here/wine.sh"

scratch_folder app
started=$(date +%s%N)
own_prefix "$prefix_template"
echo "figure: Wine prefix copied in $((($(date +%s%N) - started) / 1000000)) ms"
start_xvfb "$workdir"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY LANGUAGE LC_NUMERIC LANG

# Starts the program under LC_ALL=$1 (Wine's user locale); sets app and window.
start_program() {  # locale
  local started
  started=$(date +%s%N)
  LC_ALL=$1 wine "$program" >"$workdir/program.log" 2>&1 &
  app=$!
  wait_for_window 60 ||
    give_up "the window did not appear within 60 s, or Wine ended first: $(cat "$workdir/program.log")"
  echo "figure: window shown $((($(date +%s%N) - started) / 1000000)) ms after wine was started ($1)"
}

start_program en_US.UTF-8
check_title
check "mapped at 88, 45, 364 by 420" "88 45 364 420 IsViewable" "$(geometry_of "$window")"
check "size hints: fixed at 364 by 420" "364x420 364x420" \
  "$(xprop -id "$window" WM_NORMAL_HINTS | awk '
    /program specified minimum size:/ { min = $5 "x" $7 }
    /program specified maximum size:/ { max = $5 "x" $7 }
    END { print min, max }')"

# What Wine tells a window manager the frame may do, from the window's
# Windows styles: move and close only, no resizing, no minimise or maximise.
read_motif_hints "$window"
check "Motif hints: functions (from '$motif')" "move close" "$(motif_functions)"
check "Motif hints: no resize handles (from '$motif')" "" \
  "$(bit_names "$((${motif_fields[2]:-0} & 0x4))" all border resize-handles)"

# The icon: among the images Wine gives the window manager, a 32x32 one with
# every pixel as the euro-sign pixel map has it.
awk -f "$here/../e2e/xpm_icon_words.awk" "$icon_xpm" >"$workdir/icon.expected"
xprop -notype -id "$window" -f _NET_WM_ICON 32c _NET_WM_ICON |
  sed 's/^_NET_WM_ICON = //; s/, /\n/g' >"$workdir/icon.words"
check "icon: a 32 by 32 image with the pixels of $(basename "$icon_xpm")" "found" \
  "$(awk -v expected="$workdir/icon.expected" '
    BEGIN { while ((getline word < expected) > 0) want[n++] = word }
    { words[m++] = $1 }
    END {
      for (i = 0; i + 1 < m; i += 2 + words[i] * words[i + 1]) {
        if (words[i] + 0 != 32 || words[i + 1] + 0 != 32) continue
        same = 1
        for (p = 2; p < n; p++) if (words[i + p] + 0 != want[p] + 0) { same = 0; break }
        if (same) { print "found"; exit }
      }
      printf "no such image among %d words", m
    }' "$workdir/icon.words")"

convert_hundred_marks "51.13" "98,999.91" "English (United States)"
screenshot=$(dirname "$program")/wine-window-$wine_version.png
xwd -silent -root -display "$display" | convert xwd:- "$screenshot"
echo "screenshot: $screenshot"
close_window "closing the window ends the program with status 0" 20

start_program nl_NL.UTF-8
convert_hundred_marks "51,13" "98.999,91" "Dutch (the Netherlands)"
close_window "closing the window ends the program with status 0" 20

# The user's own separators in the regional settings, over English.
# Under the program's own locale: Wine resets them when the locale changes.
for setting in "sDecimal #" "sThousand '"; do
  LC_ALL=en_US.UTF-8 wine reg add 'HKCU\Control Panel\International' /v "${setting% *}" \
    /d "${setting#* }" /f >/dev/null 2>&1
done
start_program en_US.UTF-8
convert_hundred_marks "51#13" "98'999#91" "English with the user's own separators"
close_window "closing the window ends the program with status 0" 20

finish
