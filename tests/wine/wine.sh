# Sourced by the Wine tests, after tests/desktop.sh: a Wine prefix of the
# test's own, ended with it, and the Windows program's window.

# Copies the prefix into the scratch folder and makes it Wine's, with no
# menu entries of the host written for what Wine sees installed
# (winemenubuilder); whatever runs in it is ended with the test. The
# prefix copied is KOERS_WINE_PREFIX where the environment sets it (the
# Windows stage runs the tests once for each Windows version a prefix
# reports), else the one the test was configured with; wine_version is its
# folder's name (win10, win11).
own_prefix() {  # template
  local template=${KOERS_WINE_PREFIX:-$1}
  wine_version=$(basename "$template")
  cp -a "$template" "$workdir/prefix"
  export WINEPREFIX=$workdir/prefix WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
}
clean_up() { WINEPREFIX=$workdir/prefix wineserver -k 2>/dev/null; }

# Waits up to 60 s for the window of the program started under Wine (app,
# its output in $workdir/program.log); window is then its id. Polled without
# --sync: a window of a program before may vanish while xdotool looks at it,
# which ends a waiting xdotool with an X error.
find_wine_window() {
  window=""
  for _ in $(seq 600); do
    window=$(xdotool search --onlyvisible --name "$title_pattern" 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && break
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$window" ] || give_up "the window did not appear within 60 s: $(cat "$workdir/program.log")"
}
