# Included at the end of the top-level project() call (CMAKE_PROJECT_Ulvar_INCLUDE,
# set by scripts/fuzz.sh): once the whole tree is configured, adds the fuzz targets
# unless the tests folder has added them already.
include("${CMAKE_CURRENT_LIST_DIR}/Fuzz.cmake")
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL ulvar_fuzz_targets)
