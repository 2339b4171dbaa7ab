# Runs scdoc on INPUT and writes OUTPUT; scdoc itself only reads standard input
# and writes standard output.
execute_process(COMMAND ${SCDOC} INPUT_FILE ${INPUT} OUTPUT_FILE ${OUTPUT}.tmp RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(REMOVE ${OUTPUT}.tmp)
  message(FATAL_ERROR "scdoc failed on ${INPUT}: ${rc}")
endif()
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
