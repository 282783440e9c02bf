# Macro benchmarks (included from bench/CMakeLists.txt).
add_executable(bench_macros_startup ${CMAKE_CURRENT_LIST_DIR}/macros_startup.cpp)
target_link_libraries(bench_macros_startup PRIVATE varnu_options varnu_macros_ui benchmark::benchmark)
set_target_properties(bench_macros_startup PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench/bin)
