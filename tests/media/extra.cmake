# The label tests draw in the built pack's fonts.
add_dependencies(test_media asset_pack)
