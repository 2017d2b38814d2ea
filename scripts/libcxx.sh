#!/usr/bin/env bash
# ./test --libcxx: the native build and its tests with clang and libc++, in build-libcxx/.
# The C++ libraries the tree links are compiled here against libc++ (Debian's are built against
# libstdc++): GoogleTest from /usr/src/googletest, Google Benchmark and pugixml from their Debian
# source packages (scripts/debian-sources.sh). The C libraries (SDL2, FreeType, HarfBuzz's C API,
# zlib) come from the system. The peer benchmark's library is a libstdc++ one: left out here.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
dir=build-libcxx
deps=$dir/libcxx-deps
prefix=$(pwd)/$deps/prefix
export CC=clang CXX=clang++
flags=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-stdlib=libc++ -DCMAKE_POSITION_INDEPENDENT_CODE=ON
       -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib)

# One library: configured, built and installed into the prefix once.
build_library() {  # $1 = name, $2 = source folder, rest = its cmake options
  local name=$1 src=$2; shift 2
  [ -f "$deps/$name.installed" ] && return 0
  echo "libcxx: building $name against libc++"
  cmake -S "$src" -B "$deps/build/$name" "${flags[@]}" "$@" >/dev/null
  cmake --build "$deps/build/$name" -j "$(nproc)" >/dev/null
  cmake --install "$deps/build/$name" >/dev/null
  touch "$deps/$name.installed"
}

# The phone library's FreeType, HarfBuzz and pugixml sources are fetched into the same folder.
scripts/debian-sources.sh "$deps/src" benchmark pugixml freetype harfbuzz
build_library googletest /usr/src/googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
# Its version comes from git, which a source package lacks: given as Debian's build gives it.
version=$(sed -n '1s/.*(\([0-9.]*\).*/\1/p' "$deps/src/benchmark/debian/changelog")
build_library benchmark "$deps/src/benchmark" -DGIT_VERSION="$version" -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF \
  -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_ENABLE_LTO=OFF
build_library pugixml "$deps/src/pugixml" -DPUGIXML_BUILD_TESTS=OFF -DBUILD_SHARED_LIBS=OFF

export PKG_CONFIG_PATH=$prefix/lib/pkgconfig${PKG_CONFIG_PATH:+:$PKG_CONFIG_PATH}
configure_and_build "$dir" -DCMAKE_CXX_FLAGS=-stdlib=libc++ -DCMAKE_PREFIX_PATH="$prefix" \
  -DPLUMWICK_PHONE_SOURCES="$(pwd)/$deps/src" -DPLUMWICK_PEER_BENCH=OFF \
  -DPLUMWICK_BUILD_TESTS=ON -DPLUMWICK_BUILD_BENCH=ON -DPLUMWICK_BUILD_JVM=ON
(cd "$dir" && ctest --output-on-failure -j "$(nproc)")
