# The Windows packages: a portable zip (the program, its licence and a Dutch
# read-me) and a 64-bit NSIS installer that puts the program under Program
# Files for all users or under the user's own folder for the current user,
# with a Start-menu shortcut, an entry in the list of installed programs and
# an uninstaller. Included from resources/packaging.cmake.
enable_language(RC)

# The icon at the sizes Windows asks for, spread from the euro-sign pixel map
# by nearest neighbour, and the manifest and version information beside it.
set(koers_windows_dir ${CMAKE_BINARY_DIR}/windows)
set(koers_ico ${koers_windows_dir}/koersdraaier.ico)
add_custom_command(OUTPUT ${koers_ico}
  COMMAND xpm_to_png ${CMAKE_CURRENT_LIST_DIR}/../koersdraaier.xpm ${koers_ico} 16 32 48 256
  DEPENDS xpm_to_png ${CMAKE_CURRENT_LIST_DIR}/../koersdraaier.xpm
  COMMENT "Writing the Windows icon at 16, 32, 48 and 256 pixels")
add_custom_target(koers_icon_ico DEPENDS ${koers_ico})
set(koers_manifest ${CMAKE_CURRENT_LIST_DIR}/koersdraaier.manifest)
# The copyright of the program's own files, as debian/copyright states it in
# its stanza for every file.
file(READ ${PROJECT_SOURCE_DIR}/debian/copyright koers_copyright_file)
if(NOT koers_copyright_file MATCHES "\nFiles: \\*\n([^\n]+\n)*Copyright: ([^\n]+)")
  message(FATAL_ERROR "debian/copyright: no Copyright field for the files *")
endif()
set(koers_copyright "Copyright © ${CMAKE_MATCH_2}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/koersdraaier.rc.in ${koers_windows_dir}/koersdraaier.rc @ONLY)
target_sources(koersdraaier PRIVATE ${koers_windows_dir}/koersdraaier.rc)
set_source_files_properties(${koers_windows_dir}/koersdraaier.rc TARGET_DIRECTORY koersdraaier
                            PROPERTIES OBJECT_DEPENDS "${koers_ico};${koers_manifest}")
add_dependencies(koersdraaier koers_icon_ico)

# The notice of what the exe holds and under which licences, with where the
# sources are: scripts/windows.sh writes it from the sources it builds from
# (resources/windows/notice.sh).
set(KOERS_WINDOWS_NOTICE "" CACHE FILEPATH "LICENTIE.txt of the Windows packages")
if(NOT EXISTS "${KOERS_WINDOWS_NOTICE}")
  message(FATAL_ERROR "KOERS_WINDOWS_NOTICE names no LICENTIE.txt: scripts/windows.sh writes it")
endif()
install(FILES ${KOERS_WINDOWS_NOTICE} DESTINATION . RENAME LICENTIE.txt)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/LEESMIJ.txt DESTINATION .)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME koersdraaier)
set(CPACK_PACKAGE_VENDOR "${koers_vendor}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_FILE_NAME koersdraaier-${PROJECT_VERSION}-windows-x64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Koersdraaier)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Koersdraaier)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${KOERS_WINDOWS_NOTICE})

# The installer's script is this folder's NSIS.template.in: for the current
# user or for all users, upgrades in the scope and folder of the copy
# installed, and an exit status that says what it could not do.
set(CPACK_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
# A 64-bit installer: a 32-bit one would see the 32-bit Program Files and
# registry, and on a 64-bit-only Wine it does not run at all. Its version
# information is the program's, in Dutch (the Netherlands) as its pages; the
# version numbers themselves are the package's, which the template writes.
string(JOIN "\n" CPACK_NSIS_DEFINES
  "Target amd64-unicode"
  "!include FileFunc.nsh"
  "VIAddVersionKey /LANG=1043 CompanyName '${koers_vendor}'"
  "VIAddVersionKey /LANG=1043 FileDescription 'Installatieprogramma van ${PROJECT_NAME}'"
  "VIAddVersionKey /LANG=1043 LegalCopyright '${koers_copyright}'"
  "VIAddVersionKey /LANG=1043 ProductName ${PROJECT_NAME}")
set(CPACK_NSIS_PACKAGE_NAME Koersdraaier)
set(CPACK_NSIS_DISPLAY_NAME Koersdraaier)
set(CPACK_NSIS_INSTALLED_ICON_NAME koersdraaier.exe)
set(CPACK_NSIS_MUI_ICON ${koers_ico})
set(CPACK_NSIS_MUI_UNIICON ${koers_ico})
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
# The NSIS commands above reach the installer's script as written here.
set(CPACK_VERBATIM_VARIABLES ON)
include(CPack)
