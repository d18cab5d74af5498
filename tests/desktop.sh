# Sourced by the desktop tests: a tally of checks, and an X server of the
# test's own.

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
