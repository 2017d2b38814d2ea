# Sourced by ./play and ./test: installs the Debian packages a command needs, and the build step
# they share. One list per command; each command's packages add to the one before:
#   ensure_packages play        building and playing natively (./play)
#   ensure_packages play web    and the browser build (./play --web)
#   ensure_packages test        everything ./test builds and runs
#   ensure_packages test libcxx  and the clang + libc++ build (./test --libcxx)
#   ensure_packages cross       the tools of ./test --arch (the target's own packages are in
#                               PLUMWICK_SYSROOT_PACKAGES, unpacked into a sysroot by scripts/cross.sh)
# Any further arguments are packages of their own (./test --fuzz adds clang). To see the list
# without installing anything: PLUMWICK_PRINT_PACKAGES=1 ensure_packages play web
PLUMWICK_PLAY_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-mixer-dev libfreetype-dev libharfbuzz-dev
  libgles-dev libegl-mesa0 libgl1-mesa-dri
  fonts-dejavu-core fonts-comfortaa fonts-noto-ui-core
  libstb-dev nlohmann-json3-dev libpugixml-dev zlib1g-dev
  libcairo2-dev espeak-ng sox libsox-fmt-mp3 lame
)
# The browser build: emscripten, and the Debian source packages it compiles (apt-get source).
PLUMWICK_WEB_PACKAGES=(emscripten dpkg-dev)
# The tests and benchmarks: GoogleTest and Google Benchmark, a real ES 2 context without a display,
# the phone's library (a JDK; its FreeType, HarfBuzz and pugixml from their Debian sources), the
# peer benchmark's library, a virtual display for the window tests, Chromium and npm for the
# browser tests.
PLUMWICK_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  libegl-dev
  libsfml-dev
  xvfb xauth
  chromium
)
# The clang + libc++ build (./test --libcxx): the compiler, the library and its ABI layer, and the
# sources of GoogleTest (built there against libc++; Benchmark and pugixml come by apt-get source).
PLUMWICK_LIBCXX_PACKAGES=(clang libc++-dev libc++abi-dev googletest dpkg-dev)
# ./test --arch arm64|armhf: clang and lld cross-compile, qemu-user runs the target's programs,
# mmdebstrap unpacks the target's libraries into a sysroot without running any of their code.
PLUMWICK_CROSS_PACKAGES=(clang lld qemu-user mmdebstrap)
# The sysroot of ./test --arch: the target's builds of what the native build links and its tests
# load (C and C++ runtimes, the game's libraries, GoogleTest and Google Benchmark, EGL and GLES 2).
PLUMWICK_SYSROOT_PACKAGES=(
  libc6-dev libstdc++-12-dev libgcc-12-dev
  libsdl2-dev libsdl2-mixer-dev libfreetype-dev libharfbuzz-dev
  libstb-dev nlohmann-json3-dev libpugixml-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
)

ensure_packages() {
  local wanted=() p
  while [ $# -gt 0 ]; do
    case "$1" in
      play) wanted+=("${PLUMWICK_PLAY_PACKAGES[@]}") ;;
      web) wanted+=("${PLUMWICK_PLAY_PACKAGES[@]}" "${PLUMWICK_WEB_PACKAGES[@]}") ;;
      test) wanted+=("${PLUMWICK_PLAY_PACKAGES[@]}" "${PLUMWICK_WEB_PACKAGES[@]}" "${PLUMWICK_TEST_PACKAGES[@]}")
            # The JVM tests need a JDK (javac and jni.h), the browser tests npm; any installed one will do.
            command -v javac >/dev/null 2>&1 || wanted+=(default-jdk-headless)
            command -v npm >/dev/null 2>&1 || wanted+=(npm) ;;
      libcxx) wanted+=("${PLUMWICK_LIBCXX_PACKAGES[@]}") ;;
      cross) wanted+=("${PLUMWICK_CROSS_PACKAGES[@]}") ;;
      *) wanted+=("$1") ;;
    esac
    shift
  done
  # Each package once, in the order first named.
  local seen=" " unique=()
  for p in "${wanted[@]}"; do
    case "$seen" in *" $p "*) ;; *) seen+="$p "; unique+=("$p") ;; esac
  done
  if [ "${PLUMWICK_PRINT_PACKAGES:-0}" = 1 ]; then
    printf '%s\n' "${unique[@]}"
    return 0
  fi
  local missing=()
  for p in "${unique[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" ||
      { apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"; }
  else
    echo "Missing Debian packages. Install them with:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
}

configure_and_build() {  # $1 = build dir, rest = extra cmake args
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  cmake --build "$dir" -j "$(nproc)"
}
