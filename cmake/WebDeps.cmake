# The libraries of the WebAssembly build: built from Debian's sources by build-web/deps.sh
# into TRUCK_WEB_DEPS (headers in include/, static libraries in lib/), offered under the
# same target names and variables as the desktop's find_package results.
set(TRUCK_WEB_DEPS "${CMAKE_SOURCE_DIR}/build-web/deps/prefix" CACHE PATH "Emscripten builds of the libraries")
if(NOT EXISTS "${TRUCK_WEB_DEPS}/lib/libsqlite3.a")
  message(FATAL_ERROR "No web libraries in ${TRUCK_WEB_DEPS}: run build-web/deps.sh (./run web does)")
endif()

function(truck_web_library name lib)
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${TRUCK_WEB_DEPS}/lib/${lib}"
                                           INTERFACE_INCLUDE_DIRECTORIES "${TRUCK_WEB_DEPS}/include")
endfunction()

truck_web_library(SQLite::SQLite3 libsqlite3.a)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${TRUCK_WEB_DEPS}/include")
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)  # the browser build runs on one thread
set(BULLET_ROOT_DIR "${TRUCK_WEB_DEPS}")
set(BULLET_INCLUDE_DIR include/bullet)
set(BULLET_LIBRARY_DIRS lib)
set(BULLET_DEFINITIONS "")

# C++ exceptions are caught at the file boundaries (scene files, scenario files). Routines
# hand control to the routine they await by a tail call (browsers since 2023, Node 20).
add_compile_options(-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=8MB)

# Scripts register themselves from static objects: whole archives, as on the desktop.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# Emscripten's C++ library has coroutines under std::experimental only; a two-line header
# gives them their standard names.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/src/app/web/compat")

# Emscripten's JavaScript tools need Debian's node modules (acorn), which a Node from
# elsewhere on PATH does not look in.
set(TRUCK_NODE_MODULES /usr/share/nodejs)
if(DEFINED ENV{NODE_PATH})
  string(PREPEND TRUCK_NODE_MODULES "$ENV{NODE_PATH}:")
endif()
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=${TRUCK_NODE_MODULES})
