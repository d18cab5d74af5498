#!/usr/bin/env bash
# Starts the real program on its own Xvfb server, types into it with real X
# key events, reads the boxes back through the clipboard, checks what the
# window manager is told, and closes it as a close button does. Nothing waits
# a fixed time: every step polls for what it waits for, under a time limit.
# Usage: end_to_end.sh PROGRAM WM_DELETE_WINDOW_HELPER ICON_XPM
set -euo pipefail
source "$(dirname "$0")/../desktop.sh"
name_arguments program close_helper icon_xpm -- "$@"

scratch_folder app
start_xvfb "$workdir"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export LC_ALL=C XDG_RUNTIME_DIR="$workdir"

"$program" &
app=$!
find_window

check_title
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
check "mapped at 88, 45, 364 by 420" "88 45 364 420 IsViewable" "$(geometry_of "$window")"

# The Motif hints, field by field: which functions the window manager may
# offer and which decorations it may draw. Move and close only; a title with
# its system menu in a thin border; no minimise, maximise or resize.
read_motif_hints "$window"
check "Motif hints: five fields in '$motif'" 5 "${#motif_fields[@]}"
check "Motif hints: flags" "functions decorations" \
  "$(bit_names "${motif_fields[0]:-0}" functions decorations input-mode status)"
check "Motif hints: functions" "move close" "$(motif_functions)"
check "Motif hints: decorations" "border title menu" "$(motif_decorations)"
check "Motif hints: input mode modeless, no status" "0 0" "$((${motif_fields[3]:-1})) $((${motif_fields[4]:-1}))"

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

convert_hundred_marks
close_window "closing the window ends the program with status 0"

finish
