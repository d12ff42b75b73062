# fmt for the cross build: the build machine's headers in header-only mode.
if(NOT TARGET fmt::fmt)
  include(${CMAKE_CURRENT_LIST_DIR}/header_only.cmake)
  tq_host_headers(tq_fmt_headers fmt)
  add_library(fmt::fmt INTERFACE IMPORTED GLOBAL)
  set_target_properties(fmt::fmt PROPERTIES INTERFACE_LINK_LIBRARIES tq_fmt_headers
                                            INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)
endif()
set(fmt_FOUND TRUE)
