# Writes OUT, a C++ file holding every load list of the folder LISTS (LISTS/NAME.txt is the list
# NAME; its lines as written, '#' comments and blank lines skipped), for sceneLoadLists().
file(GLOB files ${LISTS}/*.txt)
list(SORT files)
set(body "")
foreach(f ${files})
  get_filename_component(name ${f} NAME_WLE)
  string(APPEND body "        {R\"plumwick(${name})plumwick\",\n         {\n")
  file(STRINGS ${f} lines ENCODING UTF-8)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "\r$" "" line "${line}")
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    string(APPEND body "             R\"plumwick(${line})plumwick\",\n")
  endforeach()
  string(APPEND body "         }},\n")
endforeach()
file(WRITE ${OUT}.tmp "// Made by the build from assets/inventory/scenes/*.txt.\n#include \"toolkit/SceneLoads.h\"\n\n"
  "const SceneLoadLists& sceneLoadLists() {\n    static const SceneLoadLists lists = {\n"
  "${body}    };\n    return lists;\n}\n")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
