# The libFuzzer targets (clang only). The libraries under test get the fuzzer and
# sanitizer instrumentation; nothing else in the build changes.
set(ULVAR_FUZZ_DIR "${CMAKE_CURRENT_LIST_DIR}")
set(ULVAR_FUZZ_SANITIZERS -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)

# One libFuzzer executable from a source beside this file, linked to `lib`.
function(ulvar_fuzz_executable name source lib)
  set(sanitizers ${ULVAR_FUZZ_SANITIZERS})
  add_executable(${name} "${ULVAR_FUZZ_DIR}/${source}")
  target_link_libraries(${name} PRIVATE ${lib})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer ${sanitizers} -g)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer ${sanitizers})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                                           "${CMAKE_BINARY_DIR}/tests/fuzz")
endfunction()

function(ulvar_fuzz_targets)
  if(TARGET nmea_fuzz)
    return()
  endif()
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ULVAR_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
  endif()

  set(sanitizers ${ULVAR_FUZZ_SANITIZERS})
  foreach(lib ulvar_base ulvar_core ulvar_ais ulvar_nmea ulvar_cloud ulvar_polar)
    target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link ${sanitizers}
                                          -fno-omit-frame-pointer -g)
    # Whatever links an instrumented library needs the sanitizer runtimes too.
    target_link_options(${lib} INTERFACE ${sanitizers})
  endforeach()

  ulvar_fuzz_executable(nmea_fuzz NmeaFuzz.cpp ulvar_nmea)
  target_link_libraries(nmea_fuzz PRIVATE ulvar_ais)
  ulvar_fuzz_executable(websocket_fuzz WebSocketFuzz.cpp ulvar_cloud)
  ulvar_fuzz_executable(store_fuzz StoreFuzz.cpp ulvar_core)
  ulvar_fuzz_executable(polar_fuzz PolarFuzz.cpp ulvar_polar)
endfunction()
