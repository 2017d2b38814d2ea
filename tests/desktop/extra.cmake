# The desktop host's tests link the host library. Windowed cases start their own Xvfb (see
# VirtualDisplay.cpp), so the test runs the same from ctest, ./test or by hand.
target_link_libraries(test_desktop PRIVATE plumwick_desktop)
# Leaks the GL and X drivers keep until exit are not ours (see that file).
target_sources(test_desktop PRIVATE ${CMAKE_SOURCE_DIR}/hosts/lsan_suppressions.cpp)
# The room of phase 2 is checked in the real window too.
target_link_libraries(test_desktop PRIVATE plumwick_game plumwick_launch)
add_dependencies(test_desktop asset_pack)
