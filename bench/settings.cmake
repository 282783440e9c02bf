# Settings benchmarks (included from bench/CMakeLists.txt).
#   bench_settings_transmitfile  1 MiB through "Datei übertragen" to zebu-sim --baud-pace at
#                                115200 baud: elapsed time against the wire minimum
if(TARGET varnu_settings_ui AND TARGET zebu-sim)
  add_executable(bench_settings_transmitfile ${CMAKE_CURRENT_LIST_DIR}/settings_transmitfile.cpp)
  target_link_libraries(bench_settings_transmitfile PRIVATE varnu_options varnu_settings_ui benchmark::benchmark)
  target_compile_definitions(bench_settings_transmitfile PRIVATE ZEBU_SIM_PROGRAM="$<TARGET_FILE:zebu-sim>")
  add_dependencies(bench_settings_transmitfile zebu-sim)
  set_target_properties(bench_settings_transmitfile PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench/bin)
endif()
