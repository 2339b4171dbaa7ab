# The RPM's release_version is the project's release number; the two drift
# apart only by mistake.
file(STRINGS ${RPM_SPEC_FILE} lines REGEX "^%global[ \t]+release_version")
if(NOT lines MATCHES "^%global[ \t]+release_version[ \t]+([^ \t]+)[ \t]*$")
  message(FATAL_ERROR "no single release_version line in ${RPM_SPEC_FILE}: ${lines}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "${RPM_SPEC_FILE} has release_version ${CMAKE_MATCH_1}, the project ${VERSION}")
endif()
