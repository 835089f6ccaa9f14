# A folder of the source tree becomes one static library: every .cpp/.h directly in it
# (no recursion; subfolders are libraries of their own). Folders that hold no source yet
# define no target, so later subsystems can be added by creating files only.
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
    target_link_libraries(${target} INTERFACE ${live_deps})
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    return()
  endif()
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${live_deps})
endfunction()

# No precompiled header: measured on this code, a header of Qt's widgets precompiled is well over
# a hundred megabytes that every compile maps in, and the build took twice the processor time
# with it as without. Each file includes what it uses.
