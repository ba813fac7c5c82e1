# Configures the link-check fixture (tests/links/fixture) with one faulty link and checks the
# outcome: with EXPECT, the configuration must fail with a message that matches it; without, it
# must succeed.
#   cmake -DHR_SOURCE_DIR=dir -DBINARY=dir -DCASE=name [-DEXPECT=regex] -DGENERATOR=name
#         -DCXX=compiler -DQT6_DIR=dir [-DCOMPILER_INFO=dir] [-DPROBES=NAME=value,...]
#         -P ConfigureLinkCase.cmake
# COMPILER_INFO is the CMakeFiles/<version> folder of a tree configured with the same compiler
# (its compiler description, reused instead of detecting the compiler again); PROBES are cached
# answers of compile probes (CMAKE_HAVE_LIBC_PTHREAD=1), given instead of compiling them again.
file(REMOVE_RECURSE ${BINARY})
set(seeds "")
if(COMPILER_INFO AND IS_DIRECTORY "${COMPILER_INFO}")
  file(COPY ${COMPILER_INFO} DESTINATION ${BINARY}/CMakeFiles)
  list(APPEND seeds -DCMAKE_PLATFORM_INFO_INITIALIZED=1)
endif()
string(REPLACE "," ";" PROBES "${PROBES}")
foreach(probe ${PROBES})
  list(APPEND seeds "-D${probe}")
endforeach()
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${HR_SOURCE_DIR}/tests/links/fixture -B ${BINARY} -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX} -DQt6_DIR=${QT6_DIR} -DHR_SOURCE_DIR=${HR_SOURCE_DIR} -DHR_LINK_CASE=${CASE} ${seeds}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
# CMake wraps and indents long messages.
string(REGEX REPLACE "[ \t\r\n]+" " " said "${err}")
if(EXPECT)
  if(rc EQUAL 0)
    message(FATAL_ERROR "The case ${CASE} configured, but the link checks should have stopped it:\n${out}")
  endif()
  if(NOT said MATCHES "${EXPECT}")
    message(FATAL_ERROR "The case ${CASE} failed, but not with \"${EXPECT}\":\n${err}")
  endif()
  message(STATUS "${CASE} stopped as it should: ${said}")
elseif(NOT rc EQUAL 0)
  message(FATAL_ERROR "The case ${CASE} should configure:\n${err}")
endif()
