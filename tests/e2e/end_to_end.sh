#!/usr/bin/env bash
# Starts the real program on its own Xvfb server, types into it with real X
# key events, reads the boxes back through the clipboard, checks what the
# window manager is told, and closes it as a close button does. Nothing waits
# a fixed time: every step polls for what it waits for, under a time limit.
# Usage: end_to_end.sh PROGRAM WM_DELETE_WINDOW_HELPER ICON_XPM
set -euo pipefail
program=$1
close_helper=$2
icon_xpm=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../desktop.sh"

workdir=$(mktemp -d)
cleanup() {
  set +e  # the processes to end may have ended already
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null
  end_clipboard_servers
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$workdir"
}
trap cleanup EXIT
start_xvfb "$workdir"
export DISPLAY=$display
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export LC_ALL=C XDG_RUNTIME_DIR="$workdir"

"$program" &
app=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Koersdraaier ver\. 2\.1$' | head -n 1) || true
[ -n "$window" ] || give_up "the window did not appear within 20 s"

check "title (WM_NAME)" 'WM_NAME(STRING) = "Koersdraaier ver. 2.1"' "$(xprop -id "$window" WM_NAME)"
check "title (_NET_WM_NAME)" '_NET_WM_NAME(UTF8_STRING) = "Koersdraaier ver. 2.1"' \
  "$(xprop -id "$window" _NET_WM_NAME)"
check "window class" 'WM_CLASS(STRING) = "koersdraaier", "Koersdraaier"' "$(xprop -id "$window" WM_CLASS)"
check "window type" '_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_NORMAL' \
  "$(xprop -id "$window" _NET_WM_WINDOW_TYPE)"
tab=$'\t'
check "size hints: placed by the program at 88, 45, fixed at 364 by 420" \
  "WM_NORMAL_HINTS(WM_SIZE_HINTS):
$tab${tab}user specified location: 88, 45
$tab${tab}user specified size: 364 by 420
$tab${tab}program specified minimum size: 364 by 420
$tab${tab}program specified maximum size: 364 by 420
$tab${tab}window gravity: Static" "$(xprop -id "$window" WM_NORMAL_HINTS)"
geometry=$(xwininfo -id "$window")
check "mapped at 88, 45, 364 by 420" "88 45 364 420 IsViewable" \
  "$(awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /^ *Width:/{w=$2}
      /^ *Height:/{h=$2} /Map State:/{m=$3} END{print x, y, w, h, m}' <<<"$geometry")"

# The Motif hints, field by field: which functions the window manager may
# offer and which decorations it may draw. Move and close only; a title with
# its system menu in a thin border; no minimise, maximise or resize.
motif=$(xprop -notype -id "$window" _MOTIF_WM_HINTS)
fields=()
if [[ $motif =~ ^_MOTIF_WM_HINTS\ =\ (0x[0-9a-f]+(,\ 0x[0-9a-f]+)*)$ ]]; then
  IFS=', ' read -r -a fields <<<"${BASH_REMATCH[1]}"
fi
check "Motif hints: five fields in '$motif'" 5 "${#fields[@]}"
check "Motif hints: flags" "functions decorations" \
  "$(bit_names "${fields[0]:-0}" functions decorations input-mode status)"
check "Motif hints: functions" "move close" \
  "$(bit_names "${fields[1]:-0}" all resize move minimize maximize close)"
check "Motif hints: decorations" "border title menu" \
  "$(bit_names "${fields[2]:-0}" all border resize-handles title menu minimize maximize)"
check "Motif hints: input mode modeless, no status" "0 0" "$((${fields[3]:-1})) $((${fields[4]:-1}))"

# The icon: one 32x32 image, every pixel as the euro-sign pixel map has it.
awk -f "$here/xpm_icon_words.awk" "$icon_xpm" >"$workdir/icon.expected"
xprop -notype -id "$window" -f _NET_WM_ICON 32c _NET_WM_ICON |
  sed 's/^_NET_WM_ICON = //; s/, /\n/g' >"$workdir/icon.actual"
check "icon: one image of 32 by 32" "32 32 1026" \
  "$(sed -n 1p "$workdir/icon.actual") $(sed -n 2p "$workdir/icon.actual") $(wc -l <"$workdir/icon.actual")"
check "icon: its pixels are those of $(basename "$icon_xpm")" "all 1024 equal" \
  "$(paste -d' ' "$workdir/icon.expected" "$workdir/icon.actual" | awk '
    NR > 2 && $1 != $2 && !shown { p = NR - 3; printf "pixel %d,%d is %s, not %s; ", p % 32, int(p / 32), $2, $1; shown = 1 }
    NR > 2 && $1 == $2 { equal++ }
    END { printf "all %d equal", equal }')"

xdotool windowfocus --sync "$window"
check "Text1 has the focus at start and holds its initial text" "2.20371" "$(read_focused_box)"
xdotool key Tab ctrl+a
xdotool type --delay 20 "100"
xdotool key Return
check "the mark box keeps what was typed" "100" "$(read_focused_box)"
xdotool key Tab Tab Tab Tab Tab Tab Tab Tab Tab
check "Enter in the mark box wrote the euro box" "51.13" "$(read_focused_box)"
xdotool key shift+Tab shift+Tab shift+Tab shift+Tab
check "and the lira box, grouped" "98,999.91" "$(read_focused_box)"

"$close_helper" "$window"
if timeout 10 tail --pid="$app" -f /dev/null; then
  set +e
  wait "$app"
  status=$?
  set -e
else
  status="still running 10 s after the close request"
fi
app=
check "closing the window ends the program with status 0" 0 "$status"

finish
