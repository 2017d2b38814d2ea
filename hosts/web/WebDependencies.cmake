# What the browser build links instead of the Debian libraries of the native build, under the
# same target names: pugixml and zlib compiled from their Debian source packages
# (scripts/debian-sources.sh unpacks them into PLUMWICK_WEB_SOURCES), nlohmann-json and stb_image
# as the headers the Debian packages installed. SDL2 and its companions are not used here.
set(PLUMWICK_WEB_SOURCES "" CACHE PATH "folder with the unpacked pugixml/ and zlib/ sources")
if(NOT EXISTS ${PLUMWICK_WEB_SOURCES}/pugixml/src/pugixml.cpp OR NOT EXISTS ${PLUMWICK_WEB_SOURCES}/zlib/inflate.c)
  message(FATAL_ERROR "web build: run scripts/debian-sources.sh DIR pugixml zlib and pass -DPLUMWICK_WEB_SOURCES=DIR")
endif()

add_library(web_pugixml STATIC ${PLUMWICK_WEB_SOURCES}/pugixml/src/pugixml.cpp)
target_include_directories(web_pugixml SYSTEM PUBLIC ${PLUMWICK_WEB_SOURCES}/pugixml/src)
add_library(PkgConfig::PUGIXML ALIAS web_pugixml)

# Only inflating is needed (particle textures embedded gzip-compressed).
set(_z ${PLUMWICK_WEB_SOURCES}/zlib)
add_library(web_zlib STATIC ${_z}/adler32.c ${_z}/crc32.c ${_z}/inflate.c ${_z}/inffast.c ${_z}/inftrees.c
            ${_z}/zutil.c)
target_include_directories(web_zlib SYSTEM PUBLIC ${_z})
target_compile_options(web_zlib PRIVATE -w)
add_library(ZLIB::ZLIB ALIAS web_zlib)

# The headers of Debian's nlohmann-json3-dev, through a folder of their own (all of /usr/include
# would put the system's C library headers before emscripten's).
find_path(PLUMWICK_JSON_HEADER nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(_json_dir ${CMAKE_BINARY_DIR}/third_party/include)
file(MAKE_DIRECTORY ${_json_dir})
file(CREATE_LINK ${PLUMWICK_JSON_HEADER}/nlohmann ${_json_dir}/nlohmann SYMBOLIC)
add_library(web_json INTERFACE)
target_include_directories(web_json SYSTEM INTERFACE ${_json_dir})
add_library(nlohmann_json::nlohmann_json ALIAS web_json)

find_path(STB_INCLUDE_DIR stb_image.h PATHS /usr/include/stb NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# One thread in the browser (no shared memory without cross-origin isolation): the decode worker
# does its work on the main thread there.
add_library(Threads::Threads INTERFACE IMPORTED)

# The engine reports bad skeleton data by throwing: real exceptions (the browser's own), not
# emscripten's default of ignoring them.
add_compile_options(-fwasm-exceptions)
# The engine's classes overload init() by design (clang warns of it; gcc does not).
add_compile_options(-Wno-overloaded-virtual)
add_link_options(-fwasm-exceptions)
