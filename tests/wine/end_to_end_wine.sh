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
program=$1
close_helper=$2
icon_xpm=$3
prefix_template=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../desktop.sh"

workdir=$(mktemp -d)
cleanup() {
  set +e  # the processes to end may have ended already
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null
  end_clipboard_servers
  WINEPREFIX=$workdir/prefix wineserver -k 2>/dev/null
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$workdir"
}
trap cleanup EXIT
started=$(date +%s%N)
cp -a "$prefix_template" "$workdir/prefix"
# No menu entries of the host written for what Wine sees installed.
export WINEPREFIX=$workdir/prefix WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
echo "figure: Wine prefix copied in $((($(date +%s%N) - started) / 1000000)) ms"
start_xvfb "$workdir"
export DISPLAY=$display
unset QT_QPA_PLATFORM WAYLAND_DISPLAY LANGUAGE LC_NUMERIC LANG

# Starts the program under LC_ALL=$1 (Wine's user locale); sets app and window.
start_program() {  # locale
  local started
  started=$(date +%s%N)
  LC_ALL=$1 wine "$program" >"$workdir/program.log" 2>&1 &
  app=$!
  # Polled without --sync: a window of the program before may vanish while
  # xdotool looks at it, which ends a waiting xdotool with an X error.
  window=""
  for _ in $(seq 600); do
    window=$(xdotool search --onlyvisible --name '^Koersdraaier ver\. 2\.1$' 2>/dev/null |
      head -n 1) || true
    [ -n "$window" ] && break
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$window" ] || give_up "the window did not appear within 60 s: $(cat "$workdir/program.log")"
  echo "figure: window shown $((($(date +%s%N) - started) / 1000000)) ms after wine was started ($1)"
}

# Closes the window as a close button does; the program must end with 0.
close_program() {
  "$close_helper" "$window"
  local status
  if timeout 20 tail --pid="$app" -f /dev/null; then
    set +e
    wait "$app"
    status=$?
    set -e
  else
    status="still running 20 s after the close request"
  fi
  app=
  check "closing the window ends the program with status 0" 0 "$status"
}

# Types 100 and Return into the mark box; the euro and lira boxes follow.
# First the top box must hold the focus and its initial text: Wine activates
# the window a moment after the X server has given it the focus, and keys
# sent before that go nowhere, so the first reading is tried a few times.
convert_hundred_marks() {  # expected euro, expected lira, what the setting is
  local first=""
  for _ in 1 2 3 4 5; do
    xdotool windowfocus --sync "$window"
    first=$(read_focused_box)
    [ "$first" == "2.20371" ] && break
    sleep 0.5
  done
  check "$3: Text1 has the focus at start and holds its initial text" "2.20371" "$first"
  xdotool key Tab ctrl+a
  xdotool type --delay 20 "100"
  xdotool key Return
  check "$3: the mark box keeps what was typed" "100" "$(read_focused_box)"
  xdotool key Tab Tab Tab Tab Tab Tab Tab Tab Tab
  check "$3: Enter in the mark box wrote the euro box" "$1" "$(read_focused_box)"
  xdotool key shift+Tab shift+Tab shift+Tab shift+Tab
  check "$3: and the lira box, grouped" "$2" "$(read_focused_box)"
}

start_program en_US.UTF-8
check "title (WM_NAME)" 'WM_NAME(STRING) = "Koersdraaier ver. 2.1"' "$(xprop -id "$window" WM_NAME)"
check "title (_NET_WM_NAME)" '_NET_WM_NAME(UTF8_STRING) = "Koersdraaier ver. 2.1"' \
  "$(xprop -id "$window" _NET_WM_NAME)"
geometry=$(xwininfo -id "$window")
check "mapped at 88, 45, 364 by 420" "88 45 364 420 IsViewable" \
  "$(awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /^ *Width:/{w=$2}
      /^ *Height:/{h=$2} /Map State:/{m=$3} END{print x, y, w, h, m}' <<<"$geometry")"
check "size hints: fixed at 364 by 420" "364x420 364x420" \
  "$(xprop -id "$window" WM_NORMAL_HINTS | awk '
    /program specified minimum size:/ { min = $5 "x" $7 }
    /program specified maximum size:/ { max = $5 "x" $7 }
    END { print min, max }')"

# What Wine tells a window manager the frame may do, from the window's
# Windows styles: move and close only, no resizing, no minimise or maximise.
motif=$(xprop -notype -id "$window" _MOTIF_WM_HINTS)
fields=()
if [[ $motif =~ ^_MOTIF_WM_HINTS\ =\ (0x[0-9a-f]+(,\ 0x[0-9a-f]+)*)$ ]]; then
  IFS=', ' read -r -a fields <<<"${BASH_REMATCH[1]}"
fi
check "Motif hints: functions (from '$motif')" "move close" \
  "$(bit_names "${fields[1]:-0}" all resize move minimize maximize close)"
check "Motif hints: no resize handles (from '$motif')" "" \
  "$(bit_names "$((${fields[2]:-0} & 0x4))" all border resize-handles)"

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
xwd -silent -root -display "$display" | convert xwd:- "$(dirname "$program")/wine-window.png"
echo "screenshot: $(dirname "$program")/wine-window.png"
close_program

start_program nl_NL.UTF-8
convert_hundred_marks "51,13" "98.999,91" "Dutch (the Netherlands)"
close_program

# The user's own separators in the regional settings, over English.
# Under the program's own locale: Wine resets them when the locale changes.
for setting in "sDecimal #" "sThousand '"; do
  LC_ALL=en_US.UTF-8 wine reg add 'HKCU\Control Panel\International' /v "${setting% *}" \
    /d "${setting#* }" /f >/dev/null 2>&1
done
start_program en_US.UTF-8
convert_hundred_marks "51#13" "98'999#91" "English with the user's own separators"
close_program

finish
