# The designer for the browser: the host layer with the browser presenter and the windowed device,
# under the base library and the program as every build makes them, and the results pages with the
# calculator's part they need, linked into kremika.js and kremika.wasm with the page beside them.
# The program waits inside its own loops, so its stack is set aside while the page's event loop runs
# (Asyncify); the working folder lives in the browser's storage (IDBFS), seeded with the examples.
# The page's folder (KREMIKA_PAGE_DIR) is static: any web server can host it. The report module
# beside the designer is described below.
set(KREMIKA_PAGE_DIR ${CMAKE_BINARY_DIR}/page CACHE PATH "where the page is built")
# the host layer without its PNG shots and without the window presenter's SDL files
file(GLOB KREMIKA_PLATFORM_SOURCES CONFIGURE_DEPENDS platform/*.cpp)
list(FILTER KREMIKA_PLATFORM_SOURCES EXCLUDE REGEX "/(sdl_[^/]*|png_image)\\.cpp$")
list(APPEND KREMIKA_PLATFORM_SOURCES ${CMAKE_SOURCE_DIR}/platform/sdl_live.cpp)
add_library(kremika_platform STATIC ${KREMIKA_PLATFORM_SOURCES})
target_link_libraries(kremika_platform PUBLIC kremika_base)

add_subdirectory(device)

add_executable(kremika app/web_main.cpp)
target_link_libraries(kremika PRIVATE kremika_program kremika_pages kremika_device kremika_platform)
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

# The calculation report for the page's report button: what the report needs of the calculator's
# part, without its file writer (report_file.cpp, which holds the PDF and so cairo) and without the
# analyses beyond the elastic sums (finite elements), which a report runs only when asked; with
# Boost.Geometry and nlohmann-json from the host's headers. They come through a folder of this build that holds only them, so nothing
# else of the host's include folder reaches the browser's compiler.
find_path(KREMIKA_BOOST_HEADERS boost/geometry.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_path(KREMIKA_JSON_HEADERS nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_path(KREMIKA_CGAL_HEADERS CGAL/Delaunay_mesher_2.h PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_path(KREMIKA_EIGEN_HEADERS Eigen/Sparse PATHS /usr/include/eigen3 NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT KREMIKA_BOOST_HEADERS OR NOT KREMIKA_JSON_HEADERS OR NOT KREMIKA_CGAL_HEADERS OR NOT KREMIKA_EIGEN_HEADERS)
  message(FATAL_ERROR "the page's report and results need the Boost, nlohmann-json, CGAL and Eigen headers "
                      "(libboost-dev, nlohmann-json3-dev, libcgal-dev, libeigen3-dev)")
endif()
set(KREMIKA_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${KREMIKA_HOST_HEADERS})
file(CREATE_LINK ${KREMIKA_BOOST_HEADERS}/boost ${KREMIKA_HOST_HEADERS}/boost SYMBOLIC)
file(CREATE_LINK ${KREMIKA_JSON_HEADERS}/nlohmann ${KREMIKA_HOST_HEADERS}/nlohmann SYMBOLIC)
file(CREATE_LINK ${KREMIKA_CGAL_HEADERS}/CGAL ${KREMIKA_HOST_HEADERS}/CGAL SYMBOLIC)
file(CREATE_LINK ${KREMIKA_EIGEN_HEADERS}/Eigen ${KREMIKA_HOST_HEADERS}/Eigen SYMBOLIC)
add_library(kremika_calc STATIC calc/calc_report.cpp calc/exact_arcs.cpp calc/export.cpp calc/load_cases.cpp
  calc/overlap_proofs.cpp calc/overlaps.cpp calc/regions.cpp calc/report.cpp calc/results.cpp calc/units.cpp)
target_include_directories(kremika_calc SYSTEM PUBLIC ${KREMIKA_HOST_HEADERS})
target_link_libraries(kremika_calc PUBLIC kremika_program)
# The designer's results pages with the analyses they show, the finite elements among them: CGAL and
# Eigen are headers only. The browser has neither GMP nor a way to change the rounding direction, so
# CGAL's exact predicates fall back on Boost's numbers and its intervals widen by one step each way.
add_library(kremika_pages STATIC calc/capacity.cpp calc/capacity_report.cpp calc/classes.cpp calc/composite.cpp
  calc/materials.cpp calc/mesh.cpp calc/plastic.cpp calc/results_pages.cpp calc/warping.cpp)
target_link_libraries(kremika_pages PUBLIC kremika_calc)
target_compile_definitions(kremika_pages PRIVATE CGAL_NO_GMP=1 CGAL_ALWAYS_ROUND_TO_NEAREST=1)
add_library(kremika_export_host STATIC app/export_host.cpp)
target_link_libraries(kremika_export_host PUBLIC kremika_calc kremika_device kremika_platform)

# The report is a module of its own (kremika-report.js and .wasm), which the page starts afresh for
# each report with the section's bytes in its memory file system, so the designer's records are
# never touched; it writes the SVG as the calculator's --report does.
add_executable(kremika-report app/web_report_main.cpp)
target_link_libraries(kremika-report PRIVATE kremika_export_host kremika_calc kremika_device kremika_platform)
set_target_properties(kremika-report PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${KREMIKA_PAGE_DIR})
target_link_options(kremika-report PRIVATE
  -sMODULARIZE -sEXPORT_NAME=KremikaReport -sINVOKE_RUN=0 "-sEXPORTED_RUNTIME_METHODS=['FS','callMain']"
  -sALLOW_MEMORY_GROWTH -sINITIAL_MEMORY=33554432 -sTOTAL_STACK=1048576
  -sFORCE_FILESYSTEM -sENVIRONMENT=web)
add_dependencies(kremika kremika-report)
