# Fails when a source file of the programs' windows (App/, outside every core/ folder; .cpp .cc
# .cxx .h .hpp .hh) holds a quoted SQL statement. Reads and writes belong to the features' cores.
# The words are matched without regard to case and across any run of blanks, tabs and line breaks
# (a raw string over several lines, "\n" escapes, adjacent literals "SELECT a " "FROM b" joined).
# The forms: SELECT ... FROM (SELECT*FROM too), UPDATE name SET, DELETE FROM, INSERT [OR ...] INTO,
# REPLACE INTO, PRAGMA name, DROP/CREATE/ALTER/TRUNCATE TABLE (VIEW, INDEX ...), TRUNCATE name as a
# whole literal, COPY name FROM/TO, VALUES (,
# and BEGIN [TRANSACTION], COMMIT, ROLLBACK standing as a whole literal. ALLOWED names files
# (relative to SOURCE_DIR, joined by "|") that may still hold SQL while their move is under way; an
# allowed file that holds none any more fails too, so that the list only shrinks.
#   cmake -DSOURCE_DIR=dir [-DALLOWED=App/a.cpp|App/b.cpp] -P CheckNoSqlOutsideCores.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT IS_DIRECTORY "${SOURCE_DIR}/App")
  message(FATAL_ERROR "no folder App in \"${SOURCE_DIR}\"")
endif()
string(REPLACE "|" ";" allowed "${ALLOWED}")

# The text is lower-cased and folded first, so the forms below are written in lower case with one
# blank between words. A name may stand quoted ("User", `User`, 'User'), qualified (hr.Employee) or
# both (hr."User").
set(name "([\"'`]?[a-z_][a-z0-9_]*[\"'`]?[.])*[\"'`]?[a-z_][a-z0-9_]*[\"'`]?")
set(end "([^a-z0-9_]|$)")
# Inside one literal (no quote between its opening and the statement), at the start of a word.
set(in "\"([^\"]*[^a-z0-9_\"])?")
set(forms
  "SELECT ... FROM|${in}select[ *][^\"]*from${end}"
  "UPDATE ... SET|${in}update ${name} set${end}"
  "DELETE FROM|${in}delete from${end}"
  "INSERT INTO|${in}insert( or (replace|ignore|abort|fail|rollback))? into${end}"
  "REPLACE INTO|${in}replace into${end}"
  "PRAGMA|${in}pragma [a-z_]"
  "DROP/CREATE/ALTER/TRUNCATE|${in}(drop|create|alter|truncate)( (or replace|temp|temporary|unique|materialized))* (table|view|index|trigger|sequence|schema|procedure|function)${end}"
  "TRUNCATE name|${in}truncate( only)? ${name}( (restart|continue|cascade|restrict)[a-z ]*)? ?\""
  "COPY|${in}copy ${name}( \\([^)\"]*\\))? (from|to)${end}"
  "VALUES (|${in}values ?\\("
  "BEGIN/COMMIT/ROLLBACK|\" ?(begin( (deferred|immediate|exclusive))?( (transaction|work))?|start transaction|commit( (transaction|work))?|rollback( (transaction|work))?|end transaction) ?\"")

include("${CMAKE_CURRENT_LIST_DIR}/WindowSources.cmake")
hr_window_sources(sources "${SOURCE_DIR}")
set(offenders "")
set(report "")
set(holding "")
foreach(f ${sources})
  file(READ "${SOURCE_DIR}/${f}" text)
  string(TOLOWER "${text}" text)
  # ";" and brackets would split or join CMake list items; a blank stands for them.
  string(REGEX REPLACE "[][;]" " " text "${text}")
  # Escapes: an escaped quote stands as an apostrophe (a quoted name), "\n" and "\t" as a blank.
  string(REPLACE "\\\\" "/" text "${text}")
  string(REPLACE "\\\"" "'" text "${text}")
  string(REGEX REPLACE "\\\\[ntr]" " " text "${text}")
  string(REPLACE "'\"'" "'q'" text "${text}")
  # Adjacent literals are one string; every run of blanks is one blank.
  string(REGEX REPLACE "\"[ \t\r\n]*\"" "" text "${text}")
  string(REGEX REPLACE "[ \t\r\n]+" " " text "${text}")
  set(found "")
  foreach(form_regex IN LISTS forms)
    string(FIND "${form_regex}" "|" bar)
    string(SUBSTRING "${form_regex}" 0 ${bar} form)
    math(EXPR bar "${bar} + 1")
    string(SUBSTRING "${form_regex}" ${bar} -1 regex)
    if(text MATCHES "${regex}")
      set(match "${CMAKE_MATCH_0}")
      string(LENGTH "${match}" length)
      if(length GREATER 100)
        string(SUBSTRING "${match}" 0 100 match)
        string(APPEND match "...")
      endif()
      string(APPEND found "  ${f}: ${form}: ${match}\n")
    endif()
  endforeach()
  if(NOT found)
    continue()
  endif()
  list(APPEND holding "${f}")
  if(f IN_LIST allowed)
    continue()
  endif()
  list(APPEND offenders "${f}")
  string(APPEND report "${found}")
endforeach()

set(stale "")
foreach(f ${allowed})
  if(NOT f IN_LIST holding)
    string(APPEND stale "  ${f}\n")
  endif()
endforeach()

if(offenders)
  list(JOIN offenders ", " names)
  message(FATAL_ERROR "SQL outside the cores in ${names}: move each statement into the feature's core/\n${report}")
endif()
if(stale)
  message(FATAL_ERROR "Allowed to hold SQL but holding none; take them off the list:\n${stale}")
endif()
list(LENGTH sources count)
list(LENGTH holding waiting)
message(STATUS "No SQL in the ${count} files of App/ outside the cores but the ${waiting} allowed")
