# The WebAssembly targets (emcmake): the scenario runner for Node, writing truckgame.js and
# truckgame.wasm into TRUCK_WEB_OUT; included from CMakeLists.txt after the runner library.
set(TRUCK_WEB_OUT "${CMAKE_SOURCE_DIR}/build-web" CACHE PATH "Where the Node runner is written")

# The Node build reads and writes the real file system (scenes, scenarios, data directories)
# and keeps the command line of the desktop one; the window is not part of it.
set_target_properties(truckgame PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${TRUCK_WEB_OUT}" SUFFIX ".js")
target_sources(truckgame PRIVATE src/app/web/NoWindow.cpp src/app/web/Compat.cpp)
target_link_options(truckgame PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1
                    -sWASM_ASYNC_COMPILATION=0)  # Node 18+ has a fetch that cannot read files
