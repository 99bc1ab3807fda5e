# cmake -DAPP_DIR=<app folder> -DLAYERS=<folders, lowest first> -P check_layers.cmake
#
# Fails when a file of one layer includes a header of a layer above its own, naming both
# files. A file in a folder of APP_DIR that is not a layer (the history writer) may
# include only the lowest layer. Includes are read as the build reads them: relative to
# the including file where such a file exists, else relative to APP_DIR.
if(NOT APP_DIR OR NOT LAYERS)
  message(FATAL_ERROR "usage: cmake -DAPP_DIR=<app folder> -DLAYERS=<layer;...> -P check_layers.cmake")
endif()

# The rank of the layer `path` (relative to APP_DIR) belongs to, or -1 outside the layers.
function(layer_rank path out)
  string(REGEX MATCH "^[^/]+" top "${path}")
  list(FIND LAYERS "${top}" rank)
  set(${out} ${rank} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${APP_DIR} ${APP_DIR}/*.h ${APP_DIR}/*.cpp)
list(SORT sources)
set(wrong "")
foreach(source ${sources})
  if(NOT source MATCHES "/")
    string(APPEND wrong "\n  app/${source} lies outside every layer folder")
    continue()
  endif()
  layer_rank("${source}" own)
  if(own LESS 0)
    set(own 0)
  endif()
  get_filename_component(folder "${source}" DIRECTORY)
  file(STRINGS ${APP_DIR}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
    if(EXISTS ${APP_DIR}/${folder}/${header})
      get_filename_component(header "${APP_DIR}/${folder}/${header}" ABSOLUTE)
      file(RELATIVE_PATH header ${APP_DIR} ${header})
    endif()
    layer_rank("${header}" theirs)
    if(theirs GREATER own)
      list(GET LAYERS ${own} own_name)
      list(GET LAYERS ${theirs} their_name)
      string(APPEND wrong "\n  app/${source} (${own_name}) includes app/${header} (${their_name}), a layer above its own")
    endif()
  endforeach()
endforeach()

if(wrong)
  string(REPLACE ";" " <- " order "${LAYERS}")
  message(FATAL_ERROR "Includes against the layer order ${order}:${wrong}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files keep the layer order")
