# The fuzz targets; sources are *.cc so that the tests/*.cpp glob of helix_tests skips them.
helix_add_fuzzer(player_data ${CMAKE_CURRENT_LIST_DIR}/PlayerDataFuzz.cc)
helix_add_fuzzer(content ${CMAKE_CURRENT_LIST_DIR}/ContentLoaderFuzz.cc)
helix_add_fuzzer(settings_store ${CMAKE_CURRENT_LIST_DIR}/SettingsStoreFuzz.cc)
helix_add_fuzzer(content_file ${CMAKE_CURRENT_LIST_DIR}/ContentFileFuzz.cc)
helix_add_fuzzer(input_timeline ${CMAKE_CURRENT_LIST_DIR}/InputTimelineFuzz.cc)
# The timeline belongs to the runner, which the fuzzers do not link as a whole.
target_sources(fuzz_input_timeline PRIVATE ${CMAKE_SOURCE_DIR}/app/headless/InputTimeline.cpp)
