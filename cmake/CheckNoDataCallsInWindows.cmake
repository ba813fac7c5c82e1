# Fails when a source file of the programs' windows (App/, outside every core/ folder; .cpp .cc
# .cxx .h .hpp .hh) reaches the data layer itself. A window calls its core's named operations
# (through BasData where a failure is to be shown); of the namespace Db it names only the plain
# values and pure helpers that never touch a connection:
#   Db::Recordset, Db::SqlText, Db::Numbers, Db::Result, Db::toDate, Db::toDateTime.
# Every other use of the name Db in the code is refused: Db::query, Db::Procedures::..., a
# Db::Transaction, Db::connection, however it is spaced or split over lines (Db :: query,
# ::Db::query), and whatever would make the names reachable without "Db::" in front
# (using namespace Db, using Db::query, namespace D = Db, a macro standing for Db, a block of
# namespace Db). Comments, quoted texts and #include lines are not read.
#   cmake -DSOURCE_DIR=dir -P CheckNoDataCallsInWindows.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT IS_DIRECTORY "${SOURCE_DIR}/App")
  message(FATAL_ERROR "no folder App in \"${SOURCE_DIR}\"")
endif()
set(allowed_names Recordset SqlText Numbers Result toDate toDateTime)

# What is not code, in the order a scanner meets it: raw strings, quoted texts, characters, line
# and block comments, #include lines. Each is blanked (its line breaks kept), so that the code
# keeps every offset of the file and a finding is shown on its own line.
set(lexeme "R\"\\(([^)]|\\)[^\"])*\\)\"|\"([^\"\\\\\n]|\\\\.)*\"|'([^'\\\\\n]|\\\\.)*'|//[^\n]*|/\\*([^*]|\\*+[^*/])*\\*+/|#[ \t]*include[^\n]*")
set(space "[ \t\r\n]*")
set(use "(^|[^A-Za-z0-9_])Db(${space}::${space}([A-Za-z_][A-Za-z0-9_]*)|[^A-Za-z0-9_]|$)")

include("${CMAKE_CURRENT_LIST_DIR}/WindowSources.cmake")
hr_window_sources(sources "${SOURCE_DIR}")
set(offenders "")
set(report "")
foreach(f ${sources})
  file(READ "${SOURCE_DIR}/${f}" text)
  # Most windows never name Db outside a quoted include: nothing to scan.
  if(NOT text MATCHES "(^|[^A-Za-z0-9_])Db([^A-Za-z0-9_]|$)")
    continue()
  endif()
  set(code "")
  set(rest "${text}")
  while(rest MATCHES "${lexeme}")
    set(m "${CMAKE_MATCH_0}")
    string(FIND "${rest}" "${m}" at)
    string(LENGTH "${m}" length)
    string(SUBSTRING "${rest}" 0 ${at} head)
    string(REGEX REPLACE "[^\n]" " " blank "${m}")
    string(APPEND code "${head}${blank}")
    math(EXPR at "${at} + ${length}")
    string(SUBSTRING "${rest}" ${at} -1 rest)
  endwhile()
  string(APPEND code "${rest}")

  set(found "")
  set(offset 0)
  set(rest "${code}")
  while(rest MATCHES "${use}")
    set(m "${CMAKE_MATCH_0}")
    string(LENGTH "${CMAKE_MATCH_1}" lead)
    set(name "${CMAKE_MATCH_3}")
    string(FIND "${rest}" "${m}" at)
    string(LENGTH "${m}" length)
    math(EXPR pos "${offset} + ${at} + ${lead}")
    math(EXPR at "${at} + ${length}")
    math(EXPR offset "${offset} + ${at}")
    string(SUBSTRING "${rest}" ${at} -1 rest)
    if(name AND name IN_LIST allowed_names)
      continue()
    endif()
    # The line the name stands on, as the file has it.
    string(SUBSTRING "${text}" 0 ${pos} before)
    string(REGEX REPLACE "[^\n]" "" breaks "${before}")
    string(LENGTH "${breaks}" line)
    math(EXPR line "${line} + 1")
    string(FIND "${before}" "\n" start REVERSE)
    math(EXPR start "${start} + 1")
    string(SUBSTRING "${text}" ${start} -1 tail)
    string(FIND "${tail}" "\n" end)
    string(SUBSTRING "${tail}" 0 ${end} shown)
    string(STRIP "${shown}" shown)
    if(name)
      set(what "Db::${name}")
    else()
      set(what "Db alone")
    endif()
    string(APPEND found "  ${f}:${line}: ${what}: ${shown}\n")
  endwhile()
  if(found)
    list(APPEND offenders "${f}")
    string(APPEND report "${found}")
  endif()
endforeach()

if(offenders)
  list(JOIN offenders ", " names)
  list(JOIN allowed_names ", Db::" values)
  message(FATAL_ERROR "Data-layer calls in windows in ${names}: move each read or write into a named "
    "operation of the feature's core/ and call that (through BasData where a failure is shown); a "
    "window names only Db::${values}\n${report}")
endif()
list(LENGTH sources count)
message(STATUS "No data-layer calls in the ${count} files of App/ outside the cores")
