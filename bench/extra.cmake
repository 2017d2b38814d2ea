# The off-screen frame benchmark draws through the desktop host's renderer.
if(TARGET plumwick_desktop)
  target_link_libraries(vellum-bench PRIVATE plumwick_desktop)
  target_include_directories(vellum-bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
endif()

# The game's scenes: building them from a warm cache, one steady frame, and their draw lists.
if(TARGET plumwick_game)
  target_link_libraries(vellum-bench PRIVATE plumwick_game plumwick_launch plumwick_assetcheck)
  add_dependencies(vellum-bench asset_pack)
endif()

# The phone's host on a real ES 2 context: context re-creation and its frame against the desktop's.
if(TARGET egl_pbuffer)
  target_link_libraries(vellum-bench PRIVATE egl_pbuffer)
endif()

# The bare driver's first frame, the floor under the game's own (see bench/README.md).
if(TARGET egl_pbuffer)
  pkg_check_modules(FLOOR_GLESV2 REQUIRED IMPORTED_TARGET glesv2)
  add_executable(driver-first-frame ${CMAKE_CURRENT_SOURCE_DIR}/floor/DriverFirstFrame.cpp)
  target_link_libraries(driver-first-frame PRIVATE egl_pbuffer PkgConfig::FLOOR_GLESV2)
endif()
