# FreeType, HarfBuzz and pugixml as static, position-independent libraries for the phone library
# (libplumwick.so), compiled from their Debian source packages, which scripts/debian-sources.sh
# fetches once into PLUMWICK_PHONE_SOURCES. The engine is compiled against the system's headers
# of the same versions; a program or library with the target property PLUMWICK_STATIC_THIRD_PARTY
# links these instead of the system's shared libraries (see engine/CMakeLists.txt).
set(PLUMWICK_PHONE_SOURCES ${CMAKE_BINARY_DIR}/third_party/src CACHE PATH
    "folder with the unpacked freetype/, harfbuzz/ and pugixml/ Debian sources")
set(_src ${PLUMWICK_PHONE_SOURCES})
if(NOT EXISTS ${_src}/freetype/.unpacked OR NOT EXISTS ${_src}/harfbuzz/.unpacked OR NOT EXISTS ${_src}/pugixml/.unpacked)
  execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/debian-sources.sh ${_src} freetype harfbuzz pugixml
                  RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "phone library: scripts/debian-sources.sh could not fetch freetype, harfbuzz and pugixml")
  endif()
endif()

# FreeType: the TrueType driver with its sfnt tables and glyph names, the antialiasing rasteriser and
# the auto-hinter (for fonts without hinting instructions), each otherwise as the source configures it.
# No compressed fonts (gzip, bzip2, brotli), no PNG bitmaps and no HarfBuzz inside the auto-hinter.
set(_ft ${_src}/freetype)
set(_ft_config ${CMAKE_BINARY_DIR}/third_party/freetype-config)
file(WRITE ${_ft_config}/freetype/config/ftmodule.h.new
  "FT_USE_MODULE( FT_Module_Class, autofit_module_class )\n"
  "FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )\n"
  "FT_USE_MODULE( FT_Module_Class, psnames_module_class )\n"
  "FT_USE_MODULE( FT_Module_Class, sfnt_module_class )\n"
  "FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )\n")
file(WRITE ${_ft_config}/freetype/config/ftoption.h.new
  "#ifndef PHONE_FTOPTION_H\n#define PHONE_FTOPTION_H\n"
  "#include \"${_ft}/include/freetype/config/ftoption.h\"\n"
  "#undef FT_CONFIG_OPTION_USE_ZLIB\n#undef FT_CONFIG_OPTION_USE_BZIP2\n#undef FT_CONFIG_OPTION_USE_PNG\n"
  "#undef FT_CONFIG_OPTION_USE_BROTLI\n#undef FT_CONFIG_OPTION_USE_HARFBUZZ\n#endif\n")
foreach(h ftmodule ftoption)  # rewritten only when changed, so a configure does not rebuild FreeType
  file(COPY_FILE ${_ft_config}/freetype/config/${h}.h.new ${_ft_config}/freetype/config/${h}.h ONLY_IF_DIFFERENT)
endforeach()
add_library(phone_freetype STATIC
  ${_ft}/src/base/ftsystem.c ${_ft}/src/base/ftinit.c ${_ft}/src/base/ftdebug.c ${_ft}/src/base/ftbase.c
  ${_ft}/src/base/ftbitmap.c ${_ft}/src/base/ftglyph.c ${_ft}/src/base/ftsynth.c ${_ft}/src/base/ftmm.c
  ${_ft}/src/base/ftbbox.c
  ${_ft}/src/truetype/truetype.c ${_ft}/src/sfnt/sfnt.c ${_ft}/src/psnames/psnames.c
  ${_ft}/src/smooth/smooth.c ${_ft}/src/autofit/autofit.c)
target_include_directories(phone_freetype SYSTEM PUBLIC ${_ft_config} ${_ft}/include)
target_compile_definitions(phone_freetype PRIVATE FT2_BUILD_LIBRARY)

# HarfBuzz: its one-file build, with the FreeType font functions.
set(_hb ${_src}/harfbuzz)
add_library(phone_harfbuzz STATIC ${_hb}/src/harfbuzz.cc)
target_include_directories(phone_harfbuzz SYSTEM PUBLIC ${_hb}/src)
target_compile_definitions(phone_harfbuzz PRIVATE HAVE_FREETYPE=1 HAVE_FT_GET_VAR_BLEND_COORDINATES=1
                           HAVE_FT_SET_VAR_BLEND_COORDINATES=1 HAVE_FT_DONE_MM_VAR=1 HAVE_FT_GET_TRANSFORM=1)
target_link_libraries(phone_harfbuzz PUBLIC phone_freetype)

set(_pugi ${_src}/pugixml)
add_library(phone_pugixml STATIC ${_pugi}/src/pugixml.cpp)
target_include_directories(phone_pugixml SYSTEM PUBLIC ${_pugi}/src)

foreach(t phone_freetype phone_harfbuzz phone_pugixml)
  set_target_properties(${t} PROPERTIES POSITION_INDEPENDENT_CODE ON ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/third_party)
  target_compile_options(${t} PRIVATE -w)
endforeach()
