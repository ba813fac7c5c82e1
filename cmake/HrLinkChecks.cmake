# Link checks over the targets' link graph, run when the tree is configured.
#
# The libraries and programs without windows (the data layer, the settings, the shell's core, the
# database part of the test seams, the tools and tests built on them) must never link Qt's
# Widgets, Gui or PrintSupport, directly or through another library; Harnloft must not link the
# HR programs' shell. Targets are registered while the tree is configured (hr_forbid_widgets,
# hr_forbid_link); hr_check_links(), called at the end of the top-level CMakeLists.txt, walks
# each registered target's link closure and stops the configuration on a forbidden link.

set_property(GLOBAL PROPERTY HR_NO_WIDGETS_TARGETS "")
set_property(GLOBAL PROPERTY HR_FORBIDDEN_LINKS "")

# hr_forbid_widgets(TARGET...): the targets link no Qt Widgets, Gui or PrintSupport.
function(hr_forbid_widgets)
  set_property(GLOBAL APPEND PROPERTY HR_NO_WIDGETS_TARGETS ${ARGN})
endfunction()

# hr_forbid_link(TARGET LIBRARY): TARGET does not link LIBRARY, directly or through others.
function(hr_forbid_link target library)
  set_property(GLOBAL APPEND PROPERTY HR_FORBIDDEN_LINKS "${target}|${library}")
endfunction()

# The targets and libraries that target links, itself included, each with the chain of links that
# leads to it (in the variable <out>_via_<name>).
function(_hr_link_closure target out)
  set(seen "")
  set(queue ${target})
  set(via_${target} ${target})
  while(queue)
    list(POP_FRONT queue t)
    if(t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    set(${out}_via_${t} "${via_${t}}" PARENT_SCOPE)
    if(NOT TARGET ${t})
      continue()
    endif()
    set(libs "")
    get_target_property(type ${t} TYPE)
    get_target_property(imported ${t} IMPORTED)
    if(NOT type STREQUAL "INTERFACE_LIBRARY" AND NOT imported)
      get_target_property(direct ${t} LINK_LIBRARIES)
      if(direct)
        list(APPEND libs ${direct})
      endif()
    endif()
    get_target_property(interface ${t} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND libs ${interface})
    endif()
    foreach(lib ${libs})
      # A static library's private links reach its users as $<LINK_ONLY:...>; other generator
      # expressions (Qt's own per-configuration entries) and directory markers are passed over.
      string(REGEX REPLACE "^\\$<LINK_ONLY:([^$<>]*)>$" "\\1" lib "${lib}")
      if(lib MATCHES "^\\$<" OR lib MATCHES "^::@")
        continue()
      endif()
      if(NOT lib IN_LIST seen AND NOT DEFINED via_${lib})
        set(via_${lib} "${via_${t}} -> ${lib}")
      endif()
      list(APPEND queue ${lib})
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(hr_check_links)
  get_property(targets GLOBAL PROPERTY HR_NO_WIDGETS_TARGETS)
  foreach(t ${targets})
    if(NOT TARGET ${t})
      message(FATAL_ERROR "Link check: there is no target ${t}.")
    endif()
    _hr_link_closure(${t} closure)
    foreach(lib ${closure})
      if(lib MATCHES "^Qt6?::(Gui|Widgets|PrintSupport|OpenGLWidgets)$")
        message(FATAL_ERROR "Link check: ${t} must link no Qt ${CMAKE_MATCH_1}, but links it: ${closure_via_${lib}}")
      endif()
    endforeach()
  endforeach()
  get_property(pairs GLOBAL PROPERTY HR_FORBIDDEN_LINKS)
  foreach(pair ${pairs})
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 t)
    list(GET pair 1 forbidden)
    if(NOT TARGET ${t})
      message(FATAL_ERROR "Link check: there is no target ${t}.")
    endif()
    _hr_link_closure(${t} closure)
    if(forbidden IN_LIST closure)
      message(FATAL_ERROR "Link check: ${t} must not link ${forbidden}, but links it: ${closure_via_${forbidden}}")
    endif()
  endforeach()
endfunction()
