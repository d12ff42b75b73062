# nlohmann-json for the cross build: the build machine's headers.
if(NOT TARGET nlohmann_json::nlohmann_json)
  include(${CMAKE_CURRENT_LIST_DIR}/header_only.cmake)
  tq_host_headers(tq_json_headers nlohmann)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
                        INTERFACE_LINK_LIBRARIES tq_json_headers)
endif()
set(nlohmann_json_FOUND TRUE)
