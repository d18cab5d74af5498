#!/usr/bin/env bash
# The Windows packages' LICENTIE.txt: CRLF line ends throughout (Notepad of
# older Windows shows LF-only text as one line), every component linked into
# the exe named with its Debian source package and version and with its
# licence, where the sources are and how to rebuild with another Qt; the zip
# ships this very file and the installer shows it on its licence page.
# Usage: notice_check.sh LICENTIE.txt COMPONENTS ZIP NSIS_PROJECT
set -euo pipefail
notice=$1 components=$2 zip=$3 nsis_project=$4
status=0
fail() { echo "FAIL: $*"; status=1; }

[ "$(head -c 3 "$notice" | od -An -tx1 | tr -d ' ')" == efbbbf ] || fail "no UTF-8 byte-order mark"
lines=$(wc -l <"$notice")
crlf=$(grep -c $'\r$' "$notice" || true)
[ "$lines" -gt 0 ] && [ "$crlf" -eq "$lines" ] || fail "$((lines - crlf)) of $lines lines end in LF alone"
[ -z "$(tail -c 1 "$notice" | tr -d '\n')" ] || fail "the last line has no line end"
text=$(tr -d '\r' <"$notice")

# Each component with its package and version, and a line of its licence.
declare -A licence_line=(
  [Qt]='GNU LESSER GENERAL PUBLIC LICENSE'
  [GCC-runtime]='GCC RUNTIME LIBRARY EXCEPTION'
  [MinGW-w64]='mingw-w64-libraries/winpthreads'
  [zlib]='Jean-loup Gailly and Mark Adler'
  [double-conversion]='Copyright 2006-2011, the V8 project authors'
)
while read -r name package version; do
  grep -qF "bronpakket $package $version" <<<"$text" || fail "$name ($package $version) is not named"
  grep -qF "${licence_line[$name]:-?}" <<<"$text" || fail "the licence of $name is missing"
done <"$components"
[ "$(wc -l <"$components")" -ge 5 ] || fail "the list of components is short: $(cat "$components")"
for words in 'Expat' 'GNU GENERAL PUBLIC LICENSE' 'scripts/windows.sh' 'cmake/mingw-w64.cmake' \
  'apt-get source qt6-base='; do
  grep -qF -- "$words" <<<"$text" || fail "\"$words\" is not in the notice"
done

unzip -p "$zip" '*/LICENTIE.txt' | cmp -s - "$notice" || fail "the zip's LICENTIE.txt is not this notice"
grep -qF "MUI_PAGE_LICENSE \"$notice\"" "$nsis_project" ||
  fail "the installer's licence page does not show this notice"
[ $status -ne 0 ] || echo "LICENTIE.txt: $lines lines, CRLF, $(cut -d' ' -f1 "$components" | tr '\n' ' ')named"
exit $status
