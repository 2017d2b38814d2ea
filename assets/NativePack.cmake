# The asset pack a native build generated (-DPLUMWICK_NATIVE_ASSETS=build/assets), copied into this
# build's assets/ folder. A cross build takes it so: the generator is a tool of the build machine.
if(NOT EXISTS ${PLUMWICK_NATIVE_ASSETS}/CMakeFiles/asset_pack.stamp)
  message(FATAL_ERROR "PLUMWICK_NATIVE_ASSETS '${PLUMWICK_NATIVE_ASSETS}' holds no generated pack; build "
                      "the native asset_pack target first (cmake --build build --target asset_pack)")
endif()
set(PLUMWICK_ASSET_DIR ${CMAKE_BINARY_DIR}/assets CACHE INTERNAL "the asset pack")
set(PLUMWICK_ASSET_INVENTORY ${CMAKE_CURRENT_SOURCE_DIR}/inventory CACHE INTERNAL "the asset inventory")
set(PLUMWICK_ASSET_ART ${CMAKE_CURRENT_SOURCE_DIR}/art CACHE INTERNAL "real art that replaces generated files")
set(asset_stamp ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/asset_pack.stamp)
add_custom_command(
  OUTPUT ${asset_stamp}
  COMMAND ${CMAKE_COMMAND} -DFROM=${PLUMWICK_NATIVE_ASSETS} -DTO=${PLUMWICK_ASSET_DIR}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/CopyPack.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${asset_stamp}
  DEPENDS ${PLUMWICK_NATIVE_ASSETS}/CMakeFiles/asset_pack.stamp ${CMAKE_CURRENT_SOURCE_DIR}/CopyPack.cmake
  COMMENT "Copying the asset pack from ${PLUMWICK_NATIVE_ASSETS}"
  VERBATIM)
add_custom_target(asset_pack ALL DEPENDS ${asset_stamp})
