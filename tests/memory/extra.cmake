# Memory over long runs: the whole game, drawn off-screen through the desktop host's renderer.
target_link_libraries(test_memory PRIVATE plumwick_game plumwick_launch plumwick_desktop)
target_sources(test_memory PRIVATE ${CMAKE_SOURCE_DIR}/hosts/lsan_suppressions.cpp)
add_dependencies(test_memory asset_pack)
