#!/usr/bin/env bash
# Writes the Windows packages' LICENTIE.txt to standard output: the
# program's licence, then every component that koersdraaier.exe links in
# statically with its licence in its own words, as its source package has it,
# then where the sources are and how to rebuild with another Qt, as LGPL-3
# asks of a statically linked program. UTF-8 with a byte-order mark and CRLF
# line ends, as Notepad and the installer's licence page read it.
# Run in the chroot of scripts/windows.sh, which passes the prefixes.
#
# Usage: notice.sh SOURCE_DIR QT_PREFIX LIBS_PREFIX
#        notice.sh --components QT_PREFIX LIBS_PREFIX
#   (the components only, one a line: NAME SOURCE-PACKAGE VERSION)
set -euo pipefail

# NAME SOURCE-PACKAGE VERSION of a binary package of the chroot.
from_package() {  # name package
  dpkg-query -W -f="$1"' ${source:Package} ${source:Version}\n' "$2"
}
from_prefix() {  # name folder
  echo "$1 $(cat "$2/source")"
}
components() {  # qt_prefix libs_prefix
  from_prefix Qt "$1/share/koers-notice/qt"
  from_package GCC-runtime gcc-mingw-w64-x86-64-posix-runtime
  from_package MinGW-w64 mingw-w64-x86-64-dev
  from_prefix zlib "$2/share/koers-notice/zlib"
  from_prefix double-conversion "$2/share/koers-notice/double-conversion"
}
if [ "${1:-}" == --components ]; then
  components "$2" "$3"
  exit 0
fi
source_dir=$1 qt_prefix=$2 libs_prefix=$3
# The upstream part of the latest entry of debian/changelog, as dpkg reads it.
version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
version=${version%-*}
# The GCC source that the cross compiler's package is built from.
gcc_source=$(dpkg-query -W -f='${Built-Using}' gcc-mingw-w64-x86-64-posix-runtime | sed 's/ *(= */ /; s/)//')
declare -A package version_of
while read -r name source_package source_version; do
  package[$name]=$source_package
  version_of[$name]=$source_version
done < <(components "$qt_prefix" "$libs_prefix")

# A licence paragraph of a Debian copyright file, as plain text.
dep5_licence() {  # file name
  awk -v name="$2" '
    starts && $0 == "License: " name { on = 1; next }
    on && /^[^ \t]/ { exit }
    on { sub(/^ /, ""); if ($0 == ".") $0 = ""; print }
    { starts = $0 == "" }' "$1"
}
heading() {
  printf '\n\n%s\n%s\n\n' "$1" "$(printf '%s' "$1" | sed 's/./=/g')"
}
gpl3=$qt_prefix/share/koers-notice/qt/gpl-3
gcc_copyright=/usr/share/doc/gcc-mingw-w64-base/copyright
mingw_copyright=/usr/share/doc/mingw-w64-x86-64-dev/copyright

{
  printf '\xef\xbb\xbf'
  cat <<TEXT
Koersdraaier $version voor Windows: licenties en broncode

koersdraaier.exe is een enkel bestand. Behalve Koersdraaier zelf zijn er
deze onderdelen in opgenomen (statisch gelinkt):

  - Qt ${version_of[Qt]%%+*} (Core, Gui, Widgets): Debian-bronpakket ${package[Qt]} ${version_of[Qt]}
  - de GCC-runtime (libgcc, libstdc++): Debian-bronpakket ${package[GCC-runtime]} ${version_of[GCC-runtime]}
    (gebouwd uit ${gcc_source:-de GCC-bron})
  - de MinGW-w64-runtime en winpthreads: Debian-bronpakket ${package[MinGW-w64]} ${version_of[MinGW-w64]}
  - zlib: Debian-bronpakket ${package[zlib]} ${version_of[zlib]}
  - double-conversion: Debian-bronpakket ${package[double-conversion]} ${version_of[double-conversion]}

Hieronder staan eerst de licentie van Koersdraaier en dan die van elk
onderdeel, in de eigen woorden van het onderdeel (Engels), zoals de bron
ze meelevert. Daarna staat waar de broncode is en hoe u het programma met
een andere Qt bouwt.
TEXT

  heading "1. Koersdraaier"
  sed -n 's/^Copyright: /Copyright (c) /p' "$source_dir/debian/copyright" | head -n 1
  echo
  echo "Koersdraaier valt onder de Expat-licentie (ook MIT-licentie genoemd):"
  echo
  dep5_licence "$source_dir/debian/copyright" Expat

  heading "2. Qt ${version_of[Qt]%%+*}"
  cat <<TEXT
Qt is Copyright (C) The Qt Company Ltd. en andere bijdragers. Koersdraaier
gebruikt Qt onder de GNU Lesser General Public License, versie 3 (LGPL-3).
Die licentie bouwt voort op de GNU General Public License, versie 3 (GPL-3),
die in de bijlage achteraan staat. Hoe u Koersdraaier met een andere of
gewijzigde Qt bouwt, staat in deel 7.

TEXT
  cat "$qt_prefix/share/koers-notice/qt/licence"

  heading "3. De GCC-runtime (libgcc, libstdc++)"
  cat <<TEXT
De runtime van de compiler GCC valt onder de GPL-3 (in de bijlage) met de
GCC Runtime Library Exception, die toestaat de runtime onder andere
voorwaarden mee te leveren met een programma dat met GCC is gecompileerd:

TEXT
  awk '/^GCC RUNTIME LIBRARY EXCEPTION$/ { on = 1 } on { print } on && /requirements of the license of GCC\.$/ { exit }' \
    "$gcc_copyright"

  heading "4. De MinGW-w64-runtime en winpthreads"
  cat <<TEXT
De C-runtime van MinGW-w64 (de opstartcode en de aanvullingen op Windows'
eigen C-bibliotheek) en winpthreads (de POSIX-threads waarop de C++-threads
draaien) komen uit het project MinGW-w64. Het Debian-copyrightbestand van
het pakket noemt per deel de licentie:

TEXT
  cat "$mingw_copyright"

  heading "5. zlib"
  cat "$libs_prefix/share/koers-notice/zlib/licence"

  heading "6. double-conversion"
  cat "$libs_prefix/share/koers-notice/double-conversion/licence"

  heading "7. Broncode, en bouwen met een andere Qt"
  cat <<TEXT
De broncode van alles in koersdraaier.exe is vrij te krijgen:

  - Koersdraaier $version: de broncode waaruit dit programma is gebouwd,
    verkrijgbaar bij de uitgever van Koersdraaier (Het Koersdraaier-team,
    koersdraaier@example.org);
  - Qt, de GCC-runtime, MinGW-w64, zlib en double-conversion: de Debian-bronpakketten
    hierboven, uit Debian 13 (trixie), met de aanpassingen van Debian. Met
    "apt-get source ${package[Qt]}=${version_of[Qt]}" (enzovoort) haalt u ze op; ze
    staan ook in het archief snapshot.debian.org.

Qt is statisch in koersdraaier.exe gelinkt. De LGPL-3 geeft u het recht
het programma met een andere of door u gewijzigde Qt te gebruiken. Zo doet
u dat, op een Debian-machine:

  1. Pak de broncode van Koersdraaier uit.
  2. Het script scripts/windows.sh bouwt in een Debian 13-chroot eerst zlib,
     double-conversion en een statische Qt voor Windows uit de Debian-bronpakketten, en daarna
     koersdraaier.exe, met het toolchainbestand cmake/mingw-w64.cmake
     (de MinGW-w64-compiler van Debian).
  3. Wilt u een andere Qt: bouw die statisch voor MinGW-w64 (of neem de
     statische Qt die het script in ~/.cache/koersdraaier/windows/ bouwt en
     wijzig die), en configureer Koersdraaier met
       cmake --preset windows -DKOERS_WINDOWS_PREFIX="<uw Qt>;<zlib en double-conversion>"
     en bouw met "cmake --build --preset windows". Het resultaat staat in
     build/windows/window/koersdraaier.exe.
TEXT

  heading "Bijlage: GNU General Public License, versie 3"
  cat "$gpl3"
} | sed 's/\r$//; s/$/\r/'
