#!/usr/bin/env bash
# The browser build, in build-web/ (sourced by ./play --web and ./test after scripts/deps.sh):
# needs the native build's asset pack (build/assets), so configure_and_build build comes first.
# Emscripten's JavaScript tools need Debian's node modules, whichever node comes first on PATH.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
build_web() {
  local dir=build-web
  scripts/debian-sources.sh "$dir/third_party/src" pugixml zlib
  emcmake cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DPLUMWICK_WEB_SOURCES="$PWD/$dir/third_party/src" -DPLUMWICK_NATIVE_ASSETS="$PWD/build/assets" >/dev/null
  cmake --build "$dir" -j "$(nproc)"
}

# The browser tests: puppeteer-core from the lockfile into tests/web/node_modules, then every test
# of tests/web/run.mjs in Debian's headless Chromium.
web_tests() {
  if [ ! -d tests/web/node_modules/puppeteer-core ] || [ tests/web/package-lock.json -nt tests/web/node_modules ]; then
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
    touch tests/web/node_modules
  fi
  node tests/web/run.mjs build-web/site build/plumwick
}
