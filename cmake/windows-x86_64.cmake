# Cross-building the Windows programs on Debian with MinGW-w64. The posix-threads
# variant of the compilers: the win32 variant has no std::thread or std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MIRSEL_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MIRSEL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MIRSEL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${MIRSEL_MINGW_TRIPLE}-windres)

# The Windows builds of the libraries (SDL2, SDL2_mixer, ...) live in a prefix of
# their own, given as MIRSEL_WINDOWS_PREFIX; only they and the compiler's own
# files are searched, never the build machine's libraries.
set(CMAKE_FIND_ROOT_PATH /usr/${MIRSEL_MINGW_TRIPLE} ${MIRSEL_WINDOWS_PREFIX})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MIRSEL_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config (pixman) looks only at the Windows libraries' own .pc files.
set(ENV{PKG_CONFIG_LIBDIR} ${MIRSEL_WINDOWS_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# One mirsel.exe with no DLLs beside it: the libraries and the compiler's runtime are linked
# in. GUI subsystem, so that starting it from Explorer opens no console window; errors still
# reach stderr when it is started from one, and a message box always.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(ZLIB_USE_STATIC_LIBS ON)
