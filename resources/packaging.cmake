# The Debian package: the files a distribution expects beside the program
# (manual page, changelog, copyright, AppStream data for software centres) and
# what the package says of itself. Included from the top level, where CPack
# takes its settings.
include(GNUInstallDirs)

set(koers_vendor "Het Koersdraaier-team")
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/windows/packaging.cmake)
  return()
endif()

set(koers_contact "Het Koersdraaier-team <koersdraaier@example.org>")
set(koers_packaging_dir ${CMAKE_CURRENT_LIST_DIR})
set(koers_gzip_dir ${CMAKE_BINARY_DIR}/packaging)

# Compressed as Debian's own tools do: best compression, and no file name or
# time stamp in the header, so that two builds give the same bytes.
find_program(KOERS_GZIP gzip REQUIRED)
set(koers_gzipped)
foreach(file koersdraaier.1 debian/changelog)
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${koers_gzip_dir}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${koers_packaging_dir}/${file} ${koers_gzip_dir}/${name}
    COMMAND ${KOERS_GZIP} -9nf ${koers_gzip_dir}/${name}
    DEPENDS ${koers_packaging_dir}/${file}
    COMMENT "Compressing ${file}"
    VERBATIM)
  list(APPEND koers_gzipped ${koers_gzip_dir}/${name}.gz)
endforeach()
add_custom_target(koers_packaging_files ALL DEPENDS ${koers_gzipped})

set(koers_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/koersdraaier)
install(FILES ${koers_gzip_dir}/koersdraaier.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${koers_gzip_dir}/changelog.gz ${koers_packaging_dir}/debian/copyright
        DESTINATION ${koers_doc_dir})
install(FILES ${koers_packaging_dir}/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME koersdraaier)
install(FILES ${koers_packaging_dir}/org.example.koersdraaier.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME koersdraaier)
set(CPACK_PACKAGE_VENDOR "${koers_vendor}")
set(CPACK_PACKAGE_CONTACT "${koers_contact}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION [=[
Koersdraaier is een kleine rekenmachine voor het bureaublad tussen de euro
en de elf munten waarvan de koers tegenover de euro bij zijn invoering is
vastgelegd: de gulden, de mark, de Belgische/Luxemburgse frank, de Franse
frank, de peseta, de escudo, de lire, de schilling, de markka, het Ierse
pond en de drachme.

Typ een bedrag in een van de rijen en druk op Enter: alle andere rijen tonen
dan hetzelfde bedrag in hun eigen munt, via de euro omgerekend met de vaste
koersen, met twee decimalen en de scheidingstekens van de regionale
instellingen. Het venster en al zijn tekst zijn Nederlands; het programma
leest en schrijft geen bestanden en gebruikt geen netwerk.]=])
set(CPACK_PACKAGE_INSTALL_DIRECTORY koersdraaier)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Stripped as a distribution ships it.
set(CPACK_STRIP_FILES ON)
# Folders as Debian's policy has them, whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${koers_contact}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# dpkg-shlibdeps names the Qt runtime packages the program links against; Qt's
# own Dutch translation of its standard texts (the amount boxes' context menu)
# is data, which it cannot see.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-translations-l10n)
include(CPack)
