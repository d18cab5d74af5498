#!/usr/bin/env bash
# Starts the real program on its own Xvfb server, types into it with real X
# key events, reads the boxes back through the clipboard, checks what the
# window manager is told, and closes it as a close button does.
# Usage: end_to_end.sh PROGRAM WM_DELETE_WINDOW_HELPER
set -euo pipefail
program=$1
close_helper=$2
passes=0
failures=0
check() {  # description, expected, actual
  if [ "$2" == "$3" ]; then
    echo "ok: $1"
    passes=$((passes + 1))
  else
    echo "FAIL: $1: expected '$2', got '$3'"
    failures=$((failures + 1))
  fi
}

# Without a display the program says so in one line and fails.
set +e
message=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" 2>&1)
status=$?
set -e
check "no display: exit status is not zero" 1 "$([ $status -ne 0 ] && echo 1 || echo 0)"
check "no display: one line" 1 "$(printf '%s\n' "$message" | wc -l)"

workdir=$(mktemp -d)
exec 3>"$workdir/display"
Xvfb -displayfd 3 -screen 0 640x520x24 -nolisten tcp >"$workdir/xvfb.log" 2>&1 &
xvfb=$!
cleanup() {
  kill "$xvfb" 2>/dev/null || true
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
  rm -rf "$workdir"
}
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$workdir/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$workdir/display")"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export LC_ALL=C XDG_RUNTIME_DIR="$workdir"

"$program" &
app=$!
window=$(timeout 20 xdotool search --sync --name '^Koersdraaier ver\. 2\.1$' | head -n 1)
check "title (WM_NAME)" 'WM_NAME(STRING) = "Koersdraaier ver. 2.1"' "$(xprop -id "$window" WM_NAME)"
check "title (_NET_WM_NAME)" '_NET_WM_NAME(UTF8_STRING) = "Koersdraaier ver. 2.1"' "$(xprop -id "$window" _NET_WM_NAME)"
check "window class" 'WM_CLASS(STRING) = "koersdraaier", "Koersdraaier"' "$(xprop -id "$window" WM_CLASS)"
hints=$(xprop -id "$window" WM_NORMAL_HINTS)
check "minimum size" 1 "$(grep -c 'minimum size: 364 by 420' <<<"$hints")"
check "maximum size" 1 "$(grep -c 'maximum size: 364 by 420' <<<"$hints")"
geometry=$(xwininfo -id "$window")
check "placed at 88, 45" "88 45" "$(awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}' <<<"$geometry")"

xdotool windowfocus --sync "$window"
sleep 0.3
read_focused_box() {
  xdotool key --clearmodifiers ctrl+a ctrl+c
  sleep 0.2
  xclip -o -selection clipboard
}
check "Text1 has the focus at start and holds its initial text" "2.20371" "$(read_focused_box)"
xdotool key Tab ctrl+a
xdotool type --delay 20 "100"
xdotool key Return
sleep 0.2
check "the mark box keeps what was typed" "100" "$(read_focused_box)"
xdotool key Tab Tab Tab Tab Tab Tab Tab Tab Tab
check "Enter in the mark box wrote the euro box" "51.13" "$(read_focused_box)"
xdotool key shift+Tab shift+Tab shift+Tab shift+Tab
check "and the lira box, grouped" "98,999.91" "$(read_focused_box)"

"$close_helper" "$window"
set +e
timeout 10 tail --pid="$app" -f /dev/null
wait "$app"
status=$?
set -e
app=
check "closing the window ends the program with status 0" 0 "$status"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
