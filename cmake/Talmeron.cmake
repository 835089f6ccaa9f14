# A folder of the source tree becomes one static library: every .cpp/.h directly in it
# (no recursion; subfolders are libraries of their own). Folders that hold no source yet
# define no target, so later subsystems can be added by creating files only.
#
# Layers are enforced by what a compile can see. Headers are included by their path from the
# top of the tree ("platform/db/value.h"), but the top of the tree is on no include path: each
# library gets an include folder of its own in the build tree, build/include/<target>, holding
# only a link to its own folder. A library sees its own headers and those of the libraries it
# declares (and what those declare, since their headers include them); an include of any other
# folder fails to compile.
#
# Unity builds: a library's or test program's .cpp files are compiled TALMERON_UNITY_BATCH at a
# time as one translation unit, so the Qt and test headers they share are parsed once per batch
# instead of once per file (docs/architecture.md has the figures). Names private to a file
# (anonymous namespaces, static functions) must therefore be unique within its folder.
set(TALMERON_UNITY_BATCH 8 CACHE STRING "Source files per unity batch (0: no unity build)")

function(talmeron_unity target)
  if(TALMERON_UNITY_BATCH GREATER 0)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TALMERON_UNITY_BATCH})
  endif()
endfunction()

# The include folder of a source folder: build/include/<target>/<folder> links to the folder.
function(talmeron_include_root target folder out)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT IS_SYMLINK ${root}/${folder})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

function(talmeron_library target folder)
  file(GLOB srcs CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h
       ${CMAKE_SOURCE_DIR}/${folder}/*.qrc)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  set(has_cpp FALSE)
  foreach(s ${srcs})
    if(s MATCHES "\\.cpp$")
      set(has_cpp TRUE)
    endif()
  endforeach()
  # Libraries after the word PRIVATE are linked but their headers are not passed on: the folder
  # may include them, the folders built on it may not.
  set(live_deps)
  set(private_deps)
  set(visibility PUBLIC)
  foreach(d ${ARGN})
    if(d STREQUAL "PRIVATE")
      set(visibility PRIVATE)
    elseif(TARGET ${d} OR d MATCHES "::")
      if(visibility STREQUAL "PRIVATE")
        list(APPEND private_deps ${d})
      else()
        list(APPEND live_deps ${d})
      endif()
    endif()
  endforeach()
  talmeron_include_root(${target} ${folder} include_root)
  if(NOT has_cpp)
    # header-only or empty folder: an interface target keeps dependants linking.
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${live_deps})
    target_include_directories(${target} INTERFACE ${include_root})
    return()
  endif()
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${include_root})
  target_link_libraries(${target} PUBLIC ${live_deps})
  if(private_deps)
    target_link_libraries(${target} PRIVATE ${private_deps})
  endif()
  talmeron_unity(${target})
  talmeron_moc_only_if_needed(${target})
  # The window folders (every folder built on Qt's widgets) share one precompiled header.
  set(widgets FALSE)
  foreach(d ${live_deps} ${private_deps})
    get_property(w GLOBAL PROPERTY talmeron_widgets_${d})
    if(d STREQUAL "Qt6::Widgets" OR w)
      set(widgets TRUE)
    endif()
  endforeach()
  if(widgets)
    set_property(GLOBAL PROPERTY talmeron_widgets_${target} TRUE)
    get_property(owner GLOBAL PROPERTY talmeron_pch_owner_widgets.h)
    if(owner)
      talmeron_reuse_precompiled(${target} widgets.h)
    else()
      talmeron_precompiled(${target} widgets.h)
    endif()
  endif()
endfunction()

# Precompiled headers, one per kind of target and shared: the headers from outside the tree that
# every window folder, every test program or every benchmark includes (cmake/precompiled/) are
# parsed once for the whole build rather than once per unity batch, test program or benchmark.
# One header per target cost more than it saved (each target compiled its own, a hundred
# megabytes and more); shared, each compile maps the one file in. The owner compiles it; the
# others reuse it, which needs the same compile flags and Qt definitions as the owner, as every
# window folder, test program and benchmark has. docs/architecture.md has the figures.
function(talmeron_precompiled owner header)
  target_precompile_headers(${owner} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/precompiled/${header})
  set_property(GLOBAL PROPERTY talmeron_pch_owner_${header} ${owner})
  talmeron_cache_with_precompiled(${owner})
endfunction()
function(talmeron_reuse_precompiled target header)
  get_property(owner GLOBAL PROPERTY talmeron_pch_owner_${header})
  if(owner AND NOT owner STREQUAL target)
    target_precompile_headers(${target} REUSE_FROM ${owner})
    talmeron_cache_with_precompiled(${target})
  endif()
endfunction()
# The compiler cache takes a compile that includes a precompiled header only when told that the
# header's macros and time stamps may be trusted.
function(talmeron_cache_with_precompiled target)
  if(CCACHE_PROGRAM)
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
      "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;${CCACHE_PROGRAM}")
  endif()
endfunction()

# Every target runs moc over its sources, so that a Q_OBJECT added to any file is compiled at the
# next build without configuring again. Where no source declares a meta-object, what moc leaves is
# a file of comments; it is compiled without the precompiled header, so that an empty step costs a
# compiler start rather than the loading of a header of a hundred megabytes (most test programs and
# every benchmark).
function(talmeron_moc_only_if_needed target)
  get_target_property(binary_dir ${target} BINARY_DIR)
  set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
    TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()
