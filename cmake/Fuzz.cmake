# libFuzzer targets (tests/fuzz/). Included for clang builds and when HELIX_FUZZ is on.
#
# HELIX_FUZZ=ON (a build of its own, e.g. build-fuzz/): the engine and game libraries are built
# with coverage instrumentation plus AddressSanitizer and UndefinedBehaviorSanitizer, and each
# target's short fuzzing run over its seed corpus is a ctest test (fuzz.<target>).
# Any other clang build: the targets are built against the libraries as they are, and ctest
# only replays each seed corpus through its target (fuzz.<target>.corpus).

if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  if(HELIX_FUZZ)
    message(FATAL_ERROR "HELIX_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
  endif()
  return()
endif()

set(HELIX_FUZZ_SECONDS 20 CACHE STRING "Length of each fuzzing run in the fuzz tests")
# Without -fsanitize=function: clang 14 cannot emit it together with the coverage
# instrumentation ("Cannot represent a difference across sections").
set(HELIX_FUZZ_SANITIZERS -fsanitize=fuzzer,address,undefined -fno-sanitize=function
    -fno-sanitize-recover=all -fno-omit-frame-pointer)

if(HELIX_FUZZ)
  foreach(lib helix_engine helix_game)
    target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link,address,undefined
      -fno-sanitize=function -fno-sanitize-recover=all -fno-omit-frame-pointer)
  endforeach()
  # So that everything else linking the instrumented libraries still links.
  target_link_options(helix_engine INTERFACE -fsanitize=address,undefined)
endif()

add_custom_target(helix_fuzzers)
if(HELIX_FUZZ OR HELIX_TESTS)
  enable_testing()
endif()

# helix_add_fuzzer(<name> <source>): builds fuzz_<name> and tests it over tests/fuzz/corpus/<name>.
function(helix_add_fuzzer name source)
  set(target fuzz_${name})
  add_executable(${target} ${source})
  target_link_libraries(${target} PRIVATE helix_game)
  target_compile_options(${target} PRIVATE ${HELIX_FUZZ_SANITIZERS})
  target_link_options(${target} PRIVATE ${HELIX_FUZZ_SANITIZERS})
  target_compile_definitions(${target} PRIVATE HELIX_CONTENT_DIR="${CMAKE_SOURCE_DIR}/content")
  add_dependencies(helix_fuzzers ${target})

  set(corpus ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${name})
  if(NOT HELIX_TESTS AND NOT HELIX_FUZZ)
    return()
  endif()
  if(HELIX_FUZZ)
    # New inputs go to a scratch corpus in the build dir; the checked-in seeds stay as they are.
    set(work ${CMAKE_BINARY_DIR}/fuzz-corpus/${name})
    add_test(NAME fuzz.${name}
      COMMAND ${CMAKE_COMMAND} -E env UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
        ASAN_OPTIONS=detect_leaks=1
        $<TARGET_FILE:${target}> -seed=1 -max_total_time=${HELIX_FUZZ_SECONDS} -timeout=5
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=${CMAKE_BINARY_DIR}/fuzz-${name}-
        ${work} ${corpus})
    set_tests_properties(fuzz.${name} PROPERTIES FIXTURES_REQUIRED fuzz.${name}.dir
      TIMEOUT 300)
    add_test(NAME fuzz.${name}.dir COMMAND ${CMAKE_COMMAND} -E make_directory ${work})
    set_tests_properties(fuzz.${name}.dir PROPERTIES FIXTURES_SETUP fuzz.${name}.dir)
  else()
    add_test(NAME fuzz.${name}.corpus
      COMMAND $<TARGET_FILE:${target}> -runs=0 -timeout=5 ${corpus})
    set_tests_properties(fuzz.${name}.corpus PROPERTIES TIMEOUT 120)
  endif()
endfunction()

include(${CMAKE_SOURCE_DIR}/tests/fuzz/Fuzz.cmake)
