# One static library per source folder: every .cpp in the folder belongs to it,
# so adding a file needs no CMake edit.
function(ulvar_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  file(GLOB _hdrs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  add_library(${name} STATIC ${_srcs} ${_hdrs})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_compile_definitions(${name} PRIVATE
    ULVAR_SOURCE_DATA_DIR="${ULVAR_SOURCE_DATA_DIR}"
    ULVAR_APP_DIR="${ULVAR_APP_DIR}"
    ULVAR_VERSION="${PROJECT_VERSION}")
endfunction()

# One test executable per library: every .cpp in tests/<folder>.
function(ulvar_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${name} ${_srcs})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} ulvar_testsupport GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ULVAR_TESTDATA_DIR=${ULVAR_TESTDATA_DIR}")
endfunction()

# A benchmark executable from every .cpp in bench/<folder>.
function(ulvar_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${name} ${_srcs})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE ULVAR_TESTDATA_DIR="${ULVAR_TESTDATA_DIR}")
endfunction()
