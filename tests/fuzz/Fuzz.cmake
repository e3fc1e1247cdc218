# The libFuzzer targets (clang only). The libraries under test get the fuzzer and
# sanitizer instrumentation; nothing else in the build changes.
set(ULVAR_FUZZ_DIR "${CMAKE_CURRENT_LIST_DIR}")

function(ulvar_fuzz_targets)
  if(TARGET nmea_fuzz)
    return()
  endif()
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ULVAR_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
  endif()

  set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all)
  foreach(lib ulvar_base ulvar_core ulvar_ais ulvar_nmea ulvar_hub ulvar_cloud)
    target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link ${sanitizers}
                                          -fno-omit-frame-pointer -g)
    # Whatever links an instrumented library needs the sanitizer runtimes too.
    target_link_options(${lib} INTERFACE ${sanitizers})
  endforeach()

  add_executable(nmea_fuzz "${ULVAR_FUZZ_DIR}/NmeaFuzz.cpp")
  target_link_libraries(nmea_fuzz PRIVATE ulvar_nmea)
  target_compile_options(nmea_fuzz PRIVATE -fsanitize=fuzzer ${sanitizers} -g)
  target_link_options(nmea_fuzz PRIVATE -fsanitize=fuzzer ${sanitizers})
  set_target_properties(nmea_fuzz PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                                             "${CMAKE_BINARY_DIR}/tests/fuzz")

  add_executable(websocket_fuzz "${ULVAR_FUZZ_DIR}/WebSocketFuzz.cpp")
  target_link_libraries(websocket_fuzz PRIVATE ulvar_cloud)
  target_compile_options(websocket_fuzz PRIVATE -fsanitize=fuzzer ${sanitizers} -g)
  target_link_options(websocket_fuzz PRIVATE -fsanitize=fuzzer ${sanitizers})
  set_target_properties(websocket_fuzz PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                                                  "${CMAKE_BINARY_DIR}/tests/fuzz")
endfunction()
