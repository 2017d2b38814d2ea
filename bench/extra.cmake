# The off-screen frame benchmark draws through the desktop host's renderer.
if(TARGET plumwick_desktop)
  target_link_libraries(vellum-bench PRIVATE plumwick_desktop)
  target_include_directories(vellum-bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
endif()
