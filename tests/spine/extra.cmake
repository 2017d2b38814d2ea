# The reference poses of tests/spine/reference_test.cpp ship with the repository, so a bare clone tests the same.
target_compile_definitions(test_spine PRIVATE SPINE_REFERENCE_DIR="${CMAKE_CURRENT_LIST_DIR}/reference")
