# Bus benchmarks (included from bench/CMakeLists.txt).
#   bench_bus_search  search of 0..127 with three terminals on zebu-sim: elapsed time against
#                     the least time the query timeouts and bus pauses allow
if(TARGET varnu_bus_ui AND TARGET zebu-sim)
  add_executable(bench_bus_search ${CMAKE_CURRENT_LIST_DIR}/bus_search.cpp)
  target_link_libraries(bench_bus_search PRIVATE varnu_options varnu_bus_ui benchmark::benchmark)
  target_compile_definitions(bench_bus_search PRIVATE ZEBU_SIM_PROGRAM="$<TARGET_FILE:zebu-sim>")
  add_dependencies(bench_bus_search zebu-sim)
  set_target_properties(bench_bus_search PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench/bin)
endif()
