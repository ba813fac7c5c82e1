# Batch builds: a cold build compiles each target's files in batches (CMake's unity build, one
# compiler run per batch of up to 8 files), so that the Qt and standard headers are parsed once
# per batch instead of once per file; on two cores that is the larger part of the build.
#
# A compiler cache keys each batch by all of its files and by their paths, which costs it its hits
# across build folders and on every change to a neighbour in the batch, so batches are the default
# only when no compiler cache is in use (no ccache, or CCACHE_DISABLE set): the cold build.
# -DHR_BATCH_BUILD=ON/OFF decides either way. Included after CCACHE_PROGRAM is looked for.
set(_hr_batch_default ON)
if(CCACHE_PROGRAM AND NOT "$ENV{CCACHE_DISABLE}")
  set(_hr_batch_default OFF)
endif()
option(HR_BATCH_BUILD "Compile each target's files in batches (a unity build)" ${_hr_batch_default})
set(CMAKE_UNITY_BUILD ${HR_BATCH_BUILD})
set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
if(HR_BATCH_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC takes every file of a batch but the first for a header, and warns of a named class that
  # uses a type of that file's anonymous namespace as it would in a header shared by many files.
  add_compile_options(-Wno-subobject-linkage)
endif()

# The files compiled on their own even in a batch build, relative to the top of the tree: each
# defines at file scope (in its anonymous namespace, or static) a name that a file batched with it
# defines as well, or a macro it leaves defined. A batch shares one translation unit, so two such
# names would clash (or, for two overloads, the wrong one could be chosen) and a macro or a
# using-directive would reach the next file (a test fixture named like the class it tests); a file
# that does this is listed here rather than renamed. A clash shows as a
# "redefinition" error in a batch build; a file added to a target moves the batches after it.
set(HR_COMPILE_ALONE
  App/attendance/FrmAttendanceViewer.cpp
  App/attendance/FrmPolicy.cpp
  App/attendance/FrmReader.cpp
  App/attendance/HolidayGrid.cpp
  App/attendance/core/AttendanceSign.cpp
  App/lifecycle/FrmEmpHistory.cpp
  App/lifecycle/core/LeaveLogic.cpp
  App/lifecycle/core/LifecycleLogic.cpp
  App/payroll/FrmPontoSale.cpp
  App/payroll/FrmRptSalary.cpp
  App/payroll/FrmSalary.cpp
  App/shell/WindowRegistry.cpp
  database/AnalyseAttendace.cpp
  database/DismissedData.cpp
  database/ProceduresAttendance.cpp
  database/QueryReach.cpp
  database/demo/DemoPayroll.cpp
  platform/reports/designer/DesignerProperties.cpp
  platform/reports/designer/TemplateDesigner.cpp
  platform/ui/CaptionFit.cpp
  platform/ui/ScreenFit.cpp
  platform/ui/TextGuard.cpp
  readerhub/CorvaneOperations.cpp
  tests/attendance/core/DiscountConcurrencyTest.cpp
  tests/attendance/core/TerminalAddressTest.cpp
  tests/attendance/core/WallClockTest.cpp
  tests/database/SalaryLimitsTest.cpp
  tests/domain/payroll/SalaryRunCalculatorTest.cpp
  tests/edition/EmployeePrintoutsTest.cpp
  tests/employees/EmployeePickerTest.cpp
  tests/lifecycle/HistoryTest.cpp
  tests/payroll/GlobalBaseSalaryTest.cpp
  tests/readerhub/CorvaneConnectionTest.cpp
  tests/recordfile/RecordFileFuzzTest.cpp
  tests/reportdesigner/DesignerSaveTest.cpp
  tests/reportdesigner/DesignerWindowTest.cpp
  tests/reportrunner/DemoReportTest.cpp
  tests/reportrunner/SalaryPrintoutsRenderTest.cpp
  tests/shell/ChangePasswordTest.cpp
  tests/terminalwindows/PunchSafetyTest.cpp
  tests/terminalwindows/ReadAccountingTest.cpp
  tests/terminalwindows/WholeFileWriterTest.cpp
  tests/wholefile/OwnDatabaseOutputTest.cpp
  tests/wholefile/StreamedPdfTest.cpp
)

# Call once, at the end of the top-level CMakeLists.txt, when every target is defined.
function(hr_apply_batch_build)
  if(NOT HR_BATCH_BUILD)
    return()
  endif()
  set(alone "")
  foreach(file ${HR_COMPILE_ALONE})
    list(APPEND alone ${PROJECT_SOURCE_DIR}/${file})
  endforeach()
  # A library whose exported symbols are compared with a kept baseline (cmake/HrAbi.cmake), and
  # every library of the tree it links, is compiled file by file: a batch changes which inline
  # functions the compiler emits, and so what the library exports, and an object taken from a
  # static library brings the whole batch with it.
  get_property(abi_targets GLOBAL PROPERTY HR_ABI_TARGETS)
  foreach(t ${abi_targets})
    _hr_link_closure(${t} closure)
    foreach(lib ${closure})
      if(TARGET ${lib})
        get_target_property(imported ${lib} IMPORTED)
        get_target_property(aliased ${lib} ALIASED_TARGET)
        if(NOT imported AND NOT aliased)
          set_target_properties(${lib} PROPERTIES UNITY_BUILD OFF)
        endif()
      endif()
    endforeach()
  endforeach()

  _hr_targets_below(${PROJECT_SOURCE_DIR} all)
  foreach(t ${all})
    get_target_property(imported ${t} IMPORTED)
    get_target_property(sources ${t} SOURCES)
    if(imported OR NOT sources)
      continue()
    endif()
    get_target_property(dir ${t} SOURCE_DIR)
    foreach(source ${sources})
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE path)
      if(path IN_LIST alone)
        set_source_files_properties(${path} TARGET_DIRECTORY ${t} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
endfunction()
