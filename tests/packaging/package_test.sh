#!/usr/bin/env bash
# Builds the Debian package as debian/ makes it (dpkg-buildpackage with the
# nocheck profile: the tests are the build under test's), twice, from copies
# of the source in two folders, and compares the two byte for byte; then
# checks it as a distribution and a software centre would: lintian, the
# desktop entry, the AppStream data, the icons pixel for pixel, the stripped
# program, and where each file lands. Nothing is installed into the machine
# itself: the package is unpacked into a scratch folder.
# Usage: package_test.sh BUILD-DIR SOURCE-DIR ICON-CHECK
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
icon_check=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../tally.sh"
# Lines of a tool's report that say error or warning, and the tool's status.
no_errors_or_warnings() {  # report-file status
  ! grep -E '^[EW]: ' "$1" && [ "$2" -eq 0 ]
}

for tool in lintian appstreamcli desktop-file-validate dpkg-deb dpkg-parsechangelog dpkg-buildpackage dh; do
  check_that "$tool is there (scripts/install-deps.sh installs it)" command -v "$tool"
done

cmake --install "$build" --prefix "$work/stage" >/dev/null
check_that "cmake --install puts the program into the prefix" test -x "$work/stage/bin/koersdraaier"
# The distribution's own files come from its packaging, not from upstream's
# install: a Debian build would ship two changelogs and lose its copyright.
check_that "cmake --install puts none of the distribution's files into the prefix" \
  bash -c '! find "$1/share/doc" "$1/share/lintian" 2>/dev/null | grep .' _ "$work/stage"

# Reproducible: the same source, built twice from two folders of different
# depth, under another umask, time zone and locale, gives the same bytes. The
# two builds run side by side.
copy_source() {  # destination
  mkdir -p "$1"
  if git -C "$source" rev-parse --git-dir >/dev/null 2>&1; then
    (cd "$source" && git ls-files -z --cached --others --exclude-standard |
       tar --null --ignore-failed-read -T - -cf -) | tar -C "$1" -xf -
  else
    tar -C "$source" --exclude=./build --exclude=./.git -cf - . | tar -C "$1" -xf -
  fi
}
build_package() {  # folder umask time-zone locale
  local folder=$1
  copy_source "$folder/koersdraaier"
  (
    umask "$2"
    export TZ=$3 LC_ALL=$4 DEB_BUILD_OPTIONS="nocheck parallel=4"
    cd "$folder/koersdraaier" && dpkg-buildpackage -b -Pnocheck -us -uc
  ) >"$folder.log" 2>&1 || { echo "building in $folder failed:"; tail -n 30 "$folder.log"; return 1; }
}
build_package "$work/one" 022 UTC C.UTF-8 &
first_build=$!
build_package "$work/second/build-from-here" 002 Europe/Amsterdam nl_NL.UTF-8 &
second_build=$!
built=yes
wait "$first_build" || built=no
wait "$second_build" || built=no
[ "$built" = yes ] || give_up "dpkg-buildpackage built the package in both folders"
deb=$(ls "$work"/one/koersdraaier_*.deb)
same=yes
for package in "$work"/one/*.deb; do
  other=$work/second/build-from-here/$(basename "$package")
  cmp "$package" "$other" >>"$work/cmp" 2>&1 && continue
  same=no
  echo "FAIL: two builds from two folders give different $(basename "$package")"
  if command -v diffoscope >/dev/null; then
    timeout 120 diffoscope --text - "$package" "$other" | head -n 200 || true
  fi
done
if [ "$same" = yes ]; then
  echo "ok: two builds from two folders give byte-identical packages (sha256 $(sha256sum <"$deb" | cut -d' ' -f1))"
  passes=$((passes + 1))
else
  cat "$work/cmp"
  failures=$((failures + 1))
fi
# Folders as Debian's policy has them (no group or world write), whatever the
# umask of the packager.
check_that "a package made under umask 002 has no group-writable folder or file" bash -c \
  '! dpkg-deb -c "$1" | grep -E "^.....w|^........w"' _ "$work/second/build-from-here/$(basename "$deb")"
version=$(dpkg-deb -f "$deb" Version)

# The report in full, for the log; then no error and no warning in it.
set +e
lintian --pedantic --display-info --show-overrides --fail-on none "$deb" >"$work/lintian" 2>&1
status=$?
set -e
{ grep -v 'running with root privileges' "$work/lintian" || true; } | sed 's/^/lintian: /'
check_that "lintian: no error and no warning" no_errors_or_warnings "$work/lintian" "$status"

check_that "the package is called koersdraaier" test "$(dpkg-deb -f "$deb" Package)" = koersdraaier
# The package says what debian/ says: the source package's version,
# summary, description and dependencies.
check_that "the package's version is the latest in debian/changelog" \
  test "$version" = "$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)"
check_that "the package's description is debian/control's" test "$(dpkg-deb -f "$deb" Description)" = \
  "$(sed -n '/^Description:/,/^$/p' "$source/debian/control" | sed -e '1s/^Description: //' -e '/^$/d')"
depends=$(dpkg-deb -f "$deb" Depends)
# The package this release's shlibs files name for a library (libQt6Core 6:
# libqt6core6 on Debian 12, libqt6core6t64 from 13 on), as dpkg-shlibdeps
# reads them.
shlibs_package() {  # library soname-version
  local owner
  owner=$(dpkg-query -S "*/$1.so.$2" 2>/dev/null | sed -n '1s/[:,].*//p')
  [ -n "$owner" ] && dpkg-query --control-show "$owner" shlibs 2>/dev/null |
    awk -v library="$1" -v version="$2" '$1 == library && $2 == version { print $3; exit }'
}
for library in libQt6Widgets libQt6Gui libQt6Core; do
  dependency=$(shlibs_package "$library" 6)
  check_that "the package depends on ${dependency:-the package of $library.so.6}, $library.so.6's by the shlibs" \
    grep -qE "(^|, )${dependency:-no package found}( |,|$)" <<<"$depends"
done
check_that "the package depends on qt6-translations-l10n" grep -qE "(^|, )qt6-translations-l10n( |,|$)" <<<"$depends"

contents=$(dpkg-deb -c "$deb")
icon_sizes=(32 48 64 128 256)
wanted=(./usr/bin/koersdraaier ./usr/share/applications/koersdraaier.desktop
        ./usr/share/metainfo/org.example.koersdraaier.metainfo.xml
        ./usr/share/man/man1/koersdraaier.1.gz
        ./usr/share/doc/koersdraaier/copyright ./usr/share/doc/koersdraaier/changelog.Debian.gz
        ./usr/share/lintian/overrides/koersdraaier)
for size in "${icon_sizes[@]}"; do
  wanted+=("./usr/share/icons/hicolor/${size}x${size}/apps/koersdraaier.png")
done
for path in "${wanted[@]}"; do
  check_that "the package holds $path" grep -q " $path\$" <<<"$contents"
done

root=$work/unpacked
dpkg-deb -x "$deb" "$root"
program=$root/usr/bin/koersdraaier
desktop=$root/usr/share/applications/koersdraaier.desktop
metainfo=$root/usr/share/metainfo/org.example.koersdraaier.metainfo.xml

check_that "the desktop entry is valid" desktop-file-validate "$desktop"
check_that "the desktop entry names the program, its icon and its window class" \
  bash -c 'grep -qx Exec=koersdraaier "$1" && grep -qx Icon=koersdraaier "$1" &&
           grep -qx StartupWMClass=Koersdraaier "$1" && grep -qx Name=Koersdraaier "$1"' _ "$desktop"
# English by default, as Debian's descriptions and a software centre's texts
# are, with the Dutch translations beside it: the same summary as the
# metainfo's and the package's.
summary() {  # language (empty for the untranslated text)
  local lang=${1:+ xml:lang=\"$1\"}
  sed -n "s|.*<summary$lang>\\(.*\\)</summary>.*|\\1|p" "$metainfo"
}
entry() { sed -n "s/^$1=//p" "$desktop"; }
check_that "the package's summary is the metainfo's English one" \
  test "$(dpkg-deb -f "$deb" Description | head -n 1)" = "$(summary)"
check_that "the desktop entry's comment is the metainfo's English summary" test "$(entry Comment)" = "$(summary)"
check_that "the desktop entry's Dutch comment is the metainfo's Dutch summary" \
  test "$(entry 'Comment\[nl\]')" = "$(summary nl)"
check_that "the desktop entry's generic name is English, with a Dutch one beside it" \
  test "$(entry GenericName)/$(entry 'GenericName\[nl\]')" = "Currency converter/Valutacalculator"
check_that "the desktop entry has English keywords beyond its name" grep -qx 'Keywords=.*currency;.*convert;.*' "$desktop"
check_that "the desktop entry has Dutch keywords beyond its name" grep -qx 'Keywords\[nl\]=.*valuta;.*omrekenen;.*' "$desktop"

# The one exception: AppStream 1.0 and later warn of a missing homepage
# (url-homepage-missing), and the program has no public one. Its metainfo
# names none rather than a made-up address; so lintian's
# appstream-metadata-validation-failed is overridden, and every other error
# or warning still fails here.
set +e
appstreamcli validate --no-net --pedantic --explain "$metainfo" >"$work/appstream" 2>&1
set -e
sed 's/^/appstreamcli: /' "$work/appstream"
check_that "appstreamcli validate --pedantic: no error and no warning but the missing homepage" \
  bash -c '! grep -E "^[EW]: " "$1" | grep -v "^W: org\.example\.koersdraaier:~: url-homepage-missing$"' \
  _ "$work/appstream"
# The whole tree as a software centre sees it: the metainfo's launchable is
# the desktop entry beside it.
check_that "appstreamcli validate-tree: the metainfo finds its desktop entry" bash -c \
  'appstreamcli validate-tree --no-net --explain "$1" >"$2" 2>&1
   ! grep -E "^ *[EW]: " "$2" | grep -vE "^ *W: org\.example\.koersdraaier:~: url-homepage-missing$"' \
  _ "$root" "$work/tree"
check_that "the metainfo releases the package's upstream version" \
  grep -q "<release version=\"${version%-*}\"" "$metainfo"

# A software centre's catalogue, composed from the unpacked package as a
# distribution's generator does: the program is listed with its icons.
if command -v appstreamcli >/dev/null && appstreamcli compose --help >/dev/null 2>&1; then
  catalogue=$work/catalogue
  check_that "appstreamcli compose lists the program" \
    appstreamcli compose --no-net --origin=koersdraaier --result-root="$catalogue" --prefix=/usr "$root"
  check_that "the catalogue holds the program" \
    bash -c 'zcat "$1"/usr/share/swcatalog/xml/koersdraaier.xml.gz | grep -q "<id>org.example.koersdraaier</id>"' _ "$catalogue"
  # AppStream 1.2's composer writes its icons as JPEG XL, which no image
  # reader of every release decodes (neither Qt nor Debian's ImageMagick):
  # there the icons of its own format are checked to be in the catalogue, and
  # their pixels are read from the same icons composed once more as PNG.
  icons=$catalogue/usr/share/swcatalog/icons/koersdraaier
  pixels=$icons
  if ! compgen -G "$icons/*/org.example.koersdraaier.png" >/dev/null &&
    appstreamcli compose --help 2>&1 | grep -q -- --image-format; then
    pixels=$work/catalogue-png/usr/share/swcatalog/icons/koersdraaier
    appstreamcli compose --no-net --origin=koersdraaier --result-root="$work/catalogue-png" --prefix=/usr \
      --image-format=png "$root" >"$work/compose-png" 2>&1 || cat "$work/compose-png"
  fi
  for size in 48 64 128; do
    check_that "the catalogue lists a ${size}x${size} icon and holds its file" bash -c \
      'name=$(zcat "$1"/usr/share/swcatalog/xml/koersdraaier.xml.gz |
                sed -n "s|.*<icon type=\"cached\" width=\"$2\" height=\"$2\">\(.*\)</icon>.*|\1|p")
       [ -n "$name" ] && test -s "$3/$2x$2/$name"' _ "$catalogue" "$size" "$icons"
    check_that "the catalogue's ${size}x${size} icon is the map's pixels, unsmoothed" "$icon_check" \
      "$source/resources/koersdraaier.xpm" "$pixels/${size}x${size}/org.example.koersdraaier.png" "$size"
  done
else
  check_that "appstreamcli compose is there (appstream-compose)" false
fi

for size in "${icon_sizes[@]}"; do
  check_that "the ${size}x${size} theme icon is the 32x32 map in whole blocks" "$icon_check" \
    "$source/resources/koersdraaier.xpm" "$root/usr/share/icons/hicolor/${size}x${size}/apps/koersdraaier.png" "$size"
done

check_that "the packaged program is stripped" bash -c \
  'file -b "$1" | grep -q ", stripped" && ! readelf -S --wide "$1" | grep -qE " \.(symtab|debug_)"' _ "$program"
check_that "the packaged program has no run path" bash -c "! readelf -d '$program' | grep -qE 'RPATH|RUNPATH'"
check_that "the packaged program is position-independent with full RELRO" \
  bash -c 'readelf -h "$1" | grep -q DYN && readelf -d "$1" | grep -q BIND_NOW' _ "$program"
check_that "the packaged program holds no build or source folder" \
  bash -c '! grep -aqF -e "$2" -e "$3" -e "$4" "$1"' _ "$program" "$work/one/koersdraaier" "$build" "$source"

changelog=$work/changelog
zcat "$root/usr/share/doc/koersdraaier/changelog.Debian.gz" >"$changelog" || true
check_that "the changelog's latest entry is the package's version" \
  test "$(dpkg-parsechangelog -l "$changelog" -S Version)" = "$version"
check_that "the changelog's latest entry is signed by the package's maintainer" \
  test "$(dpkg-parsechangelog -l "$changelog" -S Maintainer)" = "$(dpkg-deb -f "$deb" Maintainer)"
check_that "the copyright file is machine-readable and names the same contact" bash -c \
  'head -n1 "$1" | grep -q "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" &&
   grep -qxF "Upstream-Contact: $2" "$1"' _ "$root/usr/share/doc/koersdraaier/copyright" "$(dpkg-deb -f "$deb" Maintainer)"
# lintian's inconsistent-appstream-metadata-license: the copyright file must
# give the metainfo file the licence the metainfo says its data is under.
check_that "the copyright file gives the metainfo its metadata licence" test \
  "$(awk -v path=resources/org.example.koersdraaier.metainfo.xml '
       /^$/ { files = "" }
       /^Files:/ { files = " " substr($0, 7) " " }
       /^License:/ && index(files, " " path " ") { print $2 }' "$root/usr/share/doc/koersdraaier/copyright")" = \
  "$(sed -n 's|.*<metadata_license>\(.*\)</metadata_license>.*|\1|p' "$metainfo")"
check_that "the metainfo's update contact is the maintainer's address" \
  grep -qF "<update_contact>$(dpkg-deb -f "$deb" Maintainer | sed 's/.*<\(.*\)>.*/\1/')</update_contact>" "$metainfo"
check_that "the manual page is Dutch and says the program takes no options" \
  bash -c 'zcat "$1" | grep -q "^\.SH OPTIES" && zcat "$1" | grep -q "kent geen opties"' _ "$root/usr/share/man/man1/koersdraaier.1.gz"

finish
