# Sourced by ./play and ./test: installs the Debian packages the build needs.
PLUMWICK_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev libfreetype-dev libharfbuzz-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  fonts-dejavu-core fonts-comfortaa fonts-noto-ui-core
  libstb-dev nlohmann-json3-dev libpugixml-dev zlib1g-dev
  libcairo2-dev espeak-ng sox libsox-fmt-mp3 lame
  libsfml-dev
  xvfb xauth
  emscripten chromium dpkg-dev
)

ensure_packages() {  # extra packages this run needs may follow
  local missing=()
  for p in "${PLUMWICK_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
  done
  # The JNI test needs a JDK (javac and jni.h); any installed one will do.
  if ! command -v javac >/dev/null 2>&1; then missing+=(default-jdk-headless); fi
  # The browser tests' puppeteer-core comes from npm; any node's own npm will do.
  if ! command -v npm >/dev/null 2>&1; then missing+=(npm); fi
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
