# ICU as the libraries link it: tovrel_icu. A program whose TOVREL_STATIC_PROGRAM
# property is on takes its static archive (and links with -static-pie: one
# file, still loaded at a random address), with a
# small ICU data package in place of ICU's (cmake/icu_small_data.cpp says why)
# and a dlopen that always fails in place of glibc's (cmake/icu_no_dlopen.cpp);
# every other program, the tests among them, the shared libraries.
# TOVREL_LINK_STATIC says whether the program can be static here
# (TOVREL_STATIC, see the top CMakeLists).
set(TOVREL_LINK_STATIC OFF)
if(TOVREL_STATIC AND NOT TOVREL_SANITIZE AND NOT TOVREL_FUZZ)
  find_library(TOVREL_ICUUC_ARCHIVE NAMES libicuuc.a)
  find_library(TOVREL_ICUDATA_ARCHIVE NAMES libicudata.a)
  find_program(TOVREL_ICUPKG icupkg PATHS /usr/sbin /usr/local/sbin)
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie)
  set(CMAKE_REQUIRED_LIBRARIES Threads::Threads)
  check_cxx_source_compiles("#include <thread>
int main() { std::thread t([] {}); t.join(); }" TOVREL_HAVE_STATIC_PIE_RUNTIME)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  unset(CMAKE_REQUIRED_LIBRARIES)
  if(TOVREL_ICUUC_ARCHIVE AND TOVREL_ICUDATA_ARCHIVE AND TOVREL_ICUPKG
     AND CMAKE_OBJCOPY AND TOVREL_HAVE_STATIC_PIE_RUNTIME)
    set(TOVREL_LINK_STATIC ON)
  endif()
endif()
message(STATUS "Static program: ${TOVREL_LINK_STATIC}")

set(static_program "$<BOOL:$<TARGET_PROPERTY:TOVREL_STATIC_PROGRAM>>")
add_library(tovrel_icu INTERFACE)
if(TOVREL_LINK_STATIC)
  string(REGEX MATCH "^[0-9]+" icu_major "${ICU_VERSION}")
  set(icu_data_name "icudt${icu_major}l")
  set(icu_small_data "${CMAKE_BINARY_DIR}/icu_small_data/${icu_data_name}.dat")
  add_custom_command(OUTPUT "${icu_small_data}"
    COMMAND ${CMAKE_COMMAND} -DARCHIVE=${TOVREL_ICUDATA_ARCHIVE} -DNAME=${icu_data_name}
            -DAR=${CMAKE_AR} -DOBJCOPY=${CMAKE_OBJCOPY} -DICUPKG=${TOVREL_ICUPKG}
            -DOUT=${icu_small_data} -P ${CMAKE_CURRENT_LIST_DIR}/icu_small_data.cmake
    DEPENDS ${TOVREL_ICUDATA_ARCHIVE} ${CMAKE_CURRENT_LIST_DIR}/icu_small_data.cmake
    COMMENT "Small ICU data package")
  add_library(tovrel_icu_stand_ins OBJECT ${CMAKE_CURRENT_LIST_DIR}/icu_small_data.cpp
                                          ${CMAKE_CURRENT_LIST_DIR}/icu_no_dlopen.cpp)
  target_include_directories(tovrel_icu_stand_ins PRIVATE ${ICU_INCLUDE_DIRS})
  target_compile_definitions(tovrel_icu_stand_ins PRIVATE
    TOVREL_ICU_SMALL_DATA="${icu_small_data}")
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/icu_small_data.cpp PROPERTIES
    OBJECT_DEPENDS "${icu_small_data}")
  target_link_libraries(tovrel_icu INTERFACE
    "$<IF:${static_program},$<TARGET_OBJECTS:tovrel_icu_stand_ins>;${TOVREL_ICUUC_ARCHIVE};-Wl$<COMMA>--wrap=dlopen,ICU::uc>")
  # The archive's headers are the shared library's headers.
  target_include_directories(tovrel_icu INTERFACE ${ICU_INCLUDE_DIRS})
else()
  target_link_libraries(tovrel_icu INTERFACE ICU::uc)
endif()
