# The RPM's Version is the project's release number; the two drift apart only
# by mistake.
file(STRINGS ${SPEC} lines REGEX "^Version:")
if(NOT lines MATCHES "^Version:[ \t]*([^ \t]+)[ \t]*$")
  message(FATAL_ERROR "no single Version line in ${SPEC}: ${lines}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "${SPEC} has Version ${CMAKE_MATCH_1}, the project ${VERSION}")
endif()
