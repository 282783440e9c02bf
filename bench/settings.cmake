# Settings benchmarks (included from bench/CMakeLists.txt).
#   bench_settings_transmitfile  1 MiB through "Datei übertragen" to zebu-sim --baud-pace at
#                                115200 baud: elapsed time against the wire minimum
#   bench_settings_transmitfile_large  2 MiB (VARNU_BENCH_MIB) to zebu-sim: peak memory growth, throughput
if(TARGET varnu_settings_ui AND TARGET zebu-sim)
  foreach(b transmitfile_large)
    add_executable(bench_settings_${b} ${CMAKE_CURRENT_LIST_DIR}/settings_${b}.cpp)
    target_link_libraries(bench_settings_${b} PRIVATE varnu_options varnu_settings_ui benchmark::benchmark)
    target_compile_definitions(bench_settings_${b} PRIVATE ZEBU_SIM_PROGRAM="$<TARGET_FILE:zebu-sim>")
    add_dependencies(bench_settings_${b} zebu-sim)
    set_target_properties(bench_settings_${b} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench/bin)
  endforeach()
  add_executable(bench_settings_transmitfile ${CMAKE_CURRENT_LIST_DIR}/settings_transmitfile.cpp)
  target_link_libraries(bench_settings_transmitfile PRIVATE varnu_options varnu_settings_ui benchmark::benchmark)
  target_compile_definitions(bench_settings_transmitfile PRIVATE ZEBU_SIM_PROGRAM="$<TARGET_FILE:zebu-sim>")
  add_dependencies(bench_settings_transmitfile zebu-sim)
  set_target_properties(bench_settings_transmitfile PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench/bin)
endif()
