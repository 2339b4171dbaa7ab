# Runs scripts/build-info.cmake on a table of situations and checks the three
# stamps it writes. The source folders are made here:
#   outer/       a git repository with a commit of its own
#   outer/src/   a release tarball unpacked inside it (not a work tree top)
#   top/         a source folder that is itself the top of a git work tree
# 1764590400 is 2025-12-01T12:00:00Z; top/'s commit is dated 1764763200,
# 2025-12-03T12:00:00Z.

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/outer/src ${WORK}/top)

function(git dir)
  execute_process(COMMAND ${GIT} -C ${dir} ${ARGN} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "git ${ARGN} in ${dir}: ${rc}")
  endif()
endfunction()

set(ENV{GIT_AUTHOR_DATE} "@1764763200 +0000")
set(ENV{GIT_COMMITTER_DATE} "@1764763200 +0000")
foreach(repo outer top)
  git(${WORK}/${repo} init -q)
  git(${WORK}/${repo} -c user.name=t -c user.email=t@example.org commit -q --allow-empty -m ${repo})
endforeach()
unset(ENV{GIT_AUTHOR_DATE})
unset(ENV{GIT_COMMITTER_DATE})
execute_process(COMMAND ${GIT} -C ${WORK}/top rev-parse HEAD
  OUTPUT_VARIABLE top_head OUTPUT_STRIP_TRAILING_WHITESPACE)

set(failures 0)

# stamp(NAME SOURCE_DIR ENV_EPOCH CONFIGURED_EPOCH VERSION COMMIT
#       EXPECTED_VERSION EXPECTED_COMMIT EXPECTED_DATE)
# "-" leaves an input out; an expectation starting with "~" is a regular expression.
function(stamp name source env_epoch configured_epoch version commit want_version want_commit want_date)
  set(args -DSOURCE_DIR=${source} -DOUTPUT=${WORK}/${name}.cpp)
  foreach(pair "VERSION=${version}" "COMMIT=${commit}" "CONFIGURED_EPOCH=${configured_epoch}")
    if(NOT pair MATCHES "=-$")
      list(APPEND args "-D${pair}")
    endif()
  endforeach()
  if(env_epoch STREQUAL "-")
    set(env --unset=SOURCE_DATE_EPOCH)
  else()
    set(env SOURCE_DATE_EPOCH=${env_epoch})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env} ${CMAKE_COMMAND} ${args} -P ${SCRIPT}
    RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(SEND_ERROR "${name}: the script failed: ${err}")
    math(EXPR failures "${failures} + 1")
    set(failures ${failures} PARENT_SCOPE)
    return()
  endif()
  file(READ ${WORK}/${name}.cpp text)
  foreach(field version commit date)
    string(REGEX MATCH "const ${field} = \"([^\"]*)\"" _ "${text}")
    set(got "${CMAKE_MATCH_1}")
    set(want "${want_${field}}")
    if(want MATCHES "^~(.*)")
      set(ok FALSE)
      if(got MATCHES "^${CMAKE_MATCH_1}$")
        set(ok TRUE)
      endif()
    else()
      string(COMPARE EQUAL "${got}" "${want}" ok)
    endif()
    if(NOT ok)
      message(SEND_ERROR "${name}: ${field} is \"${got}\", expected \"${want}\"")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

set(any_time "[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]")
#     name              source            env epoch   conf epoch  VERSION             COMMIT   -> version             commit       date
stamp(nothing           ${WORK}/outer/src -           -           -                   -           dev                 none         unknown)
stamp(epoch_alone       ${WORK}/outer/src 1764590400  -           -                   -           dev                 none         unknown)
stamp(release           ${WORK}/outer/src 1764590400  -           2025-12-01-120000   abc123      2025-12-01-120000   abc123       2025-12-01T12:00:00Z)
stamp(commit_only       ${WORK}/outer/src 1764590400  -           -                   abc123      dev                 abc123       2025-12-01T12:00:00Z)
stamp(configured_epoch  ${WORK}/outer/src -           1764590400  1.0                 -           1.0                 none         2025-12-01T12:00:00Z)
stamp(build_epoch_wins  ${WORK}/outer/src 1764676800  1764590400  1.0                 -           1.0                 none         2025-12-02T12:00:00Z)
stamp(bad_epoch_dropped ${WORK}/outer/src 12x         -           1.0                 -           1.0                 none         "~${any_time}T.*")
stamp(checkout          ${WORK}/top       1764590400  -           -                   -           2025-12-01-120000   ${top_head}  2025-12-01T12:00:00Z)
stamp(checkout_release  ${WORK}/top       1764590400  -           2.0                 -           2.0                 ${top_head}  2025-12-01T12:00:00Z)
stamp(checkout_conf     ${WORK}/top       -           1764590400  -                   -           2025-12-01-120000   ${top_head}  2025-12-01T12:00:00Z)
# Without an epoch a checkout is stamped with its commit's time, never the clock's.
stamp(checkout_no_epoch ${WORK}/top       -           -           -                   -           2025-12-03-120000   ${top_head}  2025-12-03T12:00:00Z)

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} stamp(s) wrong")
endif()
