# Writes the three build stamps into a source file. Outside a git checkout the
# stamps are "dev", "none" and "unknown".
execute_process(COMMAND git -C ${SOURCE_DIR} rev-parse --verify HEAD
  OUTPUT_VARIABLE commit RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(rc EQUAL 0 AND commit MATCHES "^[0-9a-f]+$")
  string(TIMESTAMP version "%Y-%m-%d-%H%M%S" UTC)
  string(TIMESTAMP date "%Y-%m-%dT%H:%M:%SZ" UTC)
else()
  set(version "dev")
  set(commit "none")
  set(date "unknown")
endif()
file(WRITE ${OUTPUT}.tmp "// Generated at build time.\n#include \"app/build_info.hpp\"\n\nnamespace app {\nconst char* const version = \"${version}\";\nconst char* const commit = \"${commit}\";\nconst char* const date = \"${date}\";\n}  // namespace app\n")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
