#!/usr/bin/env bash
# Starts the real program where no window can be opened, on a desktop without
# a session bus, and with the toolkit's warnings due: it must say one Dutch
# line and end with status 1 where it cannot open its window, start no bus,
# write no file, and print nothing of the toolkit's unless the user asks.
# Usage: startup_test.sh PROGRAM WM_DELETE_WINDOW_HELPER
set -euo pipefail
program=$(realpath "$1")
close_helper=$(realpath "$2")
source "$(dirname "$0")/../desktop.sh"

work=$(mktemp -d)
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  # Anything a run left behind under its own HOME goes too.
  for pid in $(pgrep -x dbus-daemon; pgrep -x dbus-launch); do
    grep -qz "^HOME=$work/" "/proc/$pid/environ" 2>/dev/null && kill "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT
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
  run=$work/run
  rm -rf "$run" && mkdir -p "$run/home" "$run/runtime" && chmod 700 "$run/runtime"
  set +e
  (cd "$run" && ulimit -c unlimited &&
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
start_xvfb "$work"

# The font library writes a cache of its own whenever the system's is older
# than the fonts (a font package updated, the cache not yet rebuilt). The runs
# below always find it so: their font configuration is the system's, with no
# system cache, so that what the font library writes is seen on every machine.
# Its cache goes where XDG_CACHE_HOME says, outside HOME here, so that HOME
# holds only what the program writes itself; the cache folder may then hold
# the font library's files and nothing else.
cat >"$work/fonts.conf" <<'EOF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
  <cachedir prefix="xdg">fontconfig</cachedir>
</fontconfig>
EOF

# Runs the program in that desktop until its window is there, then closes it
# as a close button does. Leaves its HOME in $work/home-$1, its cache folder
# in $work/cache-$1, its output in
# $work/stderr-$1, its exit status in $work/status-$1.
run_on_desktop() {
  local tag=$1
  shift
  local home=$work/home-$tag cache=$work/cache-$tag
  mkdir -p "$home" "$cache"
  env -i PATH="$PATH" HOME="$home" XDG_CACHE_HOME="$cache" DISPLAY="$display" LC_ALL=C \
    FONTCONFIG_FILE="$work/fonts.conf" "$@" \
    "$program" >"$work/stdout-$tag" 2>"$work/stderr-$tag" &
  app=$!
  local window=
  for _ in $(seq 600); do
    window=$(DISPLAY=$display xdotool search --name '^Koersdraaier ver\. 2\.1$' 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && break
    sleep 0.05
  done
  # Give the toolkit's start-up (its accessibility bridge among it) time to
  # finish before the window goes.
  sleep 1
  [ -n "$window" ] && DISPLAY=$display "$close_helper" "$window"
  local status=0
  timeout 30 tail --pid="$app" -f /dev/null || kill "$app" 2>/dev/null
  wait "$app" || status=$?
  app=
  echo "$status" >"$work/status-$tag"
}

# Without a session bus: no bus launched, no file written.
run_on_desktop nobus
check "no session bus: the window opened and closed with status 0" 0 "$(cat "$work/status-nobus")"
left=
for pid in $(pgrep -x dbus-daemon; pgrep -x dbus-launch); do
  grep -qz "^HOME=$work/home-nobus" "/proc/$pid/environ" 2>/dev/null && left="$left $(cat "/proc/$pid/comm")"
done
check "no session bus: no bus process left running" "" "$left"
check "no session bus: no file written under HOME" "" "$(cd "$work/home-nobus" && find . -mindepth 1 -printf '%p ')"
check "no session bus: the font library wrote its cache, outside HOME" yes \
  "$(compgen -G "$work/cache-nobus/fontconfig/*.cache-*" >/dev/null && echo yes)"
check "no session bus: nothing but the font library's cache in the cache folder" "" \
  "$(cd "$work/cache-nobus" && find . -mindepth 1 ! -path ./fontconfig \
       ! \( -path './fontconfig/*' \( -name '*.cache-*' -o -name CACHEDIR.TAG \) \) -printf '%p ')"

# XDG_RUNTIME_DIR is unset and the locale is C, not UTF-8, which the toolkit
# warns of (Qt 6.4 of the one, later releases of the other): silence, unless
# asked. Asked for its platform plugin's messages, every Qt 6 says which
# plugin it loaded.
check "the toolkit's warnings do not reach the terminal" "" "$(cat "$work/stderr-nobus")"
run_on_desktop asked QT_LOGGING_RULES='qt.qpa.plugin.debug=true'
check "the toolkit's warnings appear when the user asks for them" 1 \
  "$(grep -c '^qt\.qpa\.plugin: Successfully loaded Qt platform plugin "xcb"$' "$work/stderr-asked" || true)"

finish
