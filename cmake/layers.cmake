# The folders are layers, and a layer uses only the layers below it. Checked
# when configuring: a source that includes a header of a layer above its own
# stops the configuration, naming the file and the include, before anything
# is built on a dependency that points the wrong way.
set(TOVREL_LAYERS term/text term/sys term/screen term/runtime term/widgets catalogue browser render app)

function(tovrel_check_layers)
  list(LENGTH TOVREL_LAYERS count)
  math(EXPR last "${count} - 1")
  foreach(level RANGE ${last})
    list(GET TOVREL_LAYERS ${level} layer)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/${layer}/*.cpp ${CMAKE_SOURCE_DIR}/${layer}/*.hpp)
    foreach(source ${sources})
      file(STRINGS ${source} includes REGEX "^#include \"")
      foreach(line ${includes})
        string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" header "${line}")
        foreach(above RANGE ${level} ${last})
          if(above EQUAL level)
            continue()
          endif()
          list(GET TOVREL_LAYERS ${above} upper)
          if(header MATCHES "^${upper}/")
            file(RELATIVE_PATH shown ${CMAKE_SOURCE_DIR} ${source})
            message(FATAL_ERROR "${shown} (${layer}) includes ${header} from ${upper}, a layer above it")
          endif()
        endforeach()
      endforeach()
    endforeach()
  endforeach()
endfunction()

tovrel_check_layers()
