# The folders are layers, and a layer uses only the layers below it. Checked
# when configuring: a source that includes a header of a layer above its own
# stops the configuration, naming the file and the include, before anything
# is built on a dependency that points the wrong way.
#
# browser/ is the state and its update, render/ above it draws that state:
# the browser includes nothing that draws (a canvas, a pen-and-box style,
# painting, the rasterizer, the widgets' drawing), not even through the
# headers it includes, and holds no border glyph.
set(TOVREL_LAYERS term/text term/sys term/screen term/runtime term/widgets catalogue browser render app)
set(TOVREL_DRAWING_HEADERS
  term/screen/canvas.hpp term/screen/style.hpp term/screen/paint_runs.hpp
  term/screen/rasterizer.hpp term/widgets/draw_viewport.hpp term/widgets/draw_text_input.hpp)

# The project's headers that `file` includes, in `out`.
function(tovrel_includes_of file out)
  file(STRINGS ${file} lines REGEX "^#include \"")
  set(headers)
  foreach(line ${lines})
    string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" header "${line}")
    if(EXISTS ${CMAKE_SOURCE_DIR}/${header})
      list(APPEND headers ${header})
    endif()
  endforeach()
  set(${out} ${headers} PARENT_SCOPE)
endfunction()

# Stops the configuration when `source` reaches a drawing header through the
# project's includes, naming the chain of includes that leads there.
function(tovrel_check_draws_nothing source shown)
  tovrel_includes_of(${source} queue)
  set(seen)
  foreach(header ${queue})
    set(chain_${header} "${shown} includes ${header}")
  endforeach()
  while(queue)
    list(POP_FRONT queue header)
    if(header IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${header})
    if(header IN_LIST TOVREL_DRAWING_HEADERS)
      message(FATAL_ERROR "${chain_${header}}: drawing belongs to render/, browser/ holds only "
        "state")
    endif()
    tovrel_includes_of(${CMAKE_SOURCE_DIR}/${header} next)
    foreach(reached ${next})
      if(NOT DEFINED chain_${reached})
        set(chain_${reached} "${chain_${header}}, which includes ${reached}")
      endif()
    endforeach()
    list(APPEND queue ${next})
  endwhile()
endfunction()

function(tovrel_check_layers)
  list(LENGTH TOVREL_LAYERS count)
  math(EXPR last "${count} - 1")
  foreach(level RANGE ${last})
    list(GET TOVREL_LAYERS ${level} layer)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/${layer}/*.cpp ${CMAKE_SOURCE_DIR}/${layer}/*.hpp)
    foreach(source ${sources})
      file(RELATIVE_PATH shown ${CMAKE_SOURCE_DIR} ${source})
      file(STRINGS ${source} includes REGEX "^#include \"")
      foreach(line ${includes})
        string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" header "${line}")
        foreach(above RANGE ${level} ${last})
          if(above EQUAL level)
            continue()
          endif()
          list(GET TOVREL_LAYERS ${above} upper)
          if(header MATCHES "^${upper}/")
            message(FATAL_ERROR "${shown} (${layer}) includes ${header} from ${upper}, a layer above it")
          endif()
        endforeach()
      endforeach()
      if(layer STREQUAL "browser")
        tovrel_check_draws_nothing(${source} ${shown})
        # U+2500-U+257F are E2 94 xx and E2 95 xx in UTF-8; read as hex, two
        # digits a byte, so a match starts on a byte.
        file(READ ${source} bytes HEX)
        string(REGEX MATCH "^(..)*e29[45]" glyph "${bytes}")
        if(glyph)
          message(FATAL_ERROR "${shown} (browser) holds a box-drawing character (U+2500-U+257F): "
            "borders are drawn by render/")
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()

tovrel_check_layers()
