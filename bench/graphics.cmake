# Drawing benchmarks (included from bench/CMakeLists.txt).
#   bench_graphics_createpic     CreateMakrosequenz of 2000 mixed objects: target under 50 ms
#   bench_graphics_createbitmap  CreateBitmap of a 640 x 480 picture: target under 20 ms
#   bench_graphics_drag          dragging one object in a 2000-object drawing: time per move with
#                                its repaint (offscreen), reported
#   bench_graphics_drawingfile   saving and loading a drawing file of 2000 mixed objects: target
#                                under 100 ms each
if(TARGET varnu_graphics_ui)
  foreach(name createpic createbitmap drag drawingfile)
    add_executable(bench_graphics_${name} ${CMAKE_CURRENT_LIST_DIR}/graphics_${name}.cpp)
    target_link_libraries(bench_graphics_${name} PRIVATE varnu_options varnu_graphics_ui benchmark::benchmark)
    set_target_properties(bench_graphics_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench/bin)
  endforeach()
endif()
