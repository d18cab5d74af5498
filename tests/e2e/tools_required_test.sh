#!/usr/bin/env bash
# Configures the project afresh in a scratch folder: with
# KOERS_REQUIRE_DESKTOP_TESTS on, the end-to-end test is declared when its
# tools are there, and a tool missing fails the configure and is named; with
# the option off, a missing tool leaves the test out with a warning.
# Usage: tools_required_test.sh SOURCE-DIR CXX-COMPILER
set -euo pipefail
source "$(dirname "$0")/../tally.sh"
name_arguments source compiler -- "$@"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Every run starts from the tools as found, then applies its own settings;
# what it says is shown where a case fails.
configure() {
  cmake -S "$source" -B "$work/build" -U 'KOERS_TOOL_*' -DCMAKE_CXX_COMPILER="$compiler" \
    -DBUILD_TESTING=ON -DKOERS_BENCH=OFF -DCMAKE_DISABLE_FIND_PACKAGE_X11=OFF "$@" 2>&1 | tee "$work/out"
}
# CMake wraps long messages: search them as one line.
said() { tr -s '\n ' '  ' <"$work/out" | grep -qF "$1"; }
declared() { ctest --test-dir "$work/build" -N -R '^end_to_end_xvfb$' | grep -q 'Total Tests: 1$'; }
suite="The end-to-end test under Xvfb"
# The cases: with the option on the test is declared, or the configure
# fails naming what is missing; with it off, it is left out with a warning.
declared_with() { configure -DKOERS_REQUIRE_DESKTOP_TESTS=ON "$@" && declared; }
refused_naming() {  # tool, setting...
  local tool=$1
  shift
  ! configure -DKOERS_REQUIRE_DESKTOP_TESTS=ON "$@" && said "$suite: missing $tool"
}
left_out_naming() {  # tool, setting...
  local tool=$1
  shift
  configure -DKOERS_REQUIRE_DESKTOP_TESTS=OFF "$@" && said "$suite left out: missing $tool" && ! declared
}

# Without Xlib every X suite is left out naming it, none naming a helper
# program of the tests' own (those need Xlib too).
left_out_naming_only() {  # what, setting...
  local what=$1
  shift
  configure -DKOERS_REQUIRE_DESKTOP_TESTS=OFF "$@" && said "left out: missing $what" &&
    ! tr -s '\n ' '  ' <"$work/out" | sed 's/Call Stack/\n/g' | grep -o 'left out: missing .*' |
      grep -vF "$what"
}

check_that "every tool there, option on: the test is declared" declared_with

# tool | setting that takes it away
while IFS='|' read -r tool setting; do
  check_that "option on, $tool missing: the configure fails and names it" refused_naming "$tool" "$setting"
done <<'TABLE'
Xvfb|-DKOERS_TOOL_XVFB=/nonexistent/Xvfb
xdotool|-DKOERS_TOOL_XDOTOOL=/nonexistent/xdotool
xprop|-DKOERS_TOOL_XPROP=/nonexistent/xprop
xwininfo|-DKOERS_TOOL_XWININFO=/nonexistent/xwininfo
xclip|-DKOERS_TOOL_XCLIP=/nonexistent/xclip
X11|-DCMAKE_DISABLE_FIND_PACKAGE_X11=ON
TABLE

check_that "option off, Xvfb missing: the configure warns and leaves the test out" \
  left_out_naming Xvfb -DKOERS_TOOL_XVFB=/nonexistent/Xvfb

check_that "option off, X11 missing: every suite left out names X11" \
  left_out_naming_only X11 -DCMAKE_DISABLE_FIND_PACKAGE_X11=ON

finish
