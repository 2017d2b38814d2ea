# Copies a native build's asset pack for the phone app, leaving out the build's own files
# (CMakeFiles/, *.cmake); a file already there and the same is left untouched.
# cmake -DFROM=build/assets -DTO=DIR -P CopyAssets.cmake
file(GLOB_RECURSE files RELATIVE ${FROM} ${FROM}/*)
list(FILTER files EXCLUDE REGEX "(^|/)CMakeFiles/|\\.cmake$")
if(NOT files)
  message(FATAL_ERROR "${FROM} holds no asset")
endif()
foreach(f ${files})
  get_filename_component(dir ${TO}/${f} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(COPY_FILE ${FROM}/${f} ${TO}/${f} ONLY_IF_DIFFERENT)
endforeach()
list(LENGTH files n)
message(STATUS "${n} asset files in ${TO}")
