# cmake -DBUILD_DIR=<build tree> -DWORK=<scratch folder> -P InstallCheck.cmake
# Installs the build into WORK/prefix, checks the files a user and the desktop need, and runs the
# installed varnu-cli as a fresh user (HOME=WORK/home): its database must appear under
# ~/.local/share/varnu, and the prefix must stay exactly as installed.
file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

set(expected
  bin/varnu bin/varnu-cli bin/zebu-sim libexec/varnu/varnu-jetdump
  share/varnu/data/schema.sql share/varnu/data/records.sql share/varnu/data/comgeraet.sql
  share/varnu/fonts/Font0.BMP share/varnu/fonts/Font9.BMP share/varnu/um_de.pdf
  share/applications/org.varnu.Varnu.desktop share/icons/hicolor/scalable/apps/org.varnu.Varnu.svg
  share/metainfo/org.varnu.Varnu.metainfo.xml)
foreach(f IN LISTS expected)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

file(GLOB_RECURSE before LIST_DIRECTORIES true RELATIVE ${prefix} ${prefix}/*)
file(MAKE_DIRECTORY ${WORK}/home)
execute_process(
  COMMAND env -u VARNU_HOME -u XDG_DATA_HOME -u QT_LOGGING_RULES HOME=${WORK}/home QT_QPA_PLATFORM=offscreen
          ${prefix}/bin/varnu-cli liste profile
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "installed varnu-cli failed (${rc}): ${err}")
endif()
if(NOT out MATCHES "Com 1")
  message(FATAL_ERROR "installed varnu-cli did not list the delivered profiles: ${out}")
endif()
if(NOT EXISTS ${WORK}/home/.local/share/varnu/varnu.db)
  message(FATAL_ERROR "the database was not created in the per-user data directory")
endif()
file(GLOB_RECURSE after LIST_DIRECTORIES true RELATIVE ${prefix} ${prefix}/*)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "the installed program wrote into the prefix")
endif()
message(STATUS "install check passed")
