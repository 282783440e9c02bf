# varnu_subsystem(<name> [DEPS <targets...>] [UI_DEPS <targets...>] [LIBS <libs...>])
#
# A subsystem folder gives two static libraries, found by globbing so that parallel work on
# one folder needs no edits here:
#   <name>/*.cpp     -> varnu_<name>     pure core: no widget headers (Qt Core, Gui, Sql)
#   <name>/ui/*.cpp  -> varnu_<name>_ui  pages and windows (Qt Widgets), links the core
# A folder without sources yet gives an INTERFACE target so dependents still configure.
# Resources: <name>/ui/*.qrc are compiled into the ui library.
function(varnu_subsystem name)
  cmake_parse_arguments(S "" "" "DEPS;UI_DEPS;LIBS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB core_cpp CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB core_h CONFIGURE_DEPENDS ${dir}/*.h)
  file(GLOB ui_cpp CONFIGURE_DEPENDS ${dir}/ui/*.cpp)
  file(GLOB ui_h CONFIGURE_DEPENDS ${dir}/ui/*.h)
  file(GLOB ui_qrc CONFIGURE_DEPENDS ${dir}/ui/*.qrc)

  set(deps)
  foreach(d IN LISTS S_DEPS)
    if(TARGET ${d})
      list(APPEND deps ${d})
    endif()
  endforeach()
  set(ui_deps)
  foreach(d IN LISTS S_UI_DEPS)
    if(TARGET ${d})
      list(APPEND ui_deps ${d})
    endif()
  endforeach()

  set(core varnu_${name})
  if(core_cpp)
    add_library(${core} STATIC ${core_cpp} ${core_h})
    target_include_directories(${core} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${core} PUBLIC varnu_options Qt6::Core Qt6::Gui Qt6::Sql ${deps} ${S_LIBS})
  else()
    add_library(${core} INTERFACE)
    target_include_directories(${core} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${core} INTERFACE varnu_options Qt6::Core Qt6::Gui Qt6::Sql ${deps} ${S_LIBS})
  endif()

  if(ui_cpp)
    add_library(${core}_ui STATIC ${ui_cpp} ${ui_h} ${ui_qrc})
    target_link_libraries(${core}_ui PUBLIC ${core} Qt6::Widgets Qt6::PrintSupport Qt6::Svg ${ui_deps})
  endif()

  # With Ninja, AUTOMOC reruns only for files it saw before: a header that arrives with a merge
  # would miss its moc (undefined vtable) until the build tree is removed. When the folder's
  # file list changes, the moc step's stamp is removed so that it runs again.
  foreach(t ${core} ${core}_ui)
    if(TARGET ${t})
      get_target_property(type ${t} TYPE)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(srcs ${t} SOURCES)
        set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${t}_sources.txt)
        set(old "")
        if(EXISTS ${list_file})
          file(READ ${list_file} old)
        endif()
        if(NOT old STREQUAL "${srcs}")
          file(WRITE ${list_file} "${srcs}")
          file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${t}_autogen/timestamp)
        endif()
      endif()
    endif()
  endforeach()
endfunction()
