#!/usr/bin/env bash
# Drags text from another Qt program onto an empty amount box of the real
# program, on an Xvfb of the test's own, with real pointer events: the
# source offers Copy and Move, as a text box does, and deletes its text when
# told of a move. Over X11 a Qt source takes the drag's end from the target's
# answers while the drag moves. 19 characters, more than the box takes, must
# end as no action at all and leave the box as it was; 5 characters must end
# as a move and be in the box.
# Usage: drag_test.sh PROGRAM DRAG_SOURCE
set -euo pipefail
source "$(dirname "$0")/../desktop.sh"
name_arguments program drag_source -- "$@"

scratch_folder source_app app
start_xvfb "$workdir"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY QT_SCALE_FACTOR
export LC_ALL=C XDG_RUNTIME_DIR="$workdir"

"$program" &
app=$!
find_window
# The guilder box, Text1, in the middle; this X server has no window manager,
# so the window's client area stands at 88, 45.
box_x=$((88 + 248 + 52)) box_y=$((45 + 16 + 9))
xdotool windowfocus --sync "$window"
xdotool mousemove "$box_x" "$box_y" click 1 key ctrl+a BackSpace

# Drags the text from the source's window onto the box, a step at a time,
# and rests on the box, moving by a pixel, before the drop: the pauses are the
# gesture's own, as a hand makes it, and each move over the box is one the
# box answers. ended is then the drag's end as the source printed it.
drag() {  # text
  "$drag_source" "$1" 470 45 >"$workdir/drag.out" 2>"$workdir/drag.err" &
  source_app=$!
  wait_for_titled '^koers-drag-source$' 20 "$source_app" ||
    give_up "the drag source did not appear within 20 s: $(cat "$workdir/drag.err")"
  xdotool mousemove 530 75 sleep 0.3 mousedown 1 sleep 0.3
  for x in 520 500 470 440 420 400 "$box_x"; do xdotool mousemove "$x" "$box_y" sleep 0.1; done
  for step in 1 2 3 4 5; do xdotool mousemove $((box_x + step % 2)) "$box_y" sleep 0.2; done
  xdotool mouseup 1
  ended="(the drag did not end within 20 s)"
  if wait_for '[ -s "$workdir/drag.out" ]' 20; then ended=$(cat "$workdir/drag.out"); fi
}
# Ends the source, once the box has read what was dropped.
end_source() {
  stop "$source_app"
  source_app=
}
# What the box holds, once a 7 is typed at its end: an empty box gives 7.
box_with_a_seven() {
  xdotool windowfocus --sync "$window"
  xdotool mousemove "$box_x" "$box_y" click 1 key End type 7
  read_focused_box
}

# text | the drag's end | the box after, a 7 typed
while IFS='|' read -r text action box; do
  drag "$text"
  check "${#text} characters dragged: the source is told" "$action" "$ended"
  check "${#text} characters dragged: the box" "$box" "$(box_with_a_seven)"
  end_source
done <<'TABLE'
1234567890123456789|IgnoreAction|7
12345|MoveAction|7123457
TABLE

finish
