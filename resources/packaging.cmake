# What upstream installs beside the program: the manual page and the AppStream
# data for software centres. The Debian package is debian/'s, which adds the
# distribution's own files (the copyright, the Debian changelog, lintian's
# overrides); on Windows, CPack makes the zip and the installer. Included from
# the top level, where CPack takes its settings.
include(GNUInstallDirs)

set(koers_vendor "Het Koersdraaier-team")
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/windows/packaging.cmake)
  return()
endif()

set(koers_gzip_dir ${CMAKE_BINARY_DIR}/packaging)
# Compressed as Debian's own tools do: best compression, and no file name or
# time stamp in the header, so that two builds give the same bytes.
find_program(KOERS_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${koers_gzip_dir}/koersdraaier.1.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/koersdraaier.1 ${koers_gzip_dir}/koersdraaier.1
  COMMAND ${KOERS_GZIP} -9nf ${koers_gzip_dir}/koersdraaier.1
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/koersdraaier.1
  COMMENT "Compressing the manual page"
  VERBATIM)
add_custom_target(koers_packaging_files ALL DEPENDS ${koers_gzip_dir}/koersdraaier.1.gz)

install(FILES ${koers_gzip_dir}/koersdraaier.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/org.example.koersdraaier.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
