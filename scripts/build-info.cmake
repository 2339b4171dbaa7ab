# Writes the three build stamps into a source file.
#
# Inputs: SOURCE_DIR, OUTPUT, and optionally VERSION and COMMIT (release texts
# given by the packager) and CONFIGURED_EPOCH (SOURCE_DATE_EPOCH as it was when
# the build was configured).
#
# - version: VERSION when given; else, in a git checkout, the build time as
#   YYYY-MM-DD-HHMMSS; else "dev".
# - commit: COMMIT when given; else, in a git checkout, the id of HEAD; else "none".
# - date: the build time as YYYY-MM-DDTHH:MM:SSZ whenever a version or commit is
#   known; else "unknown".
#
# Git is asked only when SOURCE_DIR is itself the top of a work tree: a release
# tarball unpacked somewhere inside another repository must not take that
# repository's commit. The build time honours SOURCE_DATE_EPOCH (from the
# build's environment, else from configure time) so that builds reproduce.
# Without it, a git checkout takes the time of its HEAD commit as the build
# time: the stamps then change only with the commit, so a build with nothing
# new to compile does not relink the program (the clock would change them on
# every build).

set(git_commit "")
set(git_commit_epoch "")
find_program(GIT git)
if(GIT)
  execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --show-toplevel
    OUTPUT_VARIABLE top RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(rc EQUAL 0)
    file(REAL_PATH "${top}" top)
    file(REAL_PATH "${SOURCE_DIR}" source)
    if(top STREQUAL source)
      execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --verify HEAD
        OUTPUT_VARIABLE head RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(rc EQUAL 0 AND head MATCHES "^[0-9a-f]+$")
        set(git_commit "${head}")
        execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} log -1 --format=%ct HEAD
          OUTPUT_VARIABLE git_commit_epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      endif()
    endif()
  endif()
endif()

# string(TIMESTAMP) reads SOURCE_DATE_EPOCH itself; a value that is not a plain
# number of seconds is dropped rather than half-understood.
if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    unset(ENV{SOURCE_DATE_EPOCH})
  endif()
elseif(CONFIGURED_EPOCH MATCHES "^[0-9]+$")
  set(ENV{SOURCE_DATE_EPOCH} "${CONFIGURED_EPOCH}")
elseif(git_commit_epoch MATCHES "^[0-9]+$")
  set(ENV{SOURCE_DATE_EPOCH} "${git_commit_epoch}")
endif()

if(NOT "${VERSION}" STREQUAL "")
  set(version "${VERSION}")
elseif(git_commit)
  string(TIMESTAMP version "%Y-%m-%d-%H%M%S" UTC)
else()
  set(version "dev")
endif()

if(NOT "${COMMIT}" STREQUAL "")
  set(commit "${COMMIT}")
elseif(git_commit)
  set(commit "${git_commit}")
else()
  set(commit "none")
endif()

if("${VERSION}${COMMIT}${git_commit}" STREQUAL "")
  set(date "unknown")
else()
  string(TIMESTAMP date "%Y-%m-%dT%H:%M:%SZ" UTC)
endif()

# Written only when it changed, so that a release-stamped build does not relink
# on every build.
file(WRITE ${OUTPUT}.tmp "// Generated at build time.\n#include \"app/build_info.hpp\"\n\nnamespace app {\nconst char* const version = \"${version}\";\nconst char* const commit = \"${commit}\";\nconst char* const date = \"${date}\";\n}  // namespace app\n")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
