# The WebAssembly targets (emcmake): the scenario runner for Node, writing truckgame.js and
# truckgame.wasm into TRUCK_WEB_OUT; included from CMakeLists.txt after the runner library.
set(TRUCK_WEB_OUT "${CMAKE_SOURCE_DIR}/build-web" CACHE PATH "Where the Node runner is written")

# The Node build reads and writes the real file system (scenes, scenarios, data directories)
# and keeps the command line of the desktop one; the window is not part of it.
set_target_properties(truckgame PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${TRUCK_WEB_OUT}" SUFFIX ".js")
target_sources(truckgame PRIVATE src/app/web/NoWindow.cpp src/app/web/Compat.cpp)
target_link_options(truckgame PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1
                    -sWASM_ASYNC_COMPILATION=0)  # Node 18+ has a fetch that cannot read files

# The page's game (build-web/site/game.js, .wasm, .data): src/app/web's entry on the screen
# the window also uses (src/app/screen), on WebGL 2 and Web Audio through SDL2, the scene and asset files and the font preloaded into its file
# system at the paths the desktop reads them from.
set(TRUCK_SITE "${TRUCK_WEB_OUT}/site")
set(TRUCK_WEB_SDL "${TRUCK_WEB_DEPS}/lib/libSDL2.a")
file(GLOB WEB_FRONTEND_SOURCES CONFIGURE_DEPENDS src/app/screen/*.cpp)
add_library(web_frontend STATIC ${WEB_FRONTEND_SOURCES} ${DESKTOP_PLATFORM_SOURCES})
target_compile_options(web_frontend PRIVATE ${TRUCK_WARNINGS})
target_include_directories(web_frontend PUBLIC src)
target_include_directories(web_frontend SYSTEM PRIVATE ${TRUCK_WEB_DEPS}/include ${TRUCK_WEB_DEPS}/include/SDL2 ${TRUCK_WEB_DEPS}/include/imgui
                           ${TRUCK_WEB_DEPS}/include/imgui/backends ${TRUCK_WEB_DEPS}/include/stb)
add_executable(truckgame_page src/app/web/WebMain.cpp src/app/web/WebBench.cpp src/app/web/Compat.cpp)
target_compile_options(truckgame_page PRIVATE ${TRUCK_WARNINGS})
target_include_directories(truckgame_page SYSTEM PRIVATE ${TRUCK_WEB_DEPS}/include/SDL2)
target_link_libraries(truckgame_page PRIVATE web_frontend runner ${TRUCK_LIBS} ${TRUCK_WEB_DEPS}/lib/libimgui.a
                      ${TRUCK_WEB_DEPS}/lib/libstb.a ${TRUCK_WEB_SDL})
set_target_properties(truckgame_page PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${TRUCK_SITE}" OUTPUT_NAME game SUFFIX ".js")
set(TRUCK_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
# (SHELL: keeps CMake from folding the repeated --preload-file into one)
set(TRUCK_PRELOAD "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/scenes@/scenes" "SHELL:--preload-file ${TRUCK_FONT}@${TRUCK_FONT}")
if(EXISTS ${CMAKE_SOURCE_DIR}/assets)
  list(APPEND TRUCK_PRELOAD "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets")
endif()
target_link_options(truckgame_page PRIVATE -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -lidbfs.js
                    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/app/web/js/pre.js" ${TRUCK_PRELOAD}
                    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/src/app/web/js/library.js"
                    "-sEXPORTED_RUNTIME_METHODS=['ccall','cwrap']")
set_property(TARGET truckgame_page APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/web/js/pre.js
             ${CMAKE_SOURCE_DIR}/src/app/web/js/library.js)
# The page, its script, manifest, icons and service worker beside the game; gzip twins.
file(GLOB TRUCK_SITE_SOURCES CONFIGURE_DEPENDS src/app/web/site/*)
find_program(NODE_JS NAMES node nodejs REQUIRED)
add_custom_command(TARGET truckgame_page POST_BUILD
                   COMMAND ${NODE_JS} ${CMAKE_SOURCE_DIR}/src/app/web/site/make-site.js
                           ${CMAKE_SOURCE_DIR}/src/app/web/site ${TRUCK_SITE}
                   VERBATIM)
add_custom_target(site ALL DEPENDS truckgame_page SOURCES ${TRUCK_SITE_SOURCES})
