# Sourced by the Wayland tests: the leak rules of a sanitizer build, and the
# program's side of the protocol read from its WAYLAND_DEBUG log, whose path
# is in log.

# In a sanitizer build the leak report leaves out what the libraries of
# lsan.supp here keep to the end, beside the project's own rules; it needs
# whole stack traces to see those libraries. Call it once workdir is made.
use_leak_rules() {
  local shared_rules
  shared_rules=$(sed -nE 's/(^|.*:)suppressions=([^:]*).*/\2/p' <<<"${LSAN_OPTIONS:-}")
  cat ${shared_rules:+"$shared_rules"} "$here/lsan.supp" >"$workdir/lsan.supp"
  LSAN_OPTIONS="$(sed -E 's/(^|:)suppressions=[^:]*//; s/^://' <<<"${LSAN_OPTIONS:-}")"
  export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$workdir/lsan.supp:fast_unwind_on_malloc=0"
}

# Whether the Qt the program runs with tells the window a configure's states
# before its size, as Qt does up to 6.8 (Qt 6.11 tells the size first): the
# Qt whose Core library the program loads, by that file's name. Sets
# qt_version and states_first (1 or 0).
read_qt_version() {  # program
  qt_version=$(readlink -f "$(ldd "$1" | awk '$1 ~ /^libQt6Core\.so/ { print $3 }')" |
    sed -nE 's/.*\.so\.([0-9]+\.[0-9]+(\.[0-9]+)?)$/\1/p')
  [ -n "$qt_version" ] || give_up "no Qt 6 Core library found for $1"
  states_first=0
  [ "$(printf '%s\n' 6.9 "$qt_version" | sort -V | head -n 1)" == 6.9 ] || states_first=1
}

# The test's own session: none of the caller's Wayland or Qt settings, the
# leak rules, the C locale, a runtime folder of the test's own, and an Xvfb
# of the given size for the compositor to run nested in.
start_session() {  # width, height
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM WAYLAND_DEBUG QT_SCALE_FACTOR
  unset QT_WAYLAND_DECORATION QT_WAYLAND_DISABLE_WINDOWDECORATION
  use_leak_rules
  export LC_ALL=C XDG_RUNTIME_DIR="$workdir"
  width=$1 height=$2
  start_xvfb "$workdir" "${width}x${height}x24"
}

running() { kill -0 "$app" 2>/dev/null; }
# Ends the test, with the program's last lines, once the program has ended.
end_if_ended() {
  running && return 0
  await_exit
  echo "the program ended with status $status:"
  grep -av '^\[' "$log" | tail -n 3
  finish
  exit
}

log_lines() { wc -l <"$log"; }
# Lines of the log from line $1 on that match $2.
log_since() { tail -n +"$1" "$log" | grep -aE "$2" || true; }

# The sizes of the frames drawn into the window from line $1 on, each once,
# on one line: the buffers attached to the window's surfaces, by the size
# each was made with. The cursor's surface is not the window's.
frames_since() {  # from
  awk -v from="$1" '
    function grab(pattern) { return match($0, pattern) ? substr($0, RSTART, RLENGTH) : "" }
    /get_xdg_surface\(/ { surface = grab("wl_surface[@#][0-9]+\\)"); sub(/\)$/, "", surface)
      window[surface] = 1 }
    /create_buffer\(new id/ { split(substr($0, index($0, "create_buffer(")), field, ", ")
      size[grab("wl_buffer[@#][0-9]+")] = field[3] "x" field[4] }
    NR >= from && / -> wl_surface[@#][0-9]+\.attach\(wl_buffer/ {
      buffer = grab("wl_buffer[@#][0-9]+")
      if (window[grab("wl_surface[@#][0-9]+")] && !seen[size[buffer]]++) print size[buffer] }
  ' "$log" | paste -sd ' '
}
# Those of them other than the window's own frames: with Qt's title bar
# and frame, and without them (a full-screen window has none).
other_frames_since() {  # from, own frame...
  local from=$1 frame
  shift
  for frame in $(frames_since "$from"); do
    [[ " $* " == *" $frame "* ]] || echo "$frame"
  done | paste -sd ' '
}
# Those of them that the compositor did not ask for either, in a configure
# from line $1 on.
unasked_frames_since() {  # from, own frame...
  local frame
  for frame in $(other_frames_since "$@"); do
    [ -n "$(log_since "$1" "xdg_toplevel[@#][0-9]+\.configure\(${frame/x/, }, ")" ] || echo "$frame"
  done | paste -sd ' '
}
