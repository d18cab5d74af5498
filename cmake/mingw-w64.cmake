# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 toolchain (the
# POSIX thread model, which the C++ standard library's threads need).
# KOERS_WINDOWS_PREFIX lists the folders of what the Windows stage builds for
# Windows itself: the static zlib and double-conversion, which Qt's own build
# is given alone, and beside them, for the program's build, the static Qt and
# GoogleTest (scripts/windows.sh passes them).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(koers_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${koers_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${koers_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${koers_triplet}-windres)
set(CMAKE_AR ${koers_triplet}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${koers_triplet}-gcc-ranlib-posix CACHE FILEPATH "")
set(CMAKE_FIND_ROOT_PATH /usr/${koers_triplet} ${KOERS_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Try-compiles see the same prefixes.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KOERS_WINDOWS_PREFIX)
# Debian's Qt makes the users of a static Qt skip its plugins unless told
# otherwise: the program needs its platform and style plugins linked in.
set(QT_SKIP_AUTO_PLUGIN_INCLUSION OFF)
