# Bus benchmarks (included from bench/CMakeLists.txt).
#   bench_bus_search     search of 0..127 with three terminals on zebu-sim: elapsed time against
#                        the least time the query timeouts and bus pauses allow
#   bench_bus_broadcast  "übertragen" of a full-screen 240 x 64 bitmap drawing to three terminals
#                        of zebu-sim --baud-pace at 115200 baud: elapsed time against the least
#                        the wire and the broadcast's wait before the checksums allow (<= 1.05)
if(TARGET varnu_bus_ui AND TARGET zebu-sim)
  foreach(name search broadcast)
    add_executable(bench_bus_${name} ${CMAKE_CURRENT_LIST_DIR}/bus_${name}.cpp)
    target_link_libraries(bench_bus_${name} PRIVATE varnu_options varnu_bus_ui benchmark::benchmark)
    target_compile_definitions(bench_bus_${name} PRIVATE ZEBU_SIM_PROGRAM="$<TARGET_FILE:zebu-sim>")
    add_dependencies(bench_bus_${name} zebu-sim)
    set_target_properties(bench_bus_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench/bin)
  endforeach()
endif()
