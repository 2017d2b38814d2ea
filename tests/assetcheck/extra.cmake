# The checker is the game's; the generated pack is what it is checked against.
target_link_libraries(test_${area} PRIVATE plumwick_assetcheck)
target_include_directories(test_${area} SYSTEM PRIVATE ${STB_INCLUDE_DIR})
add_dependencies(test_${area} asset_pack)
target_compile_definitions(test_${area} PRIVATE ASSET_PACK_DIR="${PLUMWICK_ASSET_DIR}")
