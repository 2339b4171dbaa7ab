# The RPM's Version is the project's release number; the two drift apart only
# by mistake.
file(STRINGS ${RPM_SPEC_FILE} lines REGEX "^Version:")
if(NOT lines MATCHES "^Version:[ \t]*([^ \t]+)[ \t]*$")
  message(FATAL_ERROR "no single Version line in ${RPM_SPEC_FILE}: ${lines}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "${RPM_SPEC_FILE} has Version ${CMAKE_MATCH_1}, the project ${VERSION}")
endif()
