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

# varnu_test_dir(<subsystem>): every tests/<subsystem>/tst_*.cpp is a unit test,
# widget/tst_*.cpp a widget test, integration/tst_*.cpp an integration test (these also link
# the virtual terminal). Unit tests link only the subsystem's core and the widget-free test
# support, so they prove the core builds and runs without widgets; the others link the ui
# library (or the core) and the whole test support. A test needing more gets its own line
# in a CMakeLists.txt of that folder.
function(varnu_test_dir sub)
  set(dir ${CMAKE_SOURCE_DIR}/tests/${sub})
  if(TARGET varnu_${sub}_ui)
    set(lib varnu_${sub}_ui)
  else()
    set(lib varnu_${sub})
  endif()
  set(support)
  if(TARGET varnu_testsupport)
    set(support varnu_testsupport)
  endif()
  set(core_support)
  if(TARGET varnu_testsupport_core)
    set(core_support varnu_testsupport_core)
  endif()
  foreach(kind unit widget integration)
    if(kind STREQUAL unit)
      file(GLOB tests CONFIGURE_DEPENDS ${dir}/tst_*.cpp)
    else()
      file(GLOB tests CONFIGURE_DEPENDS ${dir}/${kind}/tst_*.cpp)
    endif()
    foreach(src IN LISTS tests)
      get_filename_component(base ${src} NAME_WE)
      set(extra)
      if(kind STREQUAL integration AND TARGET varnu_sim)
        set(extra varnu_sim)
      endif()
      if(kind STREQUAL unit)
        varnu_test(${sub}_${base} SOURCES ${src} LIBS varnu_${sub} ${core_support} LABEL ${kind})
      else()
        varnu_test(${sub}_${base} SOURCES ${src} LIBS ${lib} ${support} ${extra} LABEL ${kind})
      endif()
    endforeach()
  endforeach()
endfunction()
