#!/usr/bin/env bash
# The phone-library build mode on this machine, in build-phone/ (sourced by ./test after
# scripts/deps.sh and the native build): only libplumwick.so as it ships, its FreeType, HarfBuzz
# and pugixml sources and its asset pack taken from the native build in build/, then what it needs
# and exports checked.
build_phone() {
  local dir=build-phone
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLUMWICK_PHONE_LIBRARY=ON \
    -DPLUMWICK_PHONE_SOURCES="$PWD/build/third_party/src" -DPLUMWICK_NATIVE_ASSETS="$PWD/build/assets" >/dev/null
  cmake --build "$dir" -j "$(nproc)"
  cmake -DLIBRARY="$dir/libplumwick.so" -DSHIPPING=ON -P hosts/jvm/LibraryShape.cmake
}
