# test_assets checks the generated pack, so the pack is built first; the determinism test runs
# the generator again into a temporary folder.
add_dependencies(test_${area} asset_pack)
# The puppets are checked for the names the game lists (app/assetcheck/AssetNeeds.h); the words test
# draws through the generator's own parts.
target_link_libraries(test_${area} PRIVATE plumwick_assetcheck assetgen_parts)
target_compile_definitions(test_${area} PRIVATE
  ASSET_PACK_DIR="${PLUMWICK_ASSET_DIR}"
  ASSET_INVENTORY_DIR="${PLUMWICK_ASSET_INVENTORY}"
  ASSET_ART_DIR="${PLUMWICK_ASSET_ART}"
  ASSETGEN_PATH="$<TARGET_FILE:assetgen>")
