# varnu_test(<name> SOURCES <files...> LIBS <targets...> [LABEL unit|widget|integration] [TIMEOUT s])
# One Qt Test executable registered with CTest. Windows use the offscreen platform;
# every test gets its own empty VARNU_HOME so no test touches the user's data.
function(varnu_test name)
  cmake_parse_arguments(T "" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE varnu_options Qt6::Test ${T_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
  target_compile_definitions(${name} PRIVATE
    VARNU_TEST_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures"
    VARNU_RUNTIME_DIR="${VARNU_RUNTIME_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set(home ${CMAKE_BINARY_DIR}/tests/home/${name})
  set_tests_properties(${name} PROPERTIES
    LABELS ${T_LABEL}
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VARNU_HOME=${home};QT_LOGGING_RULES=varnu.*.debug=false"
    FIXTURES_REQUIRED varnu_home_${name})
  add_test(NAME ${name}_home COMMAND ${CMAKE_COMMAND} -E rm -rf ${home})
  set_tests_properties(${name}_home PROPERTIES FIXTURES_SETUP varnu_home_${name} LABELS setup)
endfunction()
