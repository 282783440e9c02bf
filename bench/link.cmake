# Link benchmarks (included from bench/CMakeLists.txt).
#   bench_link_wait         CPU time spent inside a 10 s wait for an answer that never comes
#   bench_link_sendcommand  64 KiB through SendCommand to a pty drained at full speed
foreach(b wait sendcommand)
  add_executable(bench_link_${b} ${CMAKE_CURRENT_LIST_DIR}/link_${b}.cpp ${CMAKE_CURRENT_LIST_DIR}/linkbench.h)
  target_link_libraries(bench_link_${b} PRIVATE varnu_options varnu_link benchmark::benchmark util)
  set_target_properties(bench_link_${b} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench/bin)
endforeach()
