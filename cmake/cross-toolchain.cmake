# Cross-builds for a Linux processor with clang and lld against a Debian sysroot; the programs built
# run under qemu-user, so CTest starts every test program through CMAKE_CROSSCOMPILING_EMULATOR.
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/cross-toolchain.cmake -DPLUMWICK_CROSS_ARCH=arm64|armhf
#         -DPLUMWICK_SYSROOT=DIR ...
# scripts/cross.sh (./test --arch) makes the sysroot and passes both.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PLUMWICK_CROSS_ARCH PLUMWICK_SYSROOT)

# Debian architecture -> processor, multiarch triple, qemu program, code generation flags.
# armhf is Debian's ARMv7 with VFPv3-D16 and Thumb-2, which clang's plain arm triple does not assume.
set(_arch_arm64 aarch64 aarch64-linux-gnu qemu-aarch64 "")
set(_arch_armhf arm arm-linux-gnueabihf qemu-arm "-march=armv7-a -mfpu=vfpv3-d16 -mfloat-abi=hard -mthumb")
if(NOT DEFINED _arch_${PLUMWICK_CROSS_ARCH})
  message(FATAL_ERROR "PLUMWICK_CROSS_ARCH must be arm64 or armhf, not '${PLUMWICK_CROSS_ARCH}'")
endif()
if(NOT IS_DIRECTORY "${PLUMWICK_SYSROOT}/usr/include")
  message(FATAL_ERROR "PLUMWICK_SYSROOT '${PLUMWICK_SYSROOT}' is no sysroot (scripts/cross.sh makes one)")
endif()
list(GET _arch_${PLUMWICK_CROSS_ARCH} 0 CMAKE_SYSTEM_PROCESSOR)
list(GET _arch_${PLUMWICK_CROSS_ARCH} 1 _triple)
list(GET _arch_${PLUMWICK_CROSS_ARCH} 2 _qemu)
list(GET _arch_${PLUMWICK_CROSS_ARCH} 3 _codegen)

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSROOT ${PLUMWICK_SYSROOT})
set(CMAKE_LIBRARY_ARCHITECTURE ${_triple})
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${_triple})
set(CMAKE_CXX_COMPILER_TARGET ${_triple})
set(CMAKE_C_FLAGS_INIT "${_codegen}")
set(CMAKE_CXX_FLAGS_INIT "${_codegen}")
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-fuse-ld=lld")
endforeach()

# Libraries, headers and CMake packages come from the sysroot only; programs (javac, readelf, node)
# are this machine's.
set(CMAKE_FIND_ROOT_PATH ${PLUMWICK_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${PLUMWICK_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR} "${PLUMWICK_SYSROOT}/usr/lib/${_triple}/pkgconfig:${PLUMWICK_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# -L: the target's loader and libraries are looked up in the sysroot. qemu does not map the paths
# the loader stats to tell which library folders exist, so it is given them as they lie here.
set(CMAKE_CROSSCOMPILING_EMULATOR ${_qemu} -L ${PLUMWICK_SYSROOT}
    -E LD_LIBRARY_PATH=${PLUMWICK_SYSROOT}/lib/${_triple}:${PLUMWICK_SYSROOT}/usr/lib/${_triple})
