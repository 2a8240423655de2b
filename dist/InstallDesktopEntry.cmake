# Run at install time (install(CODE) includes it): writes a desktop entry whose Exec line
# names the installed launcher by its absolute path, since /usr/games or /usr/local/games
# is not on every desktop session's PATH. The prefix is only known now: cpack installs
# with its own prefix (/usr for the .deb).
# In: MIRSEL_DESKTOP_TEMPLATE, MIRSEL_DESKTOP_STAGED, MIRSEL_DESKTOP_COMMAND (the launcher,
# relative to the prefix or absolute), MIRSEL_DESKTOP_DESTINATION (likewise).

function(mirsel_full_path out path)
  if(IS_ABSOLUTE "${path}")
    set(${out} "${path}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${path}" PARENT_SCOPE)
  endif()
endfunction()

# The Exec value: the path as it is when it has no reserved character, otherwise quoted
# and escaped as the desktop entry rules say (first as an argument, then as a string).
function(mirsel_desktop_exec out path)
  if(path MATCHES "^[A-Za-z0-9_./+-]+$")
    set(${out} "${path}" PARENT_SCOPE)
    return()
  endif()
  string(REPLACE "\\" "\\\\" quoted "${path}")
  string(REPLACE "\"" "\\\"" quoted "${quoted}")
  string(REPLACE "`" "\\`" quoted "${quoted}")
  string(REPLACE "$" "\\$" quoted "${quoted}")
  string(REPLACE "\\" "\\\\" quoted "${quoted}")
  set(${out} "\"${quoted}\"" PARENT_SCOPE)
endfunction()

mirsel_full_path(command "${MIRSEL_DESKTOP_COMMAND}")
mirsel_desktop_exec(DESKTOP_EXEC "${command}")
configure_file("${MIRSEL_DESKTOP_TEMPLATE}" "${MIRSEL_DESKTOP_STAGED}" @ONLY)
mirsel_full_path(destination "${MIRSEL_DESKTOP_DESTINATION}")
file(INSTALL DESTINATION "${destination}" TYPE FILE FILES "${MIRSEL_DESKTOP_STAGED}")
