# Fails when a source file of the programs' windows (App/, outside every core/ folder; .cpp .cc
# .cxx .h .hpp .hh) reaches the data layer itself. A window calls its core's named operations
# (through BasData where a failure is to be shown); of the namespace Db it names only the plain
# values and pure helpers that never touch a connection:
#   Db::Recordset, Db::SqlText, Db::Numbers, Db::Result, Db::toDate, Db::toDateTime.
# Every other use of the name Db in the code is refused: Db::query, Db::Procedures::..., a
# Db::Transaction, Db::connection, however it is spaced or split over lines (Db :: query,
# ::Db::query), and whatever would make the names reachable without "Db::" in front
# (using namespace Db, using Db::query, namespace D = Db, a macro standing for Db, a block of
# namespace Db). So is a call of a data-layer function by its bare name, which C++ finds in Db
# through the type of an argument (a Db::SqlText or Db::Recordset, even one a core returned and
# the window never names): query(sql, rs), exec(sql), scalar(...), insert(...), queryForWrite(...),
# resultColumns(...), readOnlyQuery(...) with arguments. Those names after ".", "->" or "::" (a
# member, a core's operation) and after a type (a declaration) are not calls of the data layer, nor
# is a dialog's exec() without arguments. Comments, quoted texts and #include lines are not read.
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
# The data layer's functions that take its values, called by their bare name with arguments.
set(bare "(^|[^A-Za-z0-9_])(exec|insert|query|queryForWrite|scalar|resultColumns|readOnlyQuery)${space}\\(${space}[^) \t\r\n]")
# The words after which a bare name still stands for a call, not for a declaration's name.
set(call_words return co_return co_yield co_await else do case throw not and or)

# Appends to found the line of text (the file as it is) that holds offset pos, with what is there.
macro(hr_report_use pos what)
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
  string(APPEND found "  ${f}:${line}: ${what}: ${shown}\n")
endmacro()

include("${CMAKE_CURRENT_LIST_DIR}/WindowSources.cmake")
hr_window_sources(sources "${SOURCE_DIR}")
set(offenders "")
set(report "")
foreach(f ${sources})
  file(READ "${SOURCE_DIR}/${f}" text)
  # Most windows never name Db outside a quoted include nor call one of its bare names: nothing
  # to scan.
  if(NOT text MATCHES "(^|[^A-Za-z0-9_])Db([^A-Za-z0-9_]|$)" AND NOT text MATCHES "${bare}")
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
    if(name)
      hr_report_use(${pos} "Db::${name}")
    else()
      hr_report_use(${pos} "Db alone")
    endif()
  endwhile()
  set(offset 0)
  set(rest "${code}")
  while(rest MATCHES "${bare}")
    set(m "${CMAKE_MATCH_0}")
    string(LENGTH "${CMAKE_MATCH_1}" lead)
    set(name "${CMAKE_MATCH_2}")
    string(FIND "${rest}" "${m}" at)
    string(LENGTH "${m}" length)
    math(EXPR pos "${offset} + ${at} + ${lead}")
    math(EXPR at "${at} + ${lead} + 1")
    math(EXPR offset "${offset} + ${at}")
    string(SUBSTRING "${rest}" ${at} -1 rest)
    # What stands before the name: a member or a qualified name, or the type of a declaration.
    string(SUBSTRING "${code}" 0 ${pos} before)
    string(REGEX REPLACE "[ \t\r\n]+$" "" before "${before}")
    if(before MATCHES "(::|[.]|->)$")
      continue()
    endif()
    if(before MATCHES "([A-Za-z_][A-Za-z0-9_]*)$" AND NOT CMAKE_MATCH_1 IN_LIST call_words)
      continue()
    endif()
    hr_report_use(${pos} "Db::${name} by its bare name")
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
