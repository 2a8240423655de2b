# The packages `cpack` makes in the build folder:
#   mirsel-<version>-portable-<arch>.tar.gz  the portable folder, to unpack and run in place
#   mirsel_<version>_<arch>.deb               the installed layout under /usr, for Debian 12
set(CPACK_PACKAGE_NAME "mirsel")
set(CPACK_PACKAGE_VENDOR "The MIRSEL developers")
set(CPACK_PACKAGE_CONTACT "The MIRSEL developers")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "space shoot-'em-up with a lone fighter against endless waves")
# Debian shows the description as it is: lines under 80 columns.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "MIRSEL is a single-player space shoot-'em-up. The fighter stays at the centre\n"
       "of the screen while the battle scrolls past it: steer with the keyboard or a\n"
       "joystick, aim with the mouse, fire bolts, charge a blaster beam and raise a\n"
       "reflecting barrier against three kinds of enemy ships.\n"
       "A small settings program, mirsel-config, chooses the movement keys, filtering\n"
       "and window or full-screen mode.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${MIRSEL_HOMEPAGE}")
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_SOURCE_DIR}/LICENSE")
set(CPACK_GENERATOR "TGZ;DEB")
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_STRIP_FILES TRUE)
set(CPACK_THREADS 2)

# Debian's own names: the runtime libraries the programs link (ALSA, whose own error printing
# the game turns off; X11 for full screen without a window manager; pixman, which draws the
# picture where there is no GL; FluidSynth, which plays the music), the General MIDI soundfont it
# plays the music with, and the fonts of the settings dialog.
set(mirsel_depends
    "libc6 (>= 2.34)" "libstdc++6 (>= 12)" "libgcc-s1 (>= 3.0)" "libsdl2-2.0-0 (>= 2.0.18)"
    "libsdl2-mixer-2.0-0 (>= 2.6)" "libasound2 (>= 1.0.16)" "libx11-6" "libpixman-1-0 (>= 0.40)"
    "libfluidsynth3 (>= 2.2)" "timgm6mb-soundfont")
if(MIRSEL_BUILD_SETTINGS)
  list(APPEND mirsel_depends "libqt6widgets6 (>= 6.4)" "libqt6gui6 (>= 6.4)"
       "libqt6core6 (>= 6.4)" "libxcb1" "fonts-ipafont-gothic")
endif()
list(JOIN mirsel_depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)

# One build, two layouts: the .deb takes every default install rule, the archive only the
# portable folder (see CPackProject.cmake).
set(MIRSEL_PACKAGE_ARCH "${CMAKE_SYSTEM_PROCESSOR}")
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/CPackProject.cmake.in
               ${CMAKE_BINARY_DIR}/CPackProject.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_BINARY_DIR}/CPackProject.cmake")
include(CPack)
