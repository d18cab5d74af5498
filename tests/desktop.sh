# Sourced by the desktop tests: the tally, a scratch folder and its clean-up,
# an X server of the test's own, waiting, ending processes, the program's
# window (its geometry, its frame's hints), the 100 marks typed and read
# back, the program's exit, naming bits, and reading a box.

source "$(dirname "${BASH_SOURCE[0]}")/tally.sh"

# The folder of the script that sources this file.
here=$(cd "$(dirname "$0")" && pwd)

# The program's window by its title, as xdotool searches for it.
title_pattern='^Koersdraaier ver\. 2\.1$'

# Waits up to $2 whole seconds for a command (a string, run by eval) to succeed,
# trying it every 0.05 s; gives up at once, failing, when the command $3
# succeeds (the process waited on has ended, say). Every wait of the desktop
# tests goes through here: they wait on what they wait for, never on the
# clock.
wait_for() {  # command, seconds, [command that ends the wait]
  local deadline=$((${EPOCHREALTIME/./} + ${2%.*} * 1000000))
  until eval "$1"; do
    [ -z "${3:-}" ] || ! eval "$3" || return 1
    [ "${EPOCHREALTIME/./}" -ge "$deadline" ] && return 1
    sleep 0.05
  done
}

# Waits up to $3 seconds for a command's output (a string, run by eval) to
# stay the same for $2 seconds on end: a window manager's burst of moves,
# resizes and frame changes is over. With $4, the output must stay that.
# settled is then that output.
wait_until_settled() {  # command, seconds held, seconds at most, [output held]
  settle_command=$1 settle_since="" settled="" settle_want=${4-} settle_wanted=${4+set}
  settle_hold=$(awk -v s="$2" 'BEGIN { printf "%d", s * 1000000 }')
  wait_for settled_long_enough "$3"
}
settled_long_enough() {
  local now value
  value=$(eval "$settle_command")
  now=${EPOCHREALTIME/./}
  if [ -z "$settle_since" ] || [ "$value" != "$settled" ]; then
    settled=$value settle_since=$now
    return 1
  fi
  [ -z "$settle_wanted" ] || [ "$value" == "$settle_want" ] || return 1
  ((now - settle_since >= settle_hold))
}

# Waits up to $1 seconds for the program's window to be shown, found by its
# title (and the further options of xdotool's search): window is then its
# id. Fails when it did not appear, or at once when the program (app, where
# set) has ended.
wait_for_window() {  # seconds, [search option...]
  window=""
  wait_for_titled "$title_pattern" "$1" "${app:-}" "${@:2}" || return 1
  window=$titled
}

# Waits up to $2 seconds for a shown window whose title matches the pattern
# $1 (and the further options of xdotool's search): titled is then its id.
# Fails when none appeared, or at once when the process $3 (where given) has
# ended. Polled rather than waited on with xdotool's --sync: a window of a
# program before may vanish while a waiting xdotool looks at it, which ends
# that xdotool with an X error (seen under Wine).
wait_for_titled() {  # pattern, seconds, [pid], [search option...]
  titled_pattern=$1 titled_search=("${@:4}") titled=""
  wait_for titled_shown "$2" "[ -n '${3:-}' ] && ! kill -0 '${3:-}' 2>/dev/null"
}
titled_shown() {
  titled=$(timeout 10 xdotool search --onlyvisible "${titled_search[@]}" --name "$titled_pattern" \
    2>/dev/null | head -n 1) || true
  [ -n "$titled" ]
}

# Ends a process of the test's: asked to end, then killed after 5 s; its end
# is not reported.
stop() {  # pid, or nothing
  [ -n "$1" ] || return 0
  kill "$1" 2>/dev/null || return 0
  wait_for "! kill -0 $1 2>/dev/null" 5 || kill -9 "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# Starts an Xvfb of the test's own, on a display it picks itself, keeping its
# output in FOLDER; sets xvfb to its process and display to ":N". -noreset:
# by default the server resets whenever its last client leaves, and a client
# connecting meanwhile is refused (seen under load).
start_xvfb() {  # folder [screen geometry]
  # shellcheck source=scripts/lib.sh
  . "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"
  xvfb_start "$1" "${2:-640x520x24}" || give_up "Xvfb did not start: $(cat "$1/xvfb.log")"
  export DISPLAY=$display
}

# The test's scratch folder, workdir, which only its user can enter. When
# the test ends, the processes whose ids the named variables hold are ended
# in that order, then the clipboard servers and the X server, after the
# test's own clean_up if it has one; then the folder goes.
scratch_folder() {  # variable...
  workdir=$(mktemp -d)
  chmod 700 "$workdir"
  ended_at_exit=("$@")
  trap 'set +e; [ "$(type -t clean_up)" != function ] || clean_up; end_processes; rm -rf "$workdir"' EXIT
}

# Ends the processes scratch_folder was told of, the clipboard servers and
# the X server, and empties their variables.
end_processes() {
  local name
  for name in "${ended_at_exit[@]}"; do
    stop "${!name:-}"
    printf -v "$name" '%s' ""
  done
  end_clipboard_servers
  stop "${xvfb:-}"
  xvfb=
}

# Waits up to 20 s for the program's window to be shown (wait_for_window),
# and ends the test when it is not, saying so, or at once when the program
# ended first, with its status. Further options go to xdotool's search.
find_window() {  # [what a failure is said of, search option...]
  local of=${1:-}
  [ $# -eq 0 ] || shift
  wait_for_window 20 "$@" && return 0
  local ended=0
  if [ -n "${app:-}" ] && ! kill -0 "$app" 2>/dev/null; then
    wait "$app" || ended=$?
    give_up "${of:+$of: }the program ended with status $ended before its window appeared"
  fi
  give_up "${of:+$of: }the window did not appear within 20 s"
}

# The window's title as a window manager reads it, in both its properties.
check_title() {
  check "title (WM_NAME)" 'WM_NAME(STRING) = "Koersdraaier ver. 2.1"' "$(xprop -id "$window" WM_NAME)"
  check "title (_NET_WM_NAME)" '_NET_WM_NAME(UTF8_STRING) = "Koersdraaier ver. 2.1"' \
    "$(xprop -id "$window" _NET_WM_NAME)"
}

# A window's client area as xwininfo tells it: "x y width height map-state".
geometry_of() {  # window
  timeout 10 xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/{x=$4}
    /Absolute upper-left Y/{y=$4} /^ *Width:/{w=$2} /^ *Height:/{h=$2} /Map State:/{m=$3}
    END{print x, y, w, h, m}'
}

# The Motif hints of a window: what the window manager may offer and draw.
# motif is then the property as xprop shows it, and motif_fields its numbers.
read_motif_hints() {  # window
  motif=$(xprop -notype -id "$1" _MOTIF_WM_HINTS)
  motif_fields=()
  if [[ $motif =~ ^_MOTIF_WM_HINTS\ =\ (0x[0-9a-f]+(,\ 0x[0-9a-f]+)*)$ ]]; then
    IFS=', ' read -r -a motif_fields <<<"${BASH_REMATCH[1]}"
  fi
}
# The names of a Motif hints field's bits.
motif_functions() { bit_names "${motif_fields[1]:-0}" all resize move minimize maximize close; }
motif_decorations() {
  bit_names "${motif_fields[2]:-0}" all border resize-handles title menu minimize maximize
}

# Types 100 into the mark box, then Enter, and reads the boxes back: the
# mark box, then the euro and the lira box it wrote. First the top box must
# hold the focus and its initial text. A window manager (or Wine) may
# activate the window a moment after the X server has given it the focus,
# and keys sent before that go nowhere: the first reading is tried again
# until it holds, for up to 30 s, the window given the focus again before
# each when there is one.
convert_hundred_marks() {  # [expected euro, expected lira, what the setting is]
  local euro=${1:-51.13} lira=${2:-98,999.91} of=${3:+$3: } first=""
  wait_for top_box_ready 30 || true
  check "${of}Text1 has the focus at start and holds its initial text" "2.20371" "$first"
  xdotool key Tab ctrl+a
  xdotool type --delay 20 "100"
  xdotool key Return
  check "${of}the mark box keeps what was typed" "100" "$(read_focused_box)"
  xdotool key Tab Tab Tab Tab Tab Tab Tab Tab Tab
  check "${of}Enter in the mark box wrote the euro box" "$euro" "$(read_focused_box)"
  xdotool key shift+Tab shift+Tab shift+Tab shift+Tab
  check "${of}and the lira box, grouped" "$lira" "$(read_focused_box)"
}

top_box_ready() {
  [ -z "${window:-}" ] || xdotool windowfocus --sync "$window"
  first=$(read_focused_box)
  [ "$first" == "2.20371" ]
}

# Waits up to the given seconds (10 unless told) for the program (app) to
# end: status is then its exit status, or says that it still runs.
await_exit() {  # [seconds]
  local seconds=${1:-10}
  status="still running $seconds s on"
  timeout "$seconds" tail --pid="$app" -f /dev/null || return 0
  status=0
  wait "$app" || status=$?
  app=
}

# Closes the window as a close button does (close_helper); the program must
# then end with status 0 within the given seconds (10 unless told).
close_window() {  # description, [seconds]
  "$close_helper" "$window"
  await_exit "${2:-}"
  check "$1" 0 "$status"
}

# The names of the bits set in a value, and any bits beyond them in hex.
bit_names() {  # value, names of bit 0, 1, ...
  local value=$1 names=() bit=1
  shift
  for name in "$@"; do
    if ((value & bit)); then names+=("$name"); fi
    value=$((value & ~bit))
    bit=$((bit << 1))
  done
  ((value == 0)) || names+=("$(printf 'unknown-0x%x' "$value")")
  echo "${names[*]}"
}

# Reads the box that has the focus through the clipboard. The clipboard is
# first given a fresh marker by a clipboard server of our own (it ends when
# the program takes the clipboard over; its process is listed in
# $workdir/clipboard-servers for the test to end), so that only the program's
# copy can replace it. Runs in a subshell of its own, whose number marks the
# step. A Windows program's copy may end its lines with CR.
read_focused_box() {
  local mark="clipboard marker $BASHPID" value=""
  printf '%s' "$mark" | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
  echo $! >>"$workdir/clipboard-servers"
  if ! wait_for '[ "$(timeout 5 xclip -o -selection clipboard 2>/dev/null)" == "$mark" ]' 10; then
    printf '(the clipboard did not take the marker within 10 s)'
    return
  fi
  # Under load a copy can go astray (seen under Wine, whose clipboard follows
  # the X server's a moment later): one that has not arrived after 3 s is
  # asked for again. Copying again changes nothing in the box.
  copy_asked=0
  if wait_for copy_arrived 20; then
    printf '%s' "$copied"
  else
    printf '(nothing copied within 20 s)'
  fi
}
# Asks for a copy of the focused box when none was asked for within 3 s;
# true once the clipboard holds something other than the marker, copied.
copy_arrived() {
  local now=${EPOCHREALTIME/./}
  if ((now - copy_asked >= 3000000)); then
    xdotool key --clearmodifiers ctrl+a ctrl+c
    copy_asked=$now
  fi
  copied=$(timeout 5 xclip -o -selection clipboard 2>/dev/null | tr -d '\r') || copied=$mark
  [ "$copied" != "$mark" ]
}

# Ends the clipboard servers that read_focused_box started.
end_clipboard_servers() {
  [ -f "$workdir/clipboard-servers" ] || return 0
  local server
  while read -r server; do kill "$server" 2>/dev/null || true; done <"$workdir/clipboard-servers"
}
