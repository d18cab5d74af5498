# Sourced by the window-manager tests, after tests/desktop.sh: a home for
# each window manager and starting one of those they run under.

# The folder of a window manager's session in the scratch folder, folder,
# with a home of its own for what it and the program write.
wm_home() {  # name
  folder=$workdir/$1
  mkdir -p "$folder/home"
  export HOME=$folder/home XDG_CONFIG_HOME=$folder/home/.config XDG_CACHE_HOME=$folder/home/.cache \
    XDG_DATA_HOME=$folder/home/.local/share XDG_RUNTIME_DIR=$folder
}

# How each window manager is started, its settings in a home of its own;
# wm is then its process, and for xfwm4 bus and settings those of its
# session bus and its settings daemon.
start_wm() {  # name, folder
  local name=$1 folder=$2
  case $name in
  xfwm4)
    # xfwm4 reads its settings (its keys among them) from xfconf, over a
    # session bus: one of its own, which starts xfconf's daemon.
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$folder/bus" \
      >"$folder/bus.log" 2>&1 &
    bus=$!
    wait_for '[ -S "$folder/bus" ]' 20 || give_up "xfwm4: the session bus did not start"
    (cd "$folder" && DBUS_SESSION_BUS_ADDRESS="unix:path=$folder/bus" exec xfwm4 --compositor=off \
      >"$folder/wm.log" 2>&1) &
    ;;
  fluxbox)
    # Its default style has it start a wallpaper setter, which outlives it
    # and, without an image viewer, opens a message window of its own: the
    # style's background is left alone, the rest of its defaults apply.
    mkdir -p "$HOME/.fluxbox"
    echo 'background: none' >"$HOME/.fluxbox/overlay"
    (cd "$folder" && exec fluxbox >"$folder/wm.log" 2>&1) &
    ;;
  *) (cd "$folder" && exec "$name" >"$folder/wm.log" 2>&1) & ;;
  esac
  wm=$!
  wait_for 'timeout 5 wmctrl -m >/dev/null 2>&1 || ! kill -0 $wm 2>/dev/null' 30 || true
  kill -0 "$wm" 2>/dev/null && timeout 5 wmctrl -m >/dev/null 2>&1 ||
    give_up "$name did not start: $(tail -n 5 "$folder/wm.log")"
  if [ "$name" == openbox ]; then
    # openbox says it manages windows (wmctrl answers) before its start is
    # over: a window mapped before it has loaded its theme was seen never to
    # be managed, left unmapped (forky, several sessions side by side). It
    # names its theme on the root window once it has.
    wait_for '[ -n "$(timeout 5 xprop -root _OB_THEME 2>/dev/null | grep =)" ]' 20 ||
      give_up "openbox did not finish starting: $(tail -n 5 "$folder/wm.log")"
  fi
  if [ "$name" == xfwm4 ]; then
    wait_for 'settings=$(DBUS_SESSION_BUS_ADDRESS="unix:path=$folder/bus" timeout 5 dbus-send \
      --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.GetConnectionUnixProcessID string:org.xfce.Xfconf 2>/dev/null |
      awk "/uint32/{print \$2}") && [ -n "$settings" ]' 20 || true
  fi
}
