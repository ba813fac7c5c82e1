# The source files of the programs' windows: every C++ source and header under App/ outside a
# core/ folder, relative to source_dir, sorted. The source checks of the windows scan this set.
function(hr_window_sources out source_dir)
  file(GLOB_RECURSE sources RELATIVE "${source_dir}"
    "${source_dir}/App/*.cpp" "${source_dir}/App/*.cc" "${source_dir}/App/*.cxx"
    "${source_dir}/App/*.h" "${source_dir}/App/*.hpp" "${source_dir}/App/*.hh")
  list(FILTER sources EXCLUDE REGEX "(^|/)core/")
  list(SORT sources)
  set(${out} "${sources}" PARENT_SCOPE)
endfunction()
