# Bus benchmarks (included from bench/CMakeLists.txt).
#   bench_bus_broadcast  "übertragen" of a full-screen 240 x 64 bitmap drawing to three terminals
#                        of zebu-sim --baud-pace at 115200 baud: elapsed time against the least
#                        the wire and the broadcast's wait before the checksums allow (<= 1.05)
if(TARGET varnu_bus_ui AND TARGET zebu-sim)
  add_executable(bench_bus_broadcast ${CMAKE_CURRENT_LIST_DIR}/bus_broadcast.cpp)
  target_link_libraries(bench_bus_broadcast PRIVATE varnu_options varnu_bus_ui benchmark::benchmark)
  target_compile_definitions(bench_bus_broadcast PRIVATE ZEBU_SIM_PROGRAM="$<TARGET_FILE:zebu-sim>")
  add_dependencies(bench_bus_broadcast zebu-sim)
  set_target_properties(bench_bus_broadcast PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench/bin)
endif()
