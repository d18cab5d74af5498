#!/usr/bin/env bash
# Starts the real program where no window can be opened, on a desktop without
# a session bus, and with the toolkit's warnings due: it must say one Dutch
# line and end with status 1 where it cannot open its window, start no bus,
# write no file, and print nothing of the toolkit's unless the user asks.
# Usage: startup_test.sh PROGRAM WM_DELETE_WINDOW_HELPER
set -euo pipefail
source "$(dirname "$0")/../desktop.sh"
name_arguments program close_helper -- "$@"
program=$(realpath "$program")
close_helper=$(realpath "$close_helper")

scratch_folder app
# Anything a run left behind under its own HOME goes too.
clean_up() {
  for pid in $(pgrep -x dbus-daemon; pgrep -x dbus-launch); do
    grep -qz "^HOME=$workdir/" "/proc/$pid/environ" 2>/dev/null && kill "$pid" 2>/dev/null
  done
}
line='koersdraaier: geen beeldscherm gevonden; start het programma op een bureaublad.'

# A display number no server answers on.
free=99
while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do free=$((free + 1)); done

# Each case: a name, then the environment to run in (on top of an empty one).
cases=(
  "no display variable|"
  "a display no server answers on|DISPLAY=:$free"
  "a display name that means nothing|DISPLAY=nonsense"
  "an unknown platform|QT_QPA_PLATFORM=bogus DISPLAY=:$free"
  "Wayland without a compositor|QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=koers-none"
)
for entry in "${cases[@]}"; do
  name=${entry%%|*}
  read -r -a vars <<<"${entry#*|}"
  run=$workdir/run
  rm -rf "$run" && mkdir -p "$run/home" "$run/runtime" && chmod 700 "$run/runtime"
  set +e
  (cd "$run" && { ulimit -c unlimited 2>/dev/null || ulimit -c "$(ulimit -Hc)"; } &&
    exec env -i PATH="$PATH" HOME="$run/home" XDG_RUNTIME_DIR="$run/runtime" "${vars[@]}" \
      timeout 20 "$program" >"$run/stdout" 2>"$run/stderr")
  status=$?
  set -e
  check "$name: exit status 1" 1 "$status"
  check "$name: the one Dutch line" "$line" "$(cat "$run/stderr")"
  check "$name: nothing on standard output" "" "$(cat "$run/stdout")"
  check "$name: no core dump" "" "$(find "$run" -maxdepth 1 -name 'core*' -printf '%f ')"
done

# A desktop of its own: an X server, no session bus, a fresh HOME.
start_xvfb "$workdir"

# The font library writes a cache of its own whenever the system's is older
# than the fonts (a font package updated, the cache not yet rebuilt). The runs
# below always find it so: their font configuration is the system's, with no
# system cache, so that what the font library writes is seen on every machine.
# Its cache goes where XDG_CACHE_HOME says, outside HOME here, so that HOME
# holds only what the program writes itself; the cache folder may then hold
# the font library's files and nothing else.
cat >"$workdir/fonts.conf" <<'EOF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
  <cachedir prefix="xdg">fontconfig</cachedir>
</fontconfig>
EOF

# A process's processor time (user and system), its number of threads and
# of child processes.
idle_state() {  # pid
  awk '{ sub(/^.*\) /, ""); print $12, $13, $18 }' "/proc/$1/stat" 2>/dev/null
  pgrep -c -P "$1" || true
}

# Runs the program in that desktop until its window is there, then closes it
# as a close button does. Leaves its HOME in $workdir/home-$1, its cache folder
# in $workdir/cache-$1, its output in
# $workdir/stderr-$1, its exit status in $workdir/status-$1.
run_on_desktop() {
  local tag=$1
  shift
  local home=$workdir/home-$tag cache=$workdir/cache-$tag
  mkdir -p "$home" "$cache"
  env -i PATH="$PATH" HOME="$home" XDG_CACHE_HOME="$cache" DISPLAY="$display" LC_ALL=C \
    FONTCONFIG_FILE="$workdir/fonts.conf" "$@" \
    "$program" >"$workdir/stdout-$tag" 2>"$workdir/stderr-$tag" &
  app=$!
  local window=
  if wait_for_window 30; then
    # The toolkit's start-up (its accessibility bridge among it) is over
    # before the window goes: the program has gone idle, its processor time,
    # its threads and its child processes unchanged for a second.
    wait_until_settled "idle_state $app" 1 20 || true
    "$close_helper" "$window"
  fi
  await_exit 30
  stop "$app"
  app=
  echo "$status" >"$workdir/status-$tag"
}

# Without a session bus: no bus launched, no file written.
run_on_desktop nobus
check "no session bus: the window opened and closed with status 0" 0 "$(cat "$workdir/status-nobus")"
left=
for pid in $(pgrep -x dbus-daemon; pgrep -x dbus-launch); do
  grep -qz "^HOME=$workdir/home-nobus" "/proc/$pid/environ" 2>/dev/null && left="$left $(cat "/proc/$pid/comm")"
done
check "no session bus: no bus process left running" "" "$left"
check "no session bus: no file written under HOME" "" "$(cd "$workdir/home-nobus" && find . -mindepth 1 -printf '%p ')"
check "no session bus: the font library wrote its cache, outside HOME" yes \
  "$(compgen -G "$workdir/cache-nobus/fontconfig/*.cache-*" >/dev/null && echo yes)"
check "no session bus: nothing but the font library's cache in the cache folder" "" \
  "$(cd "$workdir/cache-nobus" && find . -mindepth 1 ! -path ./fontconfig \
       ! \( -path './fontconfig/*' \( -name '*.cache-*' -o -name CACHEDIR.TAG \) \) -printf '%p ')"

# XDG_RUNTIME_DIR is unset and the locale is C, not UTF-8, which the toolkit
# warns of (Qt 6.4 of the one, later releases of the other): silence, unless
# asked. Asked for its platform plugin's messages, every Qt 6 says which
# plugin it loaded.
check "the toolkit's warnings do not reach the terminal" "" "$(cat "$workdir/stderr-nobus")"
run_on_desktop asked QT_LOGGING_RULES='qt.qpa.plugin.debug=true'
check "the toolkit's warnings appear when the user asks for them" 1 \
  "$(grep -c '^qt\.qpa\.plugin: Successfully loaded Qt platform plugin "xcb"$' "$workdir/stderr-asked" || true)"

finish
