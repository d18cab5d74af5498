#!/usr/bin/env bash
# What the Windows program links in besides its own code: the windows
# platform plugin (without it the program starts with no window at all), and
# of third-party code only zlib and double-conversion as built from Debian's source
# packages,
# never a copy that Qt bundles.
# Usage: third_party_check.sh EXE QT_PREFIX LIBS_PREFIX
set -euo pipefail
exe=$1 qt_prefix=$2 libs_prefix=$3
triplet=x86_64-w64-mingw32
status=0
fail() { echo "FAIL: $*"; status=1; }
symbols=$($triplet-nm "$exe")
markers=$(strings -a "$exe")

grep -qE ' T _Z[0-9]+qt_static_plugin_QWindowsIntegrationPluginv$' <<<"$symbols" ||
  fail "the windows platform plugin is not linked into $exe"

# Qt's own copies are built as libraries of their own (Qt6Bundled*) or into
# QtCore (zlib): none of them may be in the static Qt.
bundled=$(find "$qt_prefix/lib" -name 'libQt6Bundled*' -printf '%f ')
[ -z "$bundled" ] || fail "the static Qt holds bundled libraries: $bundled"
core_objects=$($triplet-ar t "$qt_prefix/lib/libQt6Core.a")
if grep -E '^(adler32|deflate|inflate|trees)\.c\.obj$' <<<"$core_objects"; then
  fail "QtCore holds its own zlib"
fi
if grep -E '^(bignum|bignum-dtoa|double-to-string|fast-dtoa|strtod)\.cc\.obj$' <<<"$core_objects"; then
  fail "QtCore holds its own double-conversion"
fi

# The marker zlib writes into a program is that of the version built from
# Debian's source.
zlib_version=$(sed -n 's/^#define ZLIB_VERSION "\(.*\)"/\1/p' "$libs_prefix/include/zlib.h")
check_markers() {  # library expected pattern
  local found
  found=$(grep -oE "$3" <<<"$markers" | sort -u || true)
  [ -n "$found" ] || fail "no $1 in $exe"
  [ -z "$found" ] || [ "$found" == "$2" ] ||
    fail "$1 in $exe is $(tr '\n' ' ' <<<"$found")instead of Debian's $2"
}
check_markers zlib "inflate $zlib_version Copyright" 'inflate [0-9.]+ Copyright'

# Of what the program does not use, nothing is linked in.
for library in 'HarfBuzz:^[0-9a-f]+ T hb_' 'PCRE2:^[0-9a-f]+ T pcre2_' 'md4c:^[0-9a-f]+ [tT] md_parse$' \
  'libpng:^[0-9a-f]+ T png_'; do
  if grep -qE "${library#*:}" <<<"$symbols"; then
    fail "${library%%:*} is linked into $exe"
  fi
done
grep -q 'double_conversion' <<<"$symbols" || fail "no double-conversion in $exe"
[ $status -ne 0 ] || echo "the windows platform plugin; zlib $zlib_version and double-conversion from Debian's sources"
exit $status
