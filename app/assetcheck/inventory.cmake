# Writes OUT, a C++ file holding every name of the inventory files in INVENTORY (sorted by file
# name; '#' comments and blank lines skipped), for assetInventory().
file(GLOB files ${INVENTORY}/*.txt)
list(SORT files)
set(body "")
foreach(f ${files})
  file(STRINGS ${f} lines ENCODING UTF-8)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "\r$" "" line "${line}")
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    string(APPEND body "        R\"plumwick(${line})plumwick\",\n")
  endforeach()
endforeach()
file(WRITE ${OUT}.tmp "// Made by the build from assets/inventory/*.txt.\n#include \"app/AssetInventory.h\"\n\n"
  "const std::vector<std::string>& assetInventory() {\n    static const std::vector<std::string> names = {\n"
  "${body}    };\n    return names;\n}\n")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
