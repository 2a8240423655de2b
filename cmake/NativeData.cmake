# A cross-built game takes its data from the build machine's own data generator, given as
# MIRSEL_DATAGEN, and its rendered tunes from MIRSEL_TUNE_RENDERER (both built natively).
set(MIRSEL_DATAGEN "" CACHE FILEPATH "The build machine's data generator (mirsel_datagen)")
set(MIRSEL_TUNE_RENDERER "" CACHE FILEPATH
    "The build machine's tune renderer (mirsel_render_tunes); empty: no rendered tunes")
if(NOT EXISTS "${MIRSEL_DATAGEN}")
  message(FATAL_ERROR "MIRSEL_DATAGEN must name the natively built mirsel_datagen")
endif()

set(data_stamp ${CMAKE_BINARY_DIR}/data.stamp)
set(render_command)
if(MIRSEL_TUNE_RENDERER)
  set(render_command COMMAND ${MIRSEL_TUNE_RENDERER} ${MIRSEL_RUN_DIR}/music)
endif()
add_custom_command(
  OUTPUT ${data_stamp}
  COMMAND ${MIRSEL_DATAGEN} ${MIRSEL_RUN_DIR} ${CMAKE_BINARY_DIR}/contact-sheet.png
          ${CMAKE_BINARY_DIR}/icons
  ${render_command}
  COMMAND ${CMAKE_COMMAND} -E touch ${data_stamp}
  DEPENDS ${MIRSEL_DATAGEN}
  COMMENT "Generating image/, sound/ and music/ with the build machine's data generator")
add_custom_target(mirsel_data ALL DEPENDS ${data_stamp})
