# Sourced by the desktop tests: a tally of checks, an X server of the test's
# own, waiting, ending processes, naming bits, and reading a box.

passes=0
failures=0

check() {  # description, expected, actual
  if [ "$2" == "$3" ]; then
    echo "ok: $1"
    passes=$((passes + 1))
  else
    printf 'FAIL: %s\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}

# Ends the test at once, as failed.
give_up() {  # description
  echo "FAIL: $1"
  echo "$passes passed, $((failures + 1)) failed"
  exit 1
}

# The tally; fails when a check failed.
finish() {
  echo "$passes passed, $failures failed"
  [ "$failures" -eq 0 ]
}

# Waits up to $2 seconds for a command to succeed.
wait_for() {  # command, seconds
  local deadline=$((SECONDS + $2))
  until eval "$1"; do
    [ $SECONDS -ge "$deadline" ] && return 1
    sleep 0.05
  done
}

# Ends a process of the test's: asked to end, then killed after 5 s; its end
# is not reported.
stop() {  # pid, or nothing
  [ -n "$1" ] || return 0
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# Starts an Xvfb of the test's own, on a display it picks itself, keeping its
# output in FOLDER; sets xvfb to its process and display to ":N". -noreset:
# by default the server resets whenever its last client leaves, and a client
# connecting meanwhile is refused (seen under load).
start_xvfb() {  # folder [screen geometry]
  local folder=$1 geometry=${2:-640x520x24}
  exec 3>"$folder/display"
  Xvfb -displayfd 3 -noreset -screen 0 "$geometry" -nolisten tcp >"$folder/xvfb.log" 2>&1 &
  xvfb=$!
  exec 3>&-
  for _ in $(seq 200); do [ -s "$folder/display" ] && break; sleep 0.05; done
  [ -s "$folder/display" ] || give_up "Xvfb did not start: $(cat "$folder/xvfb.log")"
  display=":$(cat "$folder/display")"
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
  for _ in $(seq 200); do
    value=$(timeout 5 xclip -o -selection clipboard 2>/dev/null) || true
    [ "$value" == "$mark" ] && break
    sleep 0.05
  done
  if [ "$value" != "$mark" ]; then
    printf '(the clipboard did not take the marker within 10 s)'
    return
  fi
  # Under load a copy can go astray (seen under Wine, whose clipboard follows
  # the X server's a moment later): one that has not arrived after 3 s is
  # asked for again. Copying again changes nothing in the box.
  local step
  for step in $(seq 400); do
    ((step % 60 == 1)) && xdotool key --clearmodifiers ctrl+a ctrl+c
    value=$(timeout 5 xclip -o -selection clipboard 2>/dev/null | tr -d '\r') || value=$mark
    [ "$value" != "$mark" ] && break
    sleep 0.05
  done
  [ "$value" == "$mark" ] && value="(nothing copied within 20 s)"
  printf '%s' "$value"
}

# Ends the clipboard servers that read_focused_box started.
end_clipboard_servers() {
  [ -f "$workdir/clipboard-servers" ] || return 0
  local server
  while read -r server; do kill "$server" 2>/dev/null || true; done <"$workdir/clipboard-servers"
}
