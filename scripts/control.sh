# shellcheck shell=bash
# Sourced by the scripts that read debian/'s package lists: the fields of a
# Debian control file (debian/control, debian/tests/control) as package names.

# The entries of a field (Build-Depends, Depends) of a control file, one a
# line, with their versions and profiles; continuation lines joined.
control_field() {  # file field
  awk -v field="$2" '
    /^[^ \t]/ { inside = (index($0, field ":") == 1); if (inside) sub("^" field ":", "") }
    inside { print }' "$1" | tr ',' '\n' | sed -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' | grep -v '^$'
}
# Package names alone, each once: no version, profile or substitution.
package_names() {
  sed -e 's/[[(<].*//' -e 's/[[:space:]]//g' | grep -v -e '^\$' -e '^$' | sort -u
}
