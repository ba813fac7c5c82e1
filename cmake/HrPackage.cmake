# Installing a library of ours as a package an outside project uses: a CMake package
# (<Name>Config.cmake, its version file and the imported target <Name>::<target>), a pkg-config
# file, and run paths relative to the installed files, so that an installation under any prefix
# (or moved after installing) finds its own libraries.
include(CMakePackageConfigHelpers)

# The run path of a target installed into `dir` (relative to the prefix) that loads libraries
# from the library folder: "$ORIGIN/<dir to the library folder>".
function(hr_relative_rpath target dir)
  if(IS_ABSOLUTE "${dir}") # outside the prefix: the library folder as configured
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "${CMAKE_INSTALL_FULL_LIBDIR}")
    return()
  endif()
  file(RELATIVE_PATH rel "/hr-prefix/${dir}" "/hr-prefix/${CMAKE_INSTALL_LIBDIR}")
  if(rel STREQUAL "")
    set(rel ".")
  endif()
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${rel}")
endfunction()

# The major and minor numbers of a version string as numbers ("2.02" gives 2 and 2), for the
# headers' comparisons; the string itself is the library's version everywhere else.
function(hr_version_parts version major_var minor_var)
  if(NOT version MATCHES "^([0-9]+)\\.([0-9]+)$")
    message(FATAL_ERROR "version '${version}' is not MAJOR.MINOR")
  endif()
  math(EXPR major "${CMAKE_MATCH_1}")
  string(REGEX REPLACE "^0+([0-9])" "\\1" minor "${CMAKE_MATCH_2}")
  set(${major_var} ${major} PARENT_SCOPE)
  set(${minor_var} ${minor} PARENT_SCOPE)
endfunction()

# hr_install_package(NAME Veltrix TARGET veltrix VERSION 2.00 DESCRIPTION "..." REQUIRES Qt6Widgets
#                    QT_COMPONENTS Widgets)
# VERSION is the library's one version string: the package version file and the .pc carry it as
# written, so that find_package(... EXACT) and pkg-config --exact-version match the headers. A
# package of another major version (another soname, another ABI) never satisfies a request.
function(hr_install_package)
  cmake_parse_arguments(P "" "NAME;TARGET;VERSION;DESCRIPTION" "REQUIRES;QT_COMPONENTS" ${ARGN})
  set(cmakedir "${CMAKE_INSTALL_LIBDIR}/cmake/${P_NAME}")
  set_target_properties(${P_TARGET} PROPERTIES EXPORT_NAME ${P_TARGET})
  install(TARGETS ${P_TARGET} EXPORT ${P_NAME}Targets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(EXPORT ${P_NAME}Targets NAMESPACE ${P_NAME}:: DESTINATION ${cmakedir})

  set(HR_PACKAGE_NAME ${P_NAME})
  set(HR_PACKAGE_QT_COMPONENTS ${P_QT_COMPONENTS})
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/PackageConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/${P_NAME}Config.cmake INSTALL_DESTINATION ${cmakedir})
  write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/${P_NAME}ConfigVersion.cmake
    VERSION ${P_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${P_NAME}Config.cmake ${CMAKE_CURRENT_BINARY_DIR}/${P_NAME}ConfigVersion.cmake
    DESTINATION ${cmakedir})

  # pkg-config: the prefix is found from the file's own place, so the file moves with the prefix.
  file(RELATIVE_PATH HR_PC_TO_PREFIX "/hr-prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/hr-prefix")
  string(REGEX REPLACE "/$" "" HR_PC_TO_PREFIX "${HR_PC_TO_PREFIX}")
  set(HR_PC_NAME ${P_NAME})
  set(HR_PC_LIB ${P_TARGET})
  set(HR_PC_VERSION ${P_VERSION})
  set(HR_PC_DESCRIPTION "${P_DESCRIPTION}")
  string(JOIN " " HR_PC_REQUIRES ${P_REQUIRES})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/package.pc.in ${CMAKE_CURRENT_BINARY_DIR}/${P_TARGET}.pc @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${P_TARGET}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endfunction()
