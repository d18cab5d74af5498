# Sourced by the Wine tests, after tests/desktop.sh: a Wine prefix of the
# test's own, ended with it.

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
