# nlohmann/json for the browser build: the system's header-only library
# alone. Its own config would put all of /usr/include on emcc's path, whose
# C library headers are not the web's.
if(NOT TARGET nlohmann_json::nlohmann_json)
  find_path(BRAINVALE_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH
    NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(json_dir ${CMAKE_BINARY_DIR}/web-json)
  file(MAKE_DIRECTORY ${json_dir})
  file(CREATE_LINK ${BRAINVALE_JSON_INCLUDE}/nlohmann ${json_dir}/nlohmann SYMBOLIC)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
  target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${json_dir})
endif()
set(nlohmann_json_FOUND TRUE)
