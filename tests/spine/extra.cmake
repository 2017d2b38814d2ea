# The reference poses of tests/spine/reference_test.cpp live next to the checkout, in
# shared/spine-reference (one or two folders up); -DPLUMWICK_SPINE_REFERENCE=DIR points elsewhere.
if(NOT PLUMWICK_SPINE_REFERENCE)
  foreach(candidate ${CMAKE_SOURCE_DIR}/../shared/spine-reference ${CMAKE_SOURCE_DIR}/../../shared/spine-reference)
    if(EXISTS ${candidate}/README.md)
      get_filename_component(PLUMWICK_SPINE_REFERENCE ${candidate} ABSOLUTE)
      break()
    endif()
  endforeach()
endif()
target_compile_definitions(test_spine PRIVATE SPINE_REFERENCE_DIR="${PLUMWICK_SPINE_REFERENCE}")
