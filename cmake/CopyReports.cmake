# Lays out the report folders beside the program: for every site code in SITES, the folder
# DEST/REPORTS_<site> gets the site's own files and, for every other name, the common file. Run
# with cmake -P; a file is written only where its content differs from the one it must hold.
#   -DSRC=<reports/files> -DDEST=<program folder> -DSITES=<code;code;...>
#
# Each name is copied once, from the one file it must hold, and compared by content, never by
# time stamp: file(COPY) skips a file whose time stamp is within a second of the destination's,
# and a fresh clone writes every source in the same second, so a site's own file laid over the
# common one it had just copied was skipped and the site printed the common layout.
cmake_minimum_required(VERSION 3.21) # file(COPY_FILE ... ONLY_IF_DIFFERENT)

function(talmeron_lay_report file destination)
  get_filename_component(name "${file}" NAME)
  file(COPY_FILE "${file}" "${destination}/${name}" ONLY_IF_DIFFERENT)
endfunction()

file(GLOB common "${SRC}/common/*.rpt")
foreach(site ${SITES})
  set(target "${DEST}/REPORTS_${site}")
  file(MAKE_DIRECTORY "${target}")
  file(GLOB own "${SRC}/${site}/*.rpt")
  set(own_names)
  foreach(file ${own})
    get_filename_component(name "${file}" NAME)
    list(APPEND own_names "${name}")
    talmeron_lay_report("${file}" "${target}")
  endforeach()
  foreach(file ${common})
    get_filename_component(name "${file}" NAME)
    if(NOT name IN_LIST own_names)
      talmeron_lay_report("${file}" "${target}")
    endif()
  endforeach()
endforeach()
# The reports every site reads from the program's own folder (reports/files/program) lie in
# DEST itself.
file(GLOB program "${SRC}/program/*.rpt")
foreach(file ${program})
  talmeron_lay_report("${file}" "${DEST}")
endforeach()
