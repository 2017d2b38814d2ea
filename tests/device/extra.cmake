# The phone's host on a real ES 2 context (Mesa's EGL without a display), with the game and its pack.
target_link_libraries(test_device PRIVATE plumwick_game egl_pbuffer)
target_sources(test_device PRIVATE ${CMAKE_SOURCE_DIR}/hosts/lsan_suppressions.cpp)
add_dependencies(test_device asset_pack)
