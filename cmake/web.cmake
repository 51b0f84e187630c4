# The designer for the browser: the host layer with the browser presenter and the windowed device,
# under the base library and the program as every build makes them, linked into kremika.js and
# kremika.wasm with the page beside them.
# The program waits inside its own loops, so its stack is set aside while the page's event loop runs
# (Asyncify); the working folder lives in the browser's storage (IDBFS), seeded with the examples.
# The page's folder (KREMIKA_PAGE_DIR) is static: any web server can host it.
set(KREMIKA_PAGE_DIR ${CMAKE_BINARY_DIR}/page CACHE PATH "where the page is built")
# the host layer without its PNG shots and without the window presenter's SDL files
file(GLOB KREMIKA_PLATFORM_SOURCES CONFIGURE_DEPENDS platform/*.cpp)
list(FILTER KREMIKA_PLATFORM_SOURCES EXCLUDE REGEX "/(sdl_[^/]*|png_image)\\.cpp$")
list(APPEND KREMIKA_PLATFORM_SOURCES ${CMAKE_SOURCE_DIR}/platform/sdl_live.cpp)
add_library(kremika_platform STATIC ${KREMIKA_PLATFORM_SOURCES})
target_link_libraries(kremika_platform PUBLIC kremika_base)

add_subdirectory(device)

add_executable(kremika app/web_main.cpp)
target_link_libraries(kremika PRIVATE kremika_program kremika_device kremika_platform)
set_target_properties(kremika PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${KREMIKA_PAGE_DIR})
set(KREMIKA_PAGE_SCRIPT ${CMAKE_SOURCE_DIR}/platform/web_presenter.js)
set_property(TARGET kremika APPEND PROPERTY LINK_DEPENDS ${KREMIKA_PAGE_SCRIPT})
target_link_options(kremika PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH -sINITIAL_MEMORY=33554432 -sTOTAL_STACK=1048576
  -sEXIT_RUNTIME -sFORCE_FILESYSTEM -lidbfs.js
  -sENVIRONMENT=web
  "SHELL:--pre-js ${KREMIKA_PAGE_SCRIPT}")
# the examples the working folder starts with
file(GLOB KREMIKA_EXAMPLE_FILES CONFIGURE_DEPENDS examples/*.ZEL)
foreach(example ${KREMIKA_EXAMPLE_FILES})
  get_filename_component(name ${example} NAME)
  target_link_options(kremika PRIVATE "SHELL:--embed-file ${example}@/examples/${name}")
  set_property(TARGET kremika APPEND PROPERTY LINK_DEPENDS ${example})
endforeach()
configure_file(app/web/index.html ${KREMIKA_PAGE_DIR}/index.html COPYONLY)
