#!/usr/bin/env bash
# ./test --arch arm64|armhf: the native tests and the headless game cross-built with clang against a
# Debian sysroot of the target, run under qemu-user; the phone's library built for the target too.
#   scripts/cross.sh ARCH             sysroot (once), native asset pack, cross build, its tests
#   scripts/cross.sh ARCH --sysroot   only makes the sysroot
# The sysroot lives in ${XDG_CACHE_HOME:-~/.cache}/plumwick/sysroot-ARCH (PLUMWICK_SYSROOT overrides).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

# Debian's names of the processors; cmake/cross-toolchain.cmake holds what each means to clang and qemu.
arch=${1:-}
case "$arch" in
  arm64|armhf) ;;
  *) echo "usage: ./test --arch arm64|armhf" >&2; exit 2 ;;
esac
jobs=${PLUMWICK_JOBS:-$(nproc)}
sysroot=${PLUMWICK_SYSROOT:-${XDG_CACHE_HOME:-$HOME/.cache}/plumwick/sysroot-$arch}

# The sysroot is made again only when its package list changes.
make_sysroot() {
  local wanted stamp="$sysroot/.plumwick-packages"
  wanted=$(printf '%s\n' "$arch" "${PLUMWICK_SYSROOT_PACKAGES[@]}")
  # qemu looks a path up in the sysroot first: the sysroot's own empty /tmp would hide this
  # machine's from a test that lists its temporary folder (it would see nothing it wrote there).
  rm -rf "$sysroot/tmp"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; then
    return 0
  fi
  echo "Making the $arch sysroot in $sysroot"
  local tmp="$sysroot.new"
  rm -rf "$tmp"
  mkdir -p "$(dirname "$sysroot")"
  local includes
  includes=$(IFS=,; echo "${PLUMWICK_SYSROOT_PACKAGES[*]}")
  # extract: the packages are unpacked, none of their scripts run (nothing of the target executes).
  if ! mmdebstrap --quiet --variant=extract --architectures="$arch" --include="$includes" bookworm "$tmp" \
      "deb http://deb.debian.org/debian bookworm main" \
      "deb http://deb.debian.org/debian bookworm-updates main" \
      "deb http://deb.debian.org/debian-security bookworm-security main"; then
    rm -rf "$tmp"
    echo "could not make the $arch sysroot: mmdebstrap failed (see above); nothing was built" >&2
    exit 1
  fi
  # Links such as libz.so -> /lib/.../libz.so.1 would point into this machine's own /lib.
  local link target
  while IFS= read -r -d '' link; do
    target=$(readlink "$link")
    ln -sfn "$(realpath -s -m --relative-to="$(dirname "$link")" "$tmp$target")" "$link"
  done < <(find "$tmp" -type l -lname '/*' -print0)
  # Without a cache of its own the target's loader would read this machine's.
  mkdir -p "$tmp/etc" && : > "$tmp/etc/ld.so.cache"
  rm -rf "$tmp/tmp"
  rm -rf "$sysroot"
  mv "$tmp" "$sysroot"
  printf '%s\n' "$wanted" > "$stamp"
}

# The asset pack is generated natively (the generator is a tool of this machine) in build/.
native_pack() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build -j "$jobs" --target asset_pack
}

# Both builds for the target take the native pack, and the phone library's FreeType, HarfBuzz and
# pugixml sources from build/ (fetched there once for every build).
cross_configure() {  # $1 = build dir, rest = extra cmake args
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/cross-toolchain.cmake" -DPLUMWICK_CROSS_ARCH="$arch" \
    -DPLUMWICK_SYSROOT="$sysroot" -DPLUMWICK_NATIVE_ASSETS="$PWD/build/assets" \
    -DPLUMWICK_PHONE_SOURCES="$PWD/build/third_party/src" "$@" >/dev/null
}

main() {
  ensure_packages test cross
  make_sysroot
  [ "${1:-}" = "--sysroot" ] && return 0
  native_pack
  local dir=build-$arch phone=build-$arch-phone
  cross_configure "$dir" -DPLUMWICK_BUILD_TESTS=ON -DPLUMWICK_BUILD_BENCH=ON -DPLUMWICK_BUILD_JVM=ON
  cmake --build "$dir" -j "$jobs"
  # The phone-library mode: the shipping libplumwick.so, what it needs of the system and exports.
  cross_configure "$phone" -DPLUMWICK_PHONE_LIBRARY=ON
  cmake --build "$phone" -j "$jobs"
  cmake -DLIBRARY="$phone/libplumwick.so" -DSHIPPING=ON -P hosts/jvm/LibraryShape.cmake
  # Everything headless runs under qemu; what needs a GL context (label "gl") is left out.
  (cd "$dir" && ctest --output-on-failure -j "$jobs" -LE gl)
}

main "${2:-}"; exit
