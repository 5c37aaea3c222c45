# The layers of src/, bottom to top: each layer's folders and the layers its files may use (and through them,
# theirs). Every folder under src/ is in exactly one layer. The build makes one library per layer and gives each
# only the include directories of itself and the layers below, so that an include going up does not compile;
# tools/layers.py reads this table to list the includes by layer and to check them (target check_layers).
# The backend sits beside the game's layers: only the app (and the test programs) use it.
set(VILLAGE_LAYERS platform backend kit world game app)
set(VILLAGE_LAYER_platform_FOLDERS platform)
set(VILLAGE_LAYER_platform_USES)
set(VILLAGE_LAYER_backend_FOLDERS backend)
set(VILLAGE_LAYER_backend_USES platform)
set(VILLAGE_LAYER_kit_FOLDERS analytics resources settings sound)
set(VILLAGE_LAYER_kit_USES platform)
set(VILLAGE_LAYER_world_FOLDERS world)
set(VILLAGE_LAYER_world_USES kit)
set(VILLAGE_LAYER_game_FOLDERS village animals shell guidance play promo)
set(VILLAGE_LAYER_game_USES world)
set(VILLAGE_LAYER_app_FOLDERS app)
set(VILLAGE_LAYER_app_USES game backend)

# The include directory of a layer: its folders as links to src/<folder>, and nothing else.
function(village_layer_include_dir layer out)
  set(dir ${CMAKE_BINARY_DIR}/layers/${layer})
  file(MAKE_DIRECTORY ${dir})
  foreach(folder ${VILLAGE_LAYER_${layer}_FOLDERS})
    if(NOT EXISTS ${dir}/${folder})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${dir}/${folder} SYMBOLIC)
    endif()
  endforeach()
  set(${out} ${dir} PARENT_SCOPE)
endfunction()

# The sources of a layer's folders.
function(village_layer_sources layer out)
  set(sources)
  foreach(folder ${VILLAGE_LAYER_${layer}_FOLDERS})
    file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
    list(APPEND sources ${folder_sources})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# Every folder under src/ belongs to a layer: a new folder must be placed before it builds.
file(GLOB village_src_folders LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}/src CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/src/*)
foreach(folder ${village_src_folders})
  if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/src/${folder})
    continue()
  endif()
  set(placed OFF)
  foreach(layer ${VILLAGE_LAYERS})
    if(folder IN_LIST VILLAGE_LAYER_${layer}_FOLDERS)
      set(placed ON)
    endif()
  endforeach()
  if(NOT placed)
    message(FATAL_ERROR "src/${folder} is in no layer: add it to one in cmake/layers.cmake")
  endif()
endforeach()
