# The Windows packages: a portable zip (the program, its licence and a Dutch
# read-me) and a 64-bit NSIS installer that puts the program under Program
# Files, with a Start-menu shortcut, an entry in the list of installed
# programs and an uninstaller. Included from resources/packaging.cmake.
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
set(CPACK_PACKAGE_EXECUTABLES koersdraaier Koersdraaier)
# The Start-menu shortcut points into the folder the program is installed in
# (the top of it, as in the zip), not CPack's bin.
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${KOERS_WINDOWS_NOTICE})

# A 64-bit installer: a 32-bit one would see the 32-bit Program Files and
# registry, and on a 64-bit-only Wine it does not run at all. Its version
# information is the program's, in Dutch (the Netherlands) as its pages.
string(JOIN "\n" CPACK_NSIS_DEFINES
  "Target amd64-unicode"
  "!include FileFunc.nsh"
  "VIProductVersion ${PROJECT_VERSION}.0"
  "VIFileVersion ${PROJECT_VERSION}.0"
  "VIAddVersionKey /LANG=1043 CompanyName '${koers_vendor}'"
  "VIAddVersionKey /LANG=1043 FileDescription 'Installatieprogramma van ${PROJECT_NAME}'"
  "VIAddVersionKey /LANG=1043 FileVersion ${PROJECT_VERSION}"
  "VIAddVersionKey /LANG=1043 LegalCopyright '${koers_copyright}'"
  "VIAddVersionKey /LANG=1043 ProductName ${PROJECT_NAME}"
  "VIAddVersionKey /LANG=1043 ProductVersion ${PROJECT_VERSION}")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME Koersdraaier)
set(CPACK_NSIS_DISPLAY_NAME Koersdraaier)
set(CPACK_NSIS_INSTALLED_ICON_NAME koersdraaier.exe)
set(CPACK_NSIS_MUI_ICON ${koers_ico})
set(CPACK_NSIS_MUI_UNIICON ${koers_ico})
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# The NSIS commands below reach the installer's script as written here.
set(CPACK_VERBATIM_VARIABLES ON)
# The entry in the list of installed programs, beyond what CPack writes: the
# folder and the size in KiB, and no change or repair offered, as numbers
# (CPack writes those two as text).
set(koers_uninstall_key "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS
    "WriteRegStr SHCTX '${koers_uninstall_key}' InstallLocation '$INSTDIR'
  WriteRegDWORD SHCTX '${koers_uninstall_key}' NoModify 1
  WriteRegDWORD SHCTX '${koers_uninstall_key}' NoRepair 1
  \${GetSize} '$INSTDIR' '/S=0K' $0 $1 $2
  WriteRegDWORD SHCTX '${koers_uninstall_key}' EstimatedSize $0")
# The installer keeps its folder under Software\<vendor>\Koersdraaier; the
# uninstaller removes that key, and the vendor's key too once it is empty.
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS
    "DeleteRegKey SHCTX 'Software\\${koers_vendor}\\Koersdraaier'
  DeleteRegKey /ifempty SHCTX 'Software\\${koers_vendor}'")
include(CPack)
