# The peer library's version of the stress scene, in the same benchmark program, when its
# development package (libsfml-dev) is installed; beside it, the GL driver's own share of such a frame.
# Off in a build whose C++ library is not the one the peer library was built against (libc++).
option(PLUMWICK_PEER_BENCH "The peer library's benchmarks, where libsfml-dev is installed" ON)
if(PLUMWICK_PEER_BENCH)
  pkg_check_modules(SFML_GRAPHICS QUIET IMPORTED_TARGET sfml-graphics)
endif()
find_package(OpenGL QUIET)
find_package(X11 QUIET)
if(SFML_GRAPHICS_FOUND AND TARGET OpenGL::GL AND X11_FOUND)
  target_sources(vellum-bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PeerStress.cpp ${CMAKE_CURRENT_LIST_DIR}/PeerDisplay.cpp
                                       ${CMAKE_CURRENT_LIST_DIR}/peer_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/driver_bench.cpp)
  target_include_directories(vellum-bench PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(vellum-bench PRIVATE PkgConfig::SFML_GRAPHICS OpenGL::GL ${X11_LIBRARIES})
else()
  message(STATUS "libsfml-dev not found or PLUMWICK_PEER_BENCH off: the BM_PeerFrame benchmarks are left out")
endif()
