# groff in its strictest warning mode says nothing about the built man page,
# read as man reads it: UTF-8 through preconv (-k), as for the "…" it holds.
execute_process(COMMAND ${GROFF} -k -man -ww -z ${PAGE}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
  message(FATAL_ERROR "groff on ${PAGE} (status ${rc}):\n${out}${err}")
endif()
