# The Windows program under Wine, included by tests/e2e in a cross build:
# the end-to-end test on its own Xvfb, and the installer installed and
# uninstalled silently, the program started through its Start-menu shortcut
# between the two. Each works in its own copy of the Wine prefix
# KOERS_WINE_PREFIX, which scripts/windows.sh makes; the close helper (which
# closes a window as its close button does) is the one of tests/helpers,
# built for this machine.
set(KOERS_WINE_PREFIX "" CACHE PATH "A Wine prefix made with wineboot, copied by each Wine test")
set(KOERS_HOST_CLOSE_HELPER "" CACHE FILEPATH "wm_delete_window built for the build machine")
set(wine ${CMAKE_CURRENT_LIST_DIR})
# Qt's install prefix, for the check of what the program links in.
find_package(Qt6 REQUIRED COMPONENTS Core)
add_test(NAME end_to_end_wine
         COMMAND bash ${wine}/end_to_end_wine.sh $<TARGET_FILE:koersdraaier> ${KOERS_HOST_CLOSE_HELPER}
                 ${PROJECT_SOURCE_DIR}/resources/koersdraaier.xpm ${KOERS_WINE_PREFIX})
set_tests_properties(end_to_end_wine PROPERTIES TIMEOUT 300)
add_test(NAME installer_wine
         COMMAND bash ${wine}/installer_wine.sh ${CMAKE_BINARY_DIR}/koersdraaier-${PROJECT_VERSION}-windows-x64.exe
                 ${KOERS_HOST_CLOSE_HELPER} ${KOERS_WINE_PREFIX})
set_tests_properties(installer_wine PROPERTIES TIMEOUT 300)
# The installer for the current user and for all users, its upgrades, and
# what it refuses: each case in a prefix of its own. The older version it is
# tried against is packaged again from CPack's staging folder of the build.
foreach(case current-user all-users unwritable running close-retry downgrade old-windows)
  string(REPLACE "-" "_" name installer_${case}_wine)
  add_test(NAME ${name}
           COMMAND bash ${wine}/installer_cases_wine.sh ${case}
                   ${CMAKE_BINARY_DIR}/koersdraaier-${PROJECT_VERSION}-windows-x64.exe
                   ${CMAKE_BINARY_DIR}/CPackConfig.cmake
                   ${CMAKE_BINARY_DIR}/_CPack_Packages/win64/NSIS/koersdraaier-${PROJECT_VERSION}-windows-x64
                   ${KOERS_HOST_CLOSE_HELPER} ${KOERS_WINE_PREFIX})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endforeach()
# The program, the zip and the installer built again from a copy of the
# source elsewhere, and compared with these byte for byte.
add_test(NAME windows_reproducible
         COMMAND bash ${wine}/reproducible_windows.sh ${CMAKE_BINARY_DIR} ${PROJECT_SOURCE_DIR} ${PROJECT_VERSION})
set_tests_properties(windows_reproducible PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
add_test(NAME windows_icon
         COMMAND bash ${wine}/icon_check.sh ${CMAKE_BINARY_DIR}/windows/koersdraaier.ico ${KOERS_ICON_PNG}
                 ${CMAKE_BINARY_DIR}/resources/koersdraaier-48.png ${CMAKE_BINARY_DIR}/resources/koersdraaier-256.png)
set_tests_properties(windows_icon PROPERTIES TIMEOUT 60)
# What Windows reads from the program and the installer before they run,
# read back with pefile (Debian's, which belongs to Debian's own Python): the
# program's manifest and the version information of both.
find_program(KOERS_WINE_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(KOERS_WINE_PYTHON python3)
set(missing "")
execute_process(COMMAND ${KOERS_WINE_PYTHON} -c "import pefile" RESULT_VARIABLE pefile_status
                OUTPUT_QUIET ERROR_QUIET)
if(NOT pefile_status EQUAL 0)
  set(missing "pefile (python3-pefile)")
endif()
koers_desktop_tools(windows_metadata_tools "The test of the Windows manifest and version information"
  MISSING ${missing})
if(windows_metadata_tools)
  add_test(NAME windows_metadata
           COMMAND ${KOERS_WINE_PYTHON} ${wine}/metadata_check.py $<TARGET_FILE:koersdraaier>
                   ${CMAKE_BINARY_DIR}/koersdraaier-${PROJECT_VERSION}-windows-x64.exe ${PROJECT_SOURCE_DIR})
  set_tests_properties(windows_metadata PROPERTIES TIMEOUT 60)
endif()
add_test(NAME dpi_awareness_wine
         COMMAND bash ${wine}/dpi_awareness_wine.sh $<TARGET_FILE:koersdraaier> ${KOERS_HOST_CLOSE_HELPER}
                 ${KOERS_WINE_PREFIX})
set_tests_properties(dpi_awareness_wine PROPERTIES TIMEOUT 120)

# What the exe links in: the windows platform plugin, and of third-party
# code only zlib as built from Debian's source.
set(KOERS_WINDOWS_LIBS_PREFIX "" CACHE PATH "zlib built for Windows (scripts/windows.sh)")
add_test(NAME windows_exe_contents
         COMMAND bash ${wine}/third_party_check.sh $<TARGET_FILE:koersdraaier> ${QT6_INSTALL_PREFIX}
                 ${KOERS_WINDOWS_LIBS_PREFIX})
set_tests_properties(windows_exe_contents PROPERTIES TIMEOUT 60)
# The packages' notice (written by scripts/windows.sh before the packages).
get_filename_component(koers_notice_dir "${KOERS_WINDOWS_NOTICE}" DIRECTORY)
add_test(NAME windows_notice
         COMMAND bash ${wine}/notice_check.sh ${KOERS_WINDOWS_NOTICE} ${koers_notice_dir}/components
                 ${CMAKE_BINARY_DIR}/koersdraaier-${PROJECT_VERSION}-windows-x64.zip
                 ${CMAKE_BINARY_DIR}/_CPack_Packages/win64/NSIS/project.nsi)
set_tests_properties(windows_notice PROPERTIES TIMEOUT 60)

# What a Windows screen reader reads of the program: a UI Automation client
# of the test's own, built for Windows, run beside the program under Wine.
add_executable(uia_client ${wine}/uia_client.cpp)
target_link_libraries(uia_client PRIVATE ole32 oleaut32 uuid koers_warnings)
add_test(NAME uia_wine
         COMMAND bash ${wine}/uia_wine.sh $<TARGET_FILE:koersdraaier> $<TARGET_FILE:uia_client>
                 ${KOERS_HOST_CLOSE_HELPER} ${KOERS_WINE_PREFIX})
set_tests_properties(uia_wine PROPERTIES TIMEOUT 150)
