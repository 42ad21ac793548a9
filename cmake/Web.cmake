# The browser build (emcmake cmake): Emscripten from Debian, no SDL, no bundled ports.
# Debian's nlohmann_json package adds -isystem /usr/include, which would put glibc's headers
# in front of Emscripten's; the web build sees the nlohmann headers alone instead.
set(_json_headers ${PROJECT_BINARY_DIR}/json-include)
if(NOT EXISTS ${_json_headers}/nlohmann/json.hpp)
    find_path(_json_dir nlohmann/json.hpp PATHS /usr/include /usr/local/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
    if(NOT _json_dir)
        message(FATAL_ERROR "nlohmann/json.hpp not found (Debian package nlohmann-json3-dev)")
    endif()
    file(COPY ${_json_dir}/nlohmann DESTINATION ${_json_headers})
endif()
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${_json_headers})
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)

# The game catches exceptions in places (content loaders); Emscripten turns them off by default.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
set(MAPPORA_WEB_OUT ${PROJECT_SOURCE_DIR}/build/web CACHE PATH "Where the browser build is written")
# libc++ 13 has only <experimental/coroutine> (see engine/routines/Coroutine.h); clang 14 warns
# on every routine that it will go away, which does not concern this tool chain.
add_compile_options(-Wno-deprecated-experimental-coroutine)
