#!/usr/bin/env bash
# Configures the project afresh in a scratch folder: with
# KOERS_REQUIRE_DESKTOP_TESTS on, the end-to-end test is declared when its
# tools are there, and a tool missing fails the configure and is named; with
# the option off, a missing tool leaves the test out with a warning.
# Usage: tools_required_test.sh SOURCE-DIR CXX-COMPILER
set -euo pipefail
source=$1
compiler=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passes=0
failures=0
pass() {
  echo "ok: $1"
  passes=$((passes + 1))
}
fail() {
  echo "FAIL: $1"
  sed 's/^/    /' "$work/out"
  failures=$((failures + 1))
}
# Every run starts from the tools as found, then applies its own settings.
configure() {
  cmake -S "$source" -B "$work/build" -U 'KOERS_TOOL_*' -DCMAKE_CXX_COMPILER="$compiler" \
    -DBUILD_TESTING=ON -DKOERS_BENCH=OFF -DCMAKE_DISABLE_FIND_PACKAGE_X11=OFF "$@" >"$work/out" 2>&1
}
# CMake wraps long messages: search them as one line.
said() { tr -s '\n ' '  ' <"$work/out" | grep -qF "$1"; }
declared() { ctest --test-dir "$work/build" -N -R '^end_to_end_xvfb$' | grep -q 'Total Tests: 1$'; }

if configure -DKOERS_REQUIRE_DESKTOP_TESTS=ON && declared; then
  pass "every tool there, option on: the test is declared"
else
  fail "every tool there, option on: the test is declared"
fi

suite="The end-to-end test under Xvfb: missing"
# tool | setting that takes it away
while IFS='|' read -r tool setting; do
  what="option on, $tool missing: the configure fails and names it"
  if ! configure -DKOERS_REQUIRE_DESKTOP_TESTS=ON "$setting" && said "$suite $tool"; then
    pass "$what"
  else
    fail "$what"
  fi
done <<'TABLE'
Xvfb|-DKOERS_TOOL_XVFB=/nonexistent/Xvfb
xdotool|-DKOERS_TOOL_XDOTOOL=/nonexistent/xdotool
xprop|-DKOERS_TOOL_XPROP=/nonexistent/xprop
xwininfo|-DKOERS_TOOL_XWININFO=/nonexistent/xwininfo
xclip|-DKOERS_TOOL_XCLIP=/nonexistent/xclip
X11|-DCMAKE_DISABLE_FIND_PACKAGE_X11=ON
TABLE

what="option off, Xvfb missing: the configure warns and leaves the test out"
if configure -DKOERS_REQUIRE_DESKTOP_TESTS=OFF -DKOERS_TOOL_XVFB=/nonexistent/Xvfb &&
  said "under Xvfb left out: missing Xvfb" && ! declared; then
  pass "$what"
else
  fail "$what"
fi

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
