# nlohmann json (header only) as the target nlohmann_json::nlohmann_json.
# The native build takes Debian's package. A cross build has no copy in its sysroot and must not
# search /usr/include as a whole (the Linux C headers would shadow mingw's), so it finds the
# Debian headers outside the find root and sees only their nlohmann folder, copied into the build
# tree.
if(TARGET nlohmann_json::nlohmann_json)
  return()
endif()

if(NOT CMAKE_CROSSCOMPILING)
  find_package(nlohmann_json 3 REQUIRED)
  return()
endif()

find_path(KALVOX_NLOHMANN_JSON_HEADERS nlohmann/json.hpp PATHS /usr/include /usr/local/include
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT KALVOX_NLOHMANN_JSON_HEADERS)
  message(FATAL_ERROR "nlohmann/json.hpp not found: install the Debian package nlohmann-json3-dev")
endif()
set(KALVOX_NLOHMANN_JSON_INCLUDE ${CMAKE_BINARY_DIR}/nlohmann-json-include)
file(COPY ${KALVOX_NLOHMANN_JSON_HEADERS}/nlohmann DESTINATION ${KALVOX_NLOHMANN_JSON_INCLUDE})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${KALVOX_NLOHMANN_JSON_INCLUDE})
