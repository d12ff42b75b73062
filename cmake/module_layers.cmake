# Keeps the folders modules: a source file of one folder may include headers only
# of its own folder and of the folders its libraries link, directly or through
# others. tq_module_layers_test() reads the link graph of every target defined in
# the given folders and adds the test `module_layers`, which scans the sources.

# The folders (from the top of the tree) of the targets `target` links, itself
# included, into the variable `out`.
function(_tq_linked_folders target out)
  set(folders "")
  set(pending ${target})
  set(seen "")
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(imported ${current} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(dir ${current} SOURCE_DIR)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${dir})
    list(APPEND folders ${folder})
    get_target_property(links ${current} LINK_LIBRARIES)
    if(links)
      list(APPEND pending ${links})
    endif()
  endwhile()
  list(REMOVE_DUPLICATES folders)
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/targets_below.cmake)

function(tq_module_layers_test)
  set(modules "")
  foreach(top ${ARGN})
    tq_targets_below(${PROJECT_SOURCE_DIR}/${top} targets)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "UTILITY")
        continue()
      endif()
      _tq_linked_folders(${target} folders)
      list(POP_FRONT folders own)
      string(REPLACE ";" "," allowed "${folders}")
      list(APPEND modules "${own}=${allowed}")
    endforeach()
  endforeach()
  string(REPLACE ";" "|" modules "${modules}")
  add_test(NAME module_layers
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} "-DMODULES=${modules}"
            -P ${PROJECT_SOURCE_DIR}/cmake/check_module_layers.cmake)
endfunction()
