# The phone-library build mode (PLUMWICK_PHONE_LIBRARY, on by itself with Android's toolchain): what
# the engine, the game and hosts/device need, found for the phone's system. Everything is looked up
# with find_library / find_path, so a toolchain's CMAKE_SYSROOT and find-root settings decide where;
# no pkg-config, SDL2, GoogleTest, Benchmark or javac. FreeType, HarfBuzz and pugixml are compiled
# from their Debian sources (PhoneDependencies.cmake).

find_package(Threads REQUIRED)

# A system library of the phone as an imported target, with its header's folder when it has one.
function(phone_system_library target library header)
  string(MAKE_C_IDENTIFIER ${library} id)
  find_library(PLUMWICK_PHONE_LIB_${id} NAMES ${library})
  if(NOT PLUMWICK_PHONE_LIB_${id})
    message(FATAL_ERROR "phone library: lib${library} not found in the target system's libraries"
                        " (CMAKE_SYSROOT=${CMAKE_SYSROOT})")
  endif()
  add_library(${target} UNKNOWN IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${PLUMWICK_PHONE_LIB_${id}})
  if(header)
    find_path(PLUMWICK_PHONE_INC_${id} ${header})
    if(NOT PLUMWICK_PHONE_INC_${id})
      message(FATAL_ERROR "phone library: ${header} not found in the target system's headers")
    endif()
    # A folder the compiler searches anyway (the sysroot's) is left off the command line by CMake.
    set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${PLUMWICK_PHONE_INC_${id}})
  endif()
endfunction()

phone_system_library(ZLIB::ZLIB z zlib.h)
phone_system_library(phone::EGL EGL EGL/egl.h)
phone_system_library(phone::GLESv2 GLESv2 GLES2/gl2.h)
if(ANDROID OR CMAKE_SYSTEM_NAME STREQUAL "Android")
  phone_system_library(phone::log log android/log.h)
endif()

# Header-only libraries: the target system's copy, else the build machine's (they are the same on
# every processor). nlohmann-json goes through a folder of its own: the build machine's whole
# include folder would put its C library's headers before the target's.
function(phone_header_folder var header)
  find_path(${var} ${header} PATH_SUFFIXES ${ARGN})
  if(NOT ${var})
    find_path(${var} ${header} PATH_SUFFIXES ${ARGN} NO_CMAKE_FIND_ROOT_PATH)
  endif()
  if(NOT ${var})
    message(FATAL_ERROR "phone library: ${header} not found (Debian package: see scripts/deps.sh)")
  endif()
endfunction()

phone_header_folder(PLUMWICK_PHONE_JSON_HEADER nlohmann/json.hpp)
set(_json_dir ${CMAKE_BINARY_DIR}/third_party/include)
file(MAKE_DIRECTORY ${_json_dir})
file(CREATE_LINK ${PLUMWICK_PHONE_JSON_HEADER}/nlohmann ${_json_dir}/nlohmann SYMBOLIC)
add_library(phone_json INTERFACE)
target_include_directories(phone_json SYSTEM INTERFACE ${_json_dir})
add_library(nlohmann_json::nlohmann_json ALIAS phone_json)

phone_header_folder(STB_INCLUDE_DIR stb_image.h stb)

# jni.h: the compiler's own (Android's sysroot has it); else the folder PLUMWICK_JNI_INCLUDE_DIR
# names; else a JDK's include folder (JAVA_HOME, the JDK of a javac or java on PATH, or the usual
# places of an installed JDK). The JNI headers are the same for every processor of one system.
set(PLUMWICK_JNI_INCLUDE_DIR "" CACHE PATH "folder with jni.h (and linux/jni_md.h) where the compiler has none")
include(CheckIncludeFileCXX)
check_include_file_cxx(jni.h PLUMWICK_COMPILER_HAS_JNI)
set(PLUMWICK_JNI_INCLUDES)
if(NOT PLUMWICK_COMPILER_HAS_JNI)
  if(NOT PLUMWICK_JNI_INCLUDE_DIR)
    set(_jdk_hints)
    foreach(tool javac java)
      find_program(PLUMWICK_JDK_${tool} ${tool} NO_CMAKE_FIND_ROOT_PATH)
      if(PLUMWICK_JDK_${tool})
        get_filename_component(_bin ${PLUMWICK_JDK_${tool}} REALPATH)
        get_filename_component(_bin ${_bin} DIRECTORY)
        get_filename_component(_home ${_bin} DIRECTORY)
        list(APPEND _jdk_hints ${_home})
      endif()
    endforeach()
    find_path(PLUMWICK_JNI_FOUND_DIR jni.h HINTS ENV JAVA_HOME ${_jdk_hints} PATH_SUFFIXES include NO_CMAKE_FIND_ROOT_PATH)
    if(NOT PLUMWICK_JNI_FOUND_DIR)
      find_package(JNI QUIET)
      set(PLUMWICK_JNI_FOUND_DIR ${JAVA_INCLUDE_PATH})
    endif()
    set(PLUMWICK_JNI_INCLUDE_DIR ${PLUMWICK_JNI_FOUND_DIR})
  endif()
  if(NOT EXISTS ${PLUMWICK_JNI_INCLUDE_DIR}/jni.h)
    message(FATAL_ERROR "phone library: no jni.h; install a JDK, set JAVA_HOME, or pass -DPLUMWICK_JNI_INCLUDE_DIR=DIR")
  endif()
  set(PLUMWICK_JNI_INCLUDES ${PLUMWICK_JNI_INCLUDE_DIR} ${PLUMWICK_JNI_INCLUDE_DIR}/linux)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/PhoneDependencies.cmake)
# The engine is compiled against the headers of the libraries it links (engine/CMakeLists.txt).
set(FREETYPE_INCLUDE_DIRS $<TARGET_PROPERTY:phone_freetype,INTERFACE_INCLUDE_DIRECTORIES>)
set(HARFBUZZ_INCLUDE_DIRS $<TARGET_PROPERTY:phone_harfbuzz,INTERFACE_INCLUDE_DIRECTORIES>)
set(PUGIXML_INCLUDE_DIRS $<TARGET_PROPERTY:phone_pugixml,INTERFACE_INCLUDE_DIRECTORIES>)
