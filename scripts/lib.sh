# shellcheck shell=bash disable=SC2034,SC2154
# Sourced by the scripts and the desktop tests: what several of them do, each
# written once. The user's cache, keys named after what a cached thing is made
# from, stage timers, the privilege checks said in one line, an Xvfb of the
# caller's own, whether a package is installed, the toolchain's versions, and
# making chroots and running commands in them, as root or as a normal user.

# The system's tools of chroots and namespaces (chroot, piuparts) live in
# /usr/sbin, which a normal user's PATH on Debian leaves out.
case ":$PATH:" in
  *:/usr/sbin:*) ;;
  *) PATH=$PATH:/usr/sbin:/sbin ;;
esac

# The user's cache of the project: chroots, the static Qt, Wine prefixes.
koers_cache=${XDG_CACHE_HOME:-$HOME/.cache}/koersdraaier

# The key of a cached thing: the first LENGTH hex digits of the hash of
# what it is made from, read from the standard input.
cache_key() {  # length
  sha256sum | cut -c1-"$1"
}

# Stage timers: timer_start NAME [EPOCH] starts one (at EPOCH, where a timer
# began in another process), timer_seconds NAME prints its seconds so far.
declare -gA koers_timers=()
timer_start() {  # name [epoch seconds]
  koers_timers[$1]=${2:-$EPOCHSECONDS}
}
timer_seconds() {  # name
  echo $((EPOCHSECONDS - ${koers_timers[$1]}))
}

# A stage's figures, one a line, "PROGRAM: WHAT  VALUE", where program_name
# is what the script calls itself; elapsed gives the seconds so far on the
# timer of that name.
figure() {  # what, value
  printf '%s: %-52s %s\n' "$program_name" "$1" "$2"
}
elapsed() {  # what
  figure "$1" "$(timer_seconds "$program_name") s"
}

# Prints the first errors of a build's log with their context (or its end,
# where none is named so) and fails.
fail_with_log() {  # log
  grep -m 10 -B 5 -A 20 -i 'error' "$1" || tail -n 60 "$1"
  return 1
}

# Says what to do and ends the script: one line on the standard error.
refuse() {  # program, message
  echo "$1: $2" >&2
  exit 1
}

# The command that runs apt-get as root: nothing as root, sudo otherwise, and
# when there is no sudo, one line that says what to do.
as_root_for() {  # program
  as_root=()
  [ "$(id -u)" -ne 0 ] || return 0
  command -v sudo >/dev/null ||
    refuse "$1" "installs packages with apt-get as root, and sudo is not installed: run it as root, or install sudo (apt-get install sudo, as root) and add yourself to the sudo group (adduser $(id -un) sudo)"
  as_root=(sudo)
}

# A normal user's chroots run in user namespaces, with the user's subordinate
# ids for the ids a chroot holds: says at once what to do where the machine
# lacks either. Root needs neither for its own chroots.
need_user_namespaces() {  # program
  unshare --user --map-root-user true 2>/dev/null ||
    refuse "$1" "needs user namespaces, which this kernel refuses: as root, sysctl -w user.max_user_namespaces=15000 (and kernel.unprivileged_userns_clone=1 where the kernel has it)"
  [ "$(id -u)" -eq 0 ] && return 0
  local user
  user=$(id -un)
  if ! grep -qs "^$user:" /etc/subuid || ! grep -qs "^$user:" /etc/subgid; then
    refuse "$1" "needs subordinate ids for $user in /etc/subuid and /etc/subgid: as root, usermod --add-subuids 100000-165535 --add-subgids 100000-165535 $user"
  fi
}

# Whether a package is installed (as dpkg says).
installed() {  # package
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# The release, Qt and compilers a build runs with, in one line.
toolchain_line() {
  # shellcheck disable=SC1091
  echo "$(. /etc/os-release && echo "$PRETTY_NAME"), Qt $(dpkg-query -W -f='${Version}' qt6-base-dev)," \
    "$(g++ --version | head -n 1), $(clang --version | head -n 1), $(cmake --version | head -n 1)"
}

# Starts an Xvfb on a display it picks itself, its output in FOLDER/xvfb.log;
# sets xvfb to its process and display to ":N" (also in FOLDER/display). The
# server writes the display to a pipe once it listens: the read waits for
# exactly that, and ends at once when the server does (at most 60 s).
# -noreset: by default the server resets whenever its last client leaves,
# and a client connecting meanwhile is refused (seen under load).
xvfb_start() {  # folder [screen geometry]
  local folder=$1 geometry=${2:-640x520x24} number=""
  rm -f "$folder/display.pipe"
  mkfifo "$folder/display.pipe"
  Xvfb -displayfd 3 -noreset -screen 0 "$geometry" -nolisten tcp 3>"$folder/display.pipe" \
    >"$folder/xvfb.log" 2>&1 &
  xvfb=$!
  read -r -t 60 number <"$folder/display.pipe" || true
  rm -f "$folder/display.pipe"
  [ -n "$number" ] || return 1
  echo "$number" >"$folder/display"
  display=":$number"
}

# Makes a chroot folder of SUITE with mmdebstrap (its further options given),
# from the archive lines on the standard input; mmdebstrap's output goes to
# FOLDER.log. As root it is made in mmdebstrap's root mode, its files owned
# as in the release; as a normal user in unshare mode, as a tarball that the
# user unpacks as it comes (devices left out: in_chroot mounts the machine's
# /dev), so that every file is the user's own and the chroot runs in a user
# namespace with the user as its root.
make_chroot() {  # folder suite [mmdebstrap option...]
  local root=$1 suite=$2
  shift 2
  rm -rf "$root"
  if [ "$(id -u)" -eq 0 ]; then
    mmdebstrap --mode=root "$@" "$suite" "$root" - >"$root.log" 2>&1
  else
    mkdir "$root"
    mmdebstrap --mode=unshare "$@" "$suite" - - 2>"$root.log" |
      tar -x -f - -C "$root" --exclude='./dev/*'
  fi
}

# Runs a command as the root of a chroot folder, in mount, pid, IPC and
# network namespaces of its own (loopback only, so that its X servers are its
# own), and for a normal user a user namespace in which the user is root.
# Options, before the command: --view runs it in a throw-away overlay in
# memory over the folder (which stays as it was made); --bind HOST INSIDE
# mounts a folder of the machine inside; --network keeps the machine's network
# (fetching sources). The command starts with a clean environment: HOME=/root,
# PATH, LANG=C.UTF-8, TERM=dumb.
in_chroot() {  # folder [--view] [--network] [--bind host inside]... [--] command...
  local root=$1 view="" net=--net binds=()
  shift
  while [ $# -gt 0 ]; do
    case $1 in
      --view) view=$(mktemp -d) ;;
      --network) net="" ;;
      --bind)
        binds+=("$2" "$3")
        shift 2
        ;;
      --) shift && break ;;
      *) break ;;
    esac
    shift
  done
  local user=() status=0
  [ "$(id -u)" -eq 0 ] || user=(--user --map-root-user)
  # shellcheck disable=SC2016
  unshare "${user[@]}" $net --ipc --mount --pid --fork --propagation private bash -c '
    set -e
    root=$1 view=$2 net=$3 binds=$4
    shift 4
    [ -z "$net" ] || ip link set lo up
    if [ -n "$view" ]; then
      mount -t tmpfs tmpfs "$view"
      mkdir "$view/upper" "$view/work" "$view/root"
      mount -t overlay overlay -o "lowerdir=$root,upperdir=$view/upper,workdir=$view/work" "$view/root"
      root=$view/root
    fi
    mount --rbind /dev "$root/dev"
    mount -t proc proc "$root/proc"
    # sysfs belongs to a network namespace: only in one of its own.
    [ -z "$net" ] || mount -t sysfs sys "$root/sys"
    mount -t tmpfs tmpfs "$root/tmp"
    for ((; binds > 0; binds--)); do
      mkdir -p "$root$2"
      mount --bind "$1" "$root$2"
      shift 2
    done
    exec chroot "$root" env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      LANG=C.UTF-8 TERM=dumb "$@"
  ' bash "$root" "$view" "$net" $((${#binds[@]} / 2)) "${binds[@]}" "$@" || status=$?
  [ -z "$view" ] || rmdir "$view"
  return "$status"
}
