# RE2 and ICU as the libraries link them: tovrel_re2 and tovrel_icu. A program
# whose TOVREL_STATIC_PROGRAM property is on takes their static archives (and
# links with -static-pie: one file, still loaded at a random address), with an
# empty ICU data package in place of ICU's (cmake/icu_empty_data.cpp says why)
# and a dlopen that always fails in place of glibc's (cmake/icu_no_dlopen.cpp);
# every other program, the tests among them, the shared libraries.
# TOVREL_LINK_STATIC says whether the program can be static here
# (TOVREL_STATIC, see the top CMakeLists).
set(TOVREL_LINK_STATIC OFF)
if(TOVREL_STATIC AND NOT TOVREL_SANITIZE AND NOT TOVREL_FUZZ)
  find_library(TOVREL_RE2_ARCHIVE NAMES libre2.a)
  find_library(TOVREL_ICUUC_ARCHIVE NAMES libicuuc.a)
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie)
  set(CMAKE_REQUIRED_LIBRARIES Threads::Threads)
  check_cxx_source_compiles("#include <thread>
int main() { std::thread t([] {}); t.join(); }" TOVREL_HAVE_STATIC_PIE_RUNTIME)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  unset(CMAKE_REQUIRED_LIBRARIES)
  if(TOVREL_RE2_ARCHIVE AND TOVREL_ICUUC_ARCHIVE AND TOVREL_HAVE_STATIC_PIE_RUNTIME)
    set(TOVREL_LINK_STATIC ON)
  endif()
endif()
message(STATUS "Static program: ${TOVREL_LINK_STATIC}")

set(static_program "$<BOOL:$<TARGET_PROPERTY:TOVREL_STATIC_PROGRAM>>")
add_library(tovrel_re2 INTERFACE)
add_library(tovrel_icu INTERFACE)
if(TOVREL_LINK_STATIC)
  add_library(tovrel_icu_stand_ins OBJECT ${CMAKE_CURRENT_LIST_DIR}/icu_empty_data.cpp
                                          ${CMAKE_CURRENT_LIST_DIR}/icu_no_dlopen.cpp)
  target_include_directories(tovrel_icu_stand_ins PRIVATE ${ICU_INCLUDE_DIRS})
  target_link_libraries(tovrel_re2 INTERFACE
    "$<IF:${static_program},${TOVREL_RE2_ARCHIVE};Threads::Threads,PkgConfig::RE2>")
  target_link_libraries(tovrel_icu INTERFACE
    "$<IF:${static_program},$<TARGET_OBJECTS:tovrel_icu_stand_ins>;${TOVREL_ICUUC_ARCHIVE};-Wl$<COMMA>--wrap=dlopen,ICU::uc>")
  # The archives' headers are the shared libraries' headers.
  target_include_directories(tovrel_re2 INTERFACE ${RE2_INCLUDE_DIRS})
  target_include_directories(tovrel_icu INTERFACE ${ICU_INCLUDE_DIRS})
else()
  target_link_libraries(tovrel_re2 INTERFACE PkgConfig::RE2)
  target_link_libraries(tovrel_icu INTERFACE ICU::uc)
endif()
