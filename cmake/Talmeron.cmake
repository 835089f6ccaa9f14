# A folder of the source tree becomes one static library: every .cpp/.h directly in it
# (no recursion; subfolders are libraries of their own). Folders that hold no source yet
# define no target, so later subsystems can be added by creating files only.
set(TALMERON_PCH ${CMAKE_SOURCE_DIR}/cmake/pch.h)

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
  set(deps ${ARGN})
  set(live_deps)
  foreach(d ${deps})
    if(TARGET ${d} OR d MATCHES "::")
      list(APPEND live_deps ${d})
    endif()
  endforeach()
  if(NOT has_cpp)
    # header-only or empty folder: an interface target keeps dependants linking.
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${live_deps} talmeron_pch)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    return()
  endif()
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  # Every library links the same Qt modules so that the shared precompiled header,
  # built with those flags, is valid for all of them.
  target_link_libraries(${target} PUBLIC ${live_deps} talmeron_pch)
  target_precompile_headers(${target} REUSE_FROM talmeron_pch)
endfunction()

# The precompiled header is built once and reused by every library and test.
add_library(talmeron_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(talmeron_pch PUBLIC Qt6::Widgets Qt6::PrintSupport)
target_precompile_headers(talmeron_pch PRIVATE ${TALMERON_PCH})
