target_link_libraries(test_game PRIVATE plumwick_game plumwick_launch)
add_dependencies(test_game asset_pack)
# The captions test tells voice lines from noises and music as the pack's generator does.
target_sources(test_game PRIVATE ${CMAKE_SOURCE_DIR}/assets/generator/SoundRecipes.cpp)
target_include_directories(test_game PRIVATE ${CMAKE_SOURCE_DIR}/assets/generator)
target_compile_definitions(test_game PRIVATE ASSET_PACK_DIR="${PLUMWICK_ASSET_DIR}"
                                             ASSET_INVENTORY_DIR="${PLUMWICK_ASSET_INVENTORY}"
                                             GAME_EMULATOR="${PLUMWICK_EMULATOR}")
