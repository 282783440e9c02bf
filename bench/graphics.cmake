# Drawing benchmarks (included from bench/CMakeLists.txt).
#   bench_graphics_createpic     CreateMakrosequenz of 2000 mixed objects: target under 50 ms
#   bench_graphics_createbitmap  CreateBitmap of a 640 x 480 picture: target under 20 ms
#   bench_graphics_drag          dragging one object in a 2000-object drawing: time per move with
#                                its repaint (offscreen), reported
#   bench_graphics_drawingfile   saving and loading a drawing file of 2000 mixed objects: target
#                                under 100 ms each
#   bench_graphics_terminaltext  re-rendering a selected 40-character terminal text at zoom 4 x 8:
#                                target under 5 ms
#   bench_graphics_send          "Send" of a drawing filling 240 x 64 to zebu-sim --baud-pace at
#                                115200 baud: elapsed time against the wire minimum (target <= 1.03)
if(TARGET varnu_graphics_ui)
  foreach(name createpic createbitmap drag drawingfile terminaltext)
    add_executable(bench_graphics_${name} ${CMAKE_CURRENT_LIST_DIR}/graphics_${name}.cpp)
    target_link_libraries(bench_graphics_${name} PRIVATE varnu_options varnu_graphics_ui benchmark::benchmark)
    set_target_properties(bench_graphics_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench/bin)
  endforeach()
endif()
if(TARGET varnu_graphics_ui AND TARGET zebu-sim)
  add_executable(bench_graphics_send ${CMAKE_CURRENT_LIST_DIR}/graphics_send.cpp)
  target_link_libraries(bench_graphics_send PRIVATE varnu_options varnu_graphics_ui benchmark::benchmark)
  target_compile_definitions(bench_graphics_send PRIVATE ZEBU_SIM_PROGRAM="$<TARGET_FILE:zebu-sim>")
  add_dependencies(bench_graphics_send zebu-sim)
  set_target_properties(bench_graphics_send PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench/bin)
endif()
