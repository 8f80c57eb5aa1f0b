# The fuzz targets; sources are *.cc so that the tests/*.cpp glob of helix_tests skips them.
helix_add_fuzzer(player_data ${CMAKE_CURRENT_LIST_DIR}/PlayerDataFuzz.cc)
helix_add_fuzzer(content ${CMAKE_CURRENT_LIST_DIR}/ContentLoaderFuzz.cc)
