# The project's own build options, given to its own targets only: a consumer of
# the package, or a build that adds this tree as a subdirectory, gets none of them.
#
#   tq_warnings       -Wall -Wextra, and -Werror with TQ_WERROR; every target of
#                     the project links it PRIVATE
#   tq_test_warnings  the same for the tests, benchmarks and fuzz drivers
#
# The C++ standard is a usage requirement of tq_platform (cxx_std_20), which
# every target links. tq_check_build_options() stops the configuration when a
# target of the project compiles without the warnings.

add_library(tq_warnings INTERFACE)
target_compile_options(tq_warnings INTERFACE -Wall -Wextra)
if(TQ_WERROR)
  target_compile_options(tq_warnings INTERFACE -Werror)
endif()

# g++ 12's optimiser reports -Wrestrict inside libstdc++'s string building where
# no overlap can occur (a known false positive of that compiler). The library and
# the tools are written so that it does not arise; in the tests, benchmarks and
# fuzz drivers it is shown but does not stop the build.
add_library(tq_test_warnings INTERFACE)
target_link_libraries(tq_test_warnings INTERFACE tq_warnings)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(tq_test_warnings INTERFACE -Wno-error=restrict)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/targets_below.cmake)

function(tq_check_build_options)
  tq_targets_below(${PROJECT_SOURCE_DIR} targets)
  set(missing "")
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT "tq_warnings" IN_LIST links AND NOT "tq_test_warnings" IN_LIST links)
      list(APPEND missing ${target})
    endif()
  endforeach()
  if(missing)
    list(JOIN missing ", " missing)
    message(FATAL_ERROR "These targets do not link tq_warnings (or tq_test_warnings) "
                        "PRIVATE: ${missing}")
  endif()
endfunction()
