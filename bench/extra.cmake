# The off-screen frame benchmark draws through the desktop host's renderer.
if(TARGET plumwick_desktop)
  target_link_libraries(vellum-bench PRIVATE plumwick_desktop)
  target_include_directories(vellum-bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
endif()

# The game's scenes: building them from a warm cache, one steady frame, and their draw lists.
if(TARGET plumwick_game)
  target_link_libraries(vellum-bench PRIVATE plumwick_game)
  add_dependencies(vellum-bench asset_pack)
endif()

# The phone's host on a real ES 2 context: context re-creation and its frame against the desktop's.
if(TARGET plumwick_device_host AND TARGET egl_pbuffer)
  target_link_libraries(vellum-bench PRIVATE plumwick_device_host egl_pbuffer)
endif()
