#!/usr/bin/env bash
# Opens Koersdraaier's window: installs what building and running the program
# needs and is missing (scripts/install-deps.sh program: with apt-get, through
# sudo when not run as root; no test tools), builds the program alone (no
# tests, no benchmarks) into build/program, and starts
# build/program/window/koersdraaier. A second run reuses the build.
set -euo pipefail
case ${1:-} in
  "") ;;
  -h | --help)
    sed -n '2,/^set -euo/p' "$0" | sed -e '$d' -e 's/^# \{0,1\}//'
    echo "It installs those of the $(bash "$(dirname "$0")/install-deps.sh" --print program | wc -l) packages that" \
      "scripts/install-deps.sh --print program lists that are missing."
    echo "usage: $0"
    exit 0
    ;;
  *)
    echo "usage: $0    (--help: what it does)" >&2
    exit 2
    ;;
esac
# The window needs a desktop: said before anything is installed or built.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display (DISPLAY and WAYLAND_DISPLAY are not set): run it in a desktop session, or set DISPLAY" >&2
  exit 1
fi
cd "$(dirname "$0")/.."
scripts/install-deps.sh program
cmake -S . -B build/program -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DKOERS_BENCH=OFF >/dev/null
cmake --build build/program -j"$(nproc)" --target koersdraaier
exec build/program/window/koersdraaier
