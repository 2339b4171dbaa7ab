# `cmake --install` into a DESTDIR lays out exactly the shipped files.
file(REMOVE_RECURSE ${DEST})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${DEST}
                        ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed: ${err}")
endif()

set(expected
  usr/bin/ujust-tovrel
  usr/share/doc/ujust-tovrel/README.md
  usr/share/licenses/ujust-tovrel/LICENSE)
if(WITH_MAN)
  list(APPEND expected usr/share/man/man1/ujust-tovrel.1)
endif()
list(SORT expected)
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${DEST} ${DEST}/*)
list(SORT installed)
if(NOT installed STREQUAL expected)
  string(REPLACE ";" "\n  " installed "${installed}")
  string(REPLACE ";" "\n  " expected "${expected}")
  message(FATAL_ERROR "installed:\n  ${installed}\nexpected:\n  ${expected}")
endif()
execute_process(COMMAND test -x ${DEST}/usr/bin/ujust-tovrel RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "usr/bin/ujust-tovrel is not executable")
endif()
file(REMOVE_RECURSE ${DEST})
