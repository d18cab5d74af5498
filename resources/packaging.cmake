# What upstream installs beside the program: the manual page and the AppStream
# data for software centres. The Debian package made with CPack adds the
# distribution's own files itself (see koers_cpack_debian.cmake), and takes
# what it says of itself from debian/, which the source package shares: each
# fact is written once. Included from the top level, where CPack takes its
# settings.
include(GNUInstallDirs)

set(koers_vendor "Het Koersdraaier-team")
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/windows/packaging.cmake)
  return()
endif()

set(koers_packaging_dir ${CMAKE_CURRENT_LIST_DIR})
set(koers_debian_dir ${PROJECT_SOURCE_DIR}/debian)
set(koers_gzip_dir ${CMAKE_BINARY_DIR}/packaging)

# Compressed as Debian's own tools do: best compression, and no file name or
# time stamp in the header, so that two builds give the same bytes.
find_program(KOERS_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${koers_gzip_dir}/koersdraaier.1.gz ${koers_gzip_dir}/changelog.Debian.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${koers_packaging_dir}/koersdraaier.1 ${koers_gzip_dir}/koersdraaier.1
  COMMAND ${CMAKE_COMMAND} -E copy ${koers_debian_dir}/changelog ${koers_gzip_dir}/changelog.Debian
  COMMAND ${KOERS_GZIP} -9nf ${koers_gzip_dir}/koersdraaier.1 ${koers_gzip_dir}/changelog.Debian
  DEPENDS ${koers_packaging_dir}/koersdraaier.1 ${koers_debian_dir}/changelog
  COMMENT "Compressing the manual page and the Debian changelog"
  VERBATIM)
add_custom_target(koers_packaging_files ALL
                  DEPENDS ${koers_gzip_dir}/koersdraaier.1.gz ${koers_gzip_dir}/changelog.Debian.gz)

install(FILES ${koers_gzip_dir}/koersdraaier.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${koers_packaging_dir}/org.example.koersdraaier.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The package's facts, read from debian/control and debian/changelog.
file(READ ${koers_debian_dir}/control koers_control)
function(koers_control_field variable field)
  if(NOT koers_control MATCHES "\n${field}:[ \n]([^\n]*(\n [^\n]*)*)")
    message(FATAL_ERROR "debian/control has no ${field} field")
  endif()
  set(${variable} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()
koers_control_field(koers_contact Maintainer)
koers_control_field(koers_section Section)
koers_control_field(koers_description Description)
# The summary is the first line; the text follows, a lone dot being an empty
# line, which CPack writes back as a dot.
string(FIND "${koers_description}" "\n" koers_end_of_summary)
string(SUBSTRING "${koers_description}" 0 ${koers_end_of_summary} koers_summary)
math(EXPR koers_end_of_summary "${koers_end_of_summary} + 2")
string(SUBSTRING "${koers_description}" ${koers_end_of_summary} -1 koers_description)
string(REPLACE "\n .\n" "\n\n" koers_description "${koers_description}")
string(REPLACE "\n " "\n" koers_description "${koers_description}")
# The dependencies beyond what dpkg-shlibdeps finds: those debian/control
# names itself, without the substitutions debhelper fills in.
koers_control_field(koers_depends Depends)
string(REGEX REPLACE "\\$\\{[^}]*\\}" "" koers_depends "${koers_depends}")
string(REGEX REPLACE "[ \n]" "" koers_depends "${koers_depends}")
string(REGEX REPLACE ",+" ", " koers_depends "${koers_depends}")
string(REGEX REPLACE "^, |, $" "" koers_depends "${koers_depends}")
file(STRINGS ${koers_debian_dir}/changelog koers_changelog_head LIMIT_COUNT 1)
string(REGEX REPLACE "^[^(]*\\(${PROJECT_VERSION}-([^)]+)\\).*" "\\1" koers_revision "${koers_changelog_head}")

# The distribution's files, which upstream's install leaves out: the
# copyright, the Debian changelog and lintian's overrides.
set(koers_cpack_debian ${CMAKE_BINARY_DIR}/koers_cpack_debian.cmake)
file(CONFIGURE OUTPUT ${koers_cpack_debian} CONTENT [=[
# Written by resources/packaging.cmake: run by CPack in its staging install.
# CPack stages into DESTDIR, which file(INSTALL) puts before the destination;
# the package's own prefix is CPack's, not the project's.
set(prefix "${CPACK_PACKAGING_INSTALL_PREFIX}")
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
file(INSTALL "@koers_debian_dir@/copyright" "@koers_gzip_dir@/changelog.Debian.gz"
     DESTINATION "${prefix}/@CMAKE_INSTALL_DATADIR@/doc/koersdraaier"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
# lintian's overrides are what debian/'s overrides file prints, as debhelper
# installs them: some depend on the release's lintian.
execute_process(COMMAND "@koers_debian_dir@/koersdraaier.lintian-overrides"
                OUTPUT_VARIABLE overrides COMMAND_ERROR_IS_FATAL ANY)
file(WRITE "@koers_gzip_dir@/koersdraaier" "${overrides}")
file(INSTALL "@koers_gzip_dir@/koersdraaier"
     DESTINATION "${prefix}/@CMAKE_INSTALL_DATADIR@/lintian/overrides"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
]=] @ONLY)
set(CPACK_INSTALL_SCRIPTS ${koers_cpack_debian})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME koersdraaier)
set(CPACK_PACKAGE_VENDOR "${koers_vendor}")
set(CPACK_PACKAGE_CONTACT "${koers_contact}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${koers_summary}")
set(CPACK_PACKAGE_DESCRIPTION "${koers_description}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY koersdraaier)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Stripped as a distribution ships it.
set(CPACK_STRIP_FILES ON)
# Folders as Debian's policy has them, whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${koers_contact}")
set(CPACK_DEBIAN_PACKAGE_SECTION ${koers_section})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${koers_revision})
# dpkg-shlibdeps names the Qt runtime packages the program links against; the
# rest (Qt's own Dutch translation of its standard texts for the amount boxes'
# context menu, data which it cannot see) comes from debian/control.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${koers_depends}")
include(CPack)
