# The exported ABI of a library that other programs are built against, kept in the repository:
# DIR/lib<target>.abi (abidw's description of the library: its soname, functions, variables and
# the layout of every type its public headers define) and DIR/include/SUBDIR (the public headers
# that description was made from). The test AbiBaseline (tests/abi) compares the built library with
# it; `cmake --build build --target abi-baseline` writes it anew from the built library.
#
# hr_abi_baseline(TARGET veltrix DIR <source>/abi SUBDIR veltrix HEADERS <public headers>...)
# HEADERS are full paths (the generated version header included); each goes into include/SUBDIR.
function(hr_abi_baseline)
  cmake_parse_arguments(A "" "TARGET;DIR;SUBDIR" "HEADERS" ${ARGN})
  # Compiled file by file even in a batch build (cmake/HrBatchBuild.cmake), with what it links.
  set_property(GLOBAL APPEND PROPERTY HR_ABI_TARGETS ${A_TARGET})
  string(JOIN "\n" headers ${A_HEADERS})
  # One line a setting, then the headers one a line: read by scripts/abi-baseline and the test.
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/abi/${A_TARGET}.manifest
    CONTENT "$<TARGET_FILE:${A_TARGET}>\n${A_DIR}\n${A_SUBDIR}\n${headers}\n")
  if(NOT TARGET abi-baseline)
    add_custom_target(abi-baseline
      COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/abi-baseline ${CMAKE_BINARY_DIR}
      COMMENT "Writing the ABI baselines of the shared libraries anew" VERBATIM)
  endif()
  add_dependencies(abi-baseline ${A_TARGET})
endfunction()
