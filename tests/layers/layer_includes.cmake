# cmake -DSOURCE_DIR=<src> -DLAYERS=a,b,... -DSEES_<layer>=a,b,... -P layer_includes.cmake
# Fails when a file of src/ includes a header of a layer its own layer may not see. The build
# refuses such an include already wherever the header is compiled in its layer; this also
# covers a header that only higher layers compile.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" layers "${LAYERS}")
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(climbs "")
foreach(source IN LISTS sources)
  string(REGEX MATCH "^[^/]+/" layer "${source}")
  string(REPLACE "/" "" layer "${layer}")
  if(NOT layer IN_LIST layers)
    continue() # main.cpp sees every layer
  endif()
  string(REPLACE "," ";" sees "${SEES_${layer}}")
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${line}")
    string(REGEX MATCH "^[^/]+/" target_layer "${header}")
    string(REPLACE "/" "" target_layer "${target_layer}")
    if(target_layer IN_LIST layers AND NOT target_layer IN_LIST sees)
      list(APPEND climbs "src/${source} (${layer}) includes ${header} (${target_layer})")
    endif()
  endforeach()
endforeach()
if(climbs)
  list(JOIN climbs "\n  " listing)
  message(FATAL_ERROR "Includes that leave their layer's reach:\n  ${listing}")
endif()
