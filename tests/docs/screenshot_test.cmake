# Draws the screen into the build folder and compares it with docs/screenshot.svg.
execute_process(COMMAND ${TOOL} --binary ${BINARY} --source ${SOURCE_DIR} --out ${OUT}
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the screenshot program failed (${rc}): ${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${SOURCE_DIR}/docs/screenshot.svg
  RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR
    "docs/screenshot.svg is not what the program draws now (drawn: ${OUT}).\n"
    "When the screen changed on purpose, redraw the picture and commit it with the change:\n"
    "  cmake --build ${BUILD_DIR} --target screenshot-svg")
endif()
