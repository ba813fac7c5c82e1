# Fails when a source file under a core/, domain/ or database/ folder includes a header of Qt's
# window modules (Gui, Widgets, PrintSupport, OpenGL, OpenGLWidgets): by module path
# (<QtWidgets/QMessageBox>, <QtGui>) or by the bare name of one of their headers (<QMessageBox>,
# "QPainter", <qprinter.h>). Those folders hold the rules and data that run without a screen; a
# window header there compiles whenever the include path happens to reach it and drags the window
# libraries into code that must not load them. HEADERS names a file with the header names of those
# modules, one a line, read from the installed Qt at configure time. The build folders and the
# link checks' own fixtures (tests/links/) are not scanned.
#   cmake -DSOURCE_DIR=dir -DHEADERS=file -P CheckNoWindowHeaders.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT IS_DIRECTORY "${SOURCE_DIR}")
  message(FATAL_ERROR "no folder \"${SOURCE_DIR}\"")
endif()
file(STRINGS "${HEADERS}" window_headers)
list(LENGTH window_headers known)
if(known LESS 100)
  message(FATAL_ERROR "only ${known} window header names in \"${HEADERS}\": the list of Qt's headers is not complete")
endif()
set(modules "Gui|Widgets|PrintSupport|OpenGL|OpenGLWidgets")

file(GLOB tops LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
list(FILTER tops EXCLUDE REGEX "^(build.*|[.].*)$")
set(sources "")
foreach(top ${tops})
  if(IS_DIRECTORY "${SOURCE_DIR}/${top}")
    file(GLOB_RECURSE found RELATIVE "${SOURCE_DIR}"
      "${SOURCE_DIR}/${top}/*.cpp" "${SOURCE_DIR}/${top}/*.cc" "${SOURCE_DIR}/${top}/*.cxx"
      "${SOURCE_DIR}/${top}/*.h" "${SOURCE_DIR}/${top}/*.hpp" "${SOURCE_DIR}/${top}/*.hh")
    list(APPEND sources ${found})
  endif()
endforeach()
list(FILTER sources INCLUDE REGEX "(^|/)(core|domain|database)/")
list(FILTER sources EXCLUDE REGEX "^tests/links/")
list(SORT sources)
set(report "")
set(offenders "")
foreach(f ${sources})
  file(STRINGS "${SOURCE_DIR}/${f}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]+[>\"]")
  foreach(line IN LISTS includes)
    string(REGEX MATCH "[<\"][ \t]*([^>\" \t]+)[ \t]*[>\"]" _ "${line}")
    set(header "${CMAKE_MATCH_1}")
    if(header MATCHES "^Qt(${modules})(/|$)" OR (NOT header MATCHES "/" AND header IN_LIST window_headers))
      string(STRIP "${line}" line)
      string(APPEND report "  ${f}: ${line}\n")
      if(NOT f IN_LIST offenders)
        list(APPEND offenders "${f}")
      endif()
    endif()
  endforeach()
endforeach()
if(offenders)
  list(JOIN offenders ", " names)
  message(FATAL_ERROR "Window headers (Qt ${modules}) in code without windows, in ${names}: "
    "such code tells the operator through the Prompter and leaves painting to the windows\n${report}")
endif()
list(LENGTH sources count)
message(STATUS "No window header in the ${count} files of the cores, domain/ and database/")
