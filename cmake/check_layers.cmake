# Holds the includes to the layer order of cmake/layers.txt (see layers.cmake).
# A file may include headers of its own folder and of folders listed before
# it; every include that runs up is printed with its file and the header, and
# the script then fails. Folders below tests/ stand outside the order and are
# not checked, nor are build trees.
#   cmake -DROOT=<checkout> [-DLAYERS=<list file>] -P cmake/check_layers.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)

file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/*.h" "${ROOT}/*.cpp")
set(faults 0)
foreach(source IN LISTS sources)
  if(source MATCHES "^(build|tests)/|^build-")
    continue()
  endif()
  layer_of("${source}" own)
  if(own EQUAL -1)
    continue()
  endif()
  file(STRINGS "${ROOT}/${source}" includes REGEX "^#include \"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]*)\".*$" "\\1" header "${line}")
    layer_of("${header}" theirs)
    if(theirs GREATER own)
      list(GET layers ${own} from)
      list(GET layers ${theirs} to)
      message("${source}: includes ${header} (${to}/ lies above ${from}/)")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} includes run up the layers of ${LAYERS}")
endif()
list(JOIN layers " < " order)
message("Layers hold: ${order}")
