# Link checks over the targets' link graph, run when the tree is configured.
#
# hr_check_links(), called at the end of the top-level CMakeLists.txt, walks the link closure of
# each checked target, directly or through other libraries, and stops the configuration on a
# forbidden link:
# - no Qt Widgets, Gui, PrintSupport or OpenGLWidgets for the libraries and programs without
#   windows: those registered with hr_forbid_widgets (the data layer, the settings, the tools,
#   every test not marked UI), every target whose name ends in _core and every target under
#   domain/; those registered with PAINTS (the report engine, hr-report) may link Qt Gui, and
#   none of the others;
# - the layers run one way, domain <- database <- platform <- App: a library under domain/ links
#   no library defined under database/, platform/ or App/, and one under database/ or platform/
#   no library defined under App/;
# - the pairs registered with hr_forbid_link (Harnloft without the HR programs' shell).
# The _core libraries and the folders' libraries are found by walking every target of the tree,
# so a new one is checked without being listed anywhere.

set_property(GLOBAL PROPERTY HR_NO_WIDGETS_TARGETS "")
set_property(GLOBAL PROPERTY HR_PAINTS_NO_WIDGETS_TARGETS "")
set_property(GLOBAL PROPERTY HR_FORBIDDEN_LINKS "")

# The window libraries of Qt, by target name (Qt6::Widgets, or the versionless Qt::Widgets).
set(HR_WINDOW_LIBRARIES_REGEX "^Qt6?::(Gui|Widgets|PrintSupport|OpenGLWidgets)$")
# The same without Gui, for what paints on images and PDF but has no windows and no printers.
set(HR_WINDOW_LIBRARIES_BUT_GUI_REGEX "^Qt6?::(Widgets|PrintSupport|OpenGLWidgets)$")
# Per folder of the layers, the folders above it, which it must not link (top-level folders).
set(HR_LAYERS_ABOVE_domain database platform App)
set(HR_LAYERS_ABOVE_database App)
set(HR_LAYERS_ABOVE_platform App)
set(HR_LAYERS_ABOVE_App "")

# hr_forbid_widgets([PAINTS] TARGET...): the targets link no Qt Widgets, Gui, PrintSupport or
# OpenGLWidgets; with PAINTS they may link Qt Gui (they paint), still none of the others.
function(hr_forbid_widgets)
  cmake_parse_arguments(PARSE_ARGV 0 arg "PAINTS" "" "")
  if(arg_PAINTS)
    set_property(GLOBAL APPEND PROPERTY HR_PAINTS_NO_WIDGETS_TARGETS ${arg_UNPARSED_ARGUMENTS})
  else()
    set_property(GLOBAL APPEND PROPERTY HR_NO_WIDGETS_TARGETS ${arg_UNPARSED_ARGUMENTS})
  endif()
endfunction()

# hr_forbid_link(TARGET LIBRARY): TARGET does not link LIBRARY, directly or through others.
function(hr_forbid_link target library)
  set_property(GLOBAL APPEND PROPERTY HR_FORBIDDEN_LINKS "${target}|${library}")
endfunction()

# Every target defined in dir and the directories below it.
function(_hr_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _hr_targets_below(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The names that one entry of a link list may bring in. A plain entry is itself. An entry with a
# generator expression ($<LINK_ONLY:Qt6::Gui>, $<$<BOOL:ON>:Qt6::Widgets>, $<TARGET_NAME:lib>,
# or a piece of one that a ";" inside it split off) cannot be evaluated while the tree is
# configured, so every name in it that is a target or a Qt library counts as linked, whatever
# condition stands around it: a link made under a condition is made wherever the condition holds.
# Qt's own entries of that kind ($<LINK_ONLY:Qt6::PlatformModuleInternal>,
# $<TARGET_NAME_IF_EXISTS:WrapVulkanHeaders::WrapVulkanHeaders>) name libraries without windows
# and pass. A condition that only names a window library (rather than linking it) is refused too:
# write it another way.
function(_hr_link_names entry out)
  if(entry MATCHES "^::@")
    # The markers of links added from another directory.
    set(${out} "" PARENT_SCOPE)
  elseif(NOT entry MATCHES "[$<>]")
    set(${out} "${entry}" PARENT_SCOPE)
  else()
    string(REGEX MATCHALL "[A-Za-z0-9_.+-]+(::[A-Za-z0-9_.+-]+)*" words "${entry}")
    set(names "")
    foreach(word ${words})
      if(TARGET ${word} OR word MATCHES "^Qt6?::")
        list(APPEND names ${word})
      endif()
    endforeach()
    set(${out} ${names} PARENT_SCOPE)
  endif()
endfunction()

# The targets and libraries that target links, itself included, each with the chain of links that
# leads to it (in the variable <out>_via_<name>). An alias stands for the target it names.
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
    get_target_property(aliased ${t} ALIASED_TARGET)
    if(aliased)
      list(APPEND libs ${aliased})
    else()
      get_target_property(type ${t} TYPE)
      get_target_property(imported ${t} IMPORTED)
      set(properties INTERFACE_LINK_LIBRARIES INTERFACE_LINK_LIBRARIES_DIRECT)
      if(NOT type STREQUAL "INTERFACE_LIBRARY" AND NOT imported)
        list(PREPEND properties LINK_LIBRARIES)
      endif()
      foreach(property ${properties})
        get_target_property(entries ${t} ${property})
        if(entries)
          list(APPEND libs ${entries})
        endif()
      endforeach()
    endif()
    foreach(entry ${libs})
      _hr_link_names("${entry}" names)
      foreach(lib ${names})
        if(NOT lib IN_LIST seen AND NOT DEFINED via_${lib})
          if(lib STREQUAL entry)
            set(via_${lib} "${via_${t}} -> ${lib}")
          else()
            set(via_${lib} "${via_${t}} -> ${lib} (in ${entry})")
          endif()
        endif()
        list(APPEND queue ${lib})
      endforeach()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Call once, at the end of the top-level CMakeLists.txt, when every target is defined.
function(hr_check_links)
  set(root ${CMAKE_CURRENT_SOURCE_DIR})
  get_property(no_widgets GLOBAL PROPERTY HR_NO_WIDGETS_TARGETS)
  get_property(paints GLOBAL PROPERTY HR_PAINTS_NO_WIDGETS_TARGETS)
  foreach(t ${no_widgets} ${paints})
    if(NOT TARGET ${t})
      message(FATAL_ERROR "Link check: there is no target ${t}.")
    endif()
  endforeach()

  # Every target of the tree: the _core ones, and each one's layer folder.
  _hr_targets_below(${root} all)
  set(layered "")
  foreach(t ${all})
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|(STATIC|SHARED|MODULE|OBJECT|INTERFACE)_LIBRARY)$")
      continue()
    endif()
    if(t MATCHES "_core$")
      list(APPEND no_widgets ${t})
    endif()
    get_target_property(dir ${t} SOURCE_DIR)
    file(RELATIVE_PATH relative ${root} ${dir})
    string(REGEX MATCH "^[^/]+" folder "${relative}")
    if(folder STREQUAL "domain")
      list(APPEND no_widgets ${t})
    endif()
    # The layers are the libraries'; a tool kept beside them (hrdb) stands above them all.
    if(type MATCHES "_LIBRARY$" AND folder MATCHES "^(domain|database|platform|App)$")
      set(layer_${t} ${folder})
      list(APPEND layered ${t})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES no_widgets)

  set(checked ${no_widgets} ${paints} ${layered})
  list(REMOVE_DUPLICATES checked)
  foreach(t ${checked})
    _hr_link_closure(${t} closure)
    if(t IN_LIST no_widgets)
      set(forbidden "${HR_WINDOW_LIBRARIES_REGEX}")
    elseif(t IN_LIST paints)
      set(forbidden "${HR_WINDOW_LIBRARIES_BUT_GUI_REGEX}")
    else()
      set(forbidden "")
    endif()
    if(forbidden)
      foreach(lib ${closure})
        if(lib MATCHES "${forbidden}")
          message(FATAL_ERROR "Link check: ${t} must link no Qt ${CMAKE_MATCH_1}, but links it: ${closure_via_${lib}}")
        endif()
      endforeach()
    endif()
    if(DEFINED layer_${t})
      set(folder ${layer_${t}})
      foreach(lib ${closure})
        if(DEFINED layer_${lib} AND layer_${lib} IN_LIST HR_LAYERS_ABOVE_${folder})
          message(FATAL_ERROR "Link check: ${t} (${folder}/) must not link ${lib} (${layer_${lib}}/), "
            "which stands above it, but links it: ${closure_via_${lib}}")
        endif()
      endforeach()
    endif()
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
