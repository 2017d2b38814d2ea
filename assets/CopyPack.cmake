# cmake -DFROM=native/assets -DTO=assets -P CopyPack.cmake: the pack's files without the native
# build's own (CMakeFiles/, cmake_install.cmake), which would clash with this build's.
file(GLOB entries LIST_DIRECTORIES true ${FROM}/*)
list(FILTER entries EXCLUDE REGEX "/(CMakeFiles|cmake_install\\.cmake)$")
file(COPY ${entries} DESTINATION ${TO})
