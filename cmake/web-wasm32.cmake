# Cross-building the game for the browser (WebAssembly) with Debian's Emscripten.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# The WebAssembly builds of the libraries (SDL2, SDL2_mixer, pixman, zlib) live in a prefix of
# their own, given as MIRSEL_WEB_PREFIX (scripts/build-web-deps), searched before Emscripten's
# own folders (whose SDL2 package would fetch Emscripten's port of it from the internet); the
# build machine's own libraries are never searched.
list(PREPEND CMAKE_FIND_ROOT_PATH ${MIRSEL_WEB_PREFIX})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MIRSEL_WEB_PREFIX)

# pkg-config (pixman) looks only at the WebAssembly libraries' own .pc files.
set(ENV{PKG_CONFIG_LIBDIR} ${MIRSEL_WEB_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
