# shellcheck shell=bash disable=SC2034,SC2016
# Sourced by the scripts that make chroots or fetch sources: the Debian
# archive that this machine's apt is configured with, for any release the
# project is built on. The machine's configuration is only read.

# The releases the project is built and tested on, oldest first.
koers_releases=(bookworm trixie forky)

# The machine's own release, whose entries the apt configuration holds.
archive_host_release() {
  # shellcheck disable=SC1091
  (. /etc/os-release && echo "$VERSION_CODENAME")
}

# Prints the archive for RELEASE as one-line "TYPE URI SUITE COMPONENT..."
# entries: every site apt reads for the machine's release, with its suite,
# its -updates and its -security taken over for RELEASE (one entry for
# each site and suite, its components in their first order).
archive_sources() {  # release [deb|deb-src]
  local release=$1 type=${2:-deb} host
  host=$(archive_host_release)
  apt-get indextargets --format '$(TARGET_OF) $(SITE) $(CODENAME) $(COMPONENT)' |
    awk -v host="$host" -v release="$release" -v type="$type" '
      $1 == "deb" && ($3 == host || $3 == host "-updates" || $3 == host "-security") {
        suite = release substr($3, length(host) + 1)
        key = $2 " " suite
        if (!(key in seen)) { order[++n] = key; seen[key] = "" }
        if (index(" " seen[key] " ", " " $4 " ") == 0) seen[key] = seen[key] " " $4
      }
      END { for (i = 1; i <= n; i++) print type " " order[i] seen[order[i]] }'
}

# Prints apt's options for RELEASE, one a line, as "Name=value". The
# archive's testing release is a snapshot whose Release files are past their
# validity date; the others are checked as usual.
archive_apt_options() {  # release
  case $1 in
    forky | testing) echo 'Acquire::Check-Valid-Until=false' ;;
  esac
}

# The same options as mmdebstrap takes them, one argument a line: mmdebstrap
# writes an --aptopt that is no file into the chroot's apt configuration as
# it stands, where apt reads 'Name "value"' (a bare "Name=value" is an entry
# with no name, and the option is silently not set).
mmdebstrap_apt_options() {  # release
  local name value
  archive_apt_options "$1" | while IFS='=' read -r name value; do
    [ -z "$name" ] || printf '%s\n' "--aptopt=$name \"$value\""
  done
}
