# Lays out the report folders beside the program: for every site code in SITES, the folder
# DEST/REPORTS_<site> gets the common report files, then the site's own files (which replace
# common ones of the same name). Run with cmake -P; only changed files are copied.
#   -DSRC=<reports/files> -DDEST=<program folder> -DSITES=<code;code;...>
foreach(site ${SITES})
  set(target "${DEST}/REPORTS_${site}")
  file(MAKE_DIRECTORY "${target}")
  file(GLOB common "${SRC}/common/*.rpt")
  if(common)
    file(COPY ${common} DESTINATION "${target}")
  endif()
  file(GLOB own "${SRC}/${site}/*.rpt")
  if(own)
    file(COPY ${own} DESTINATION "${target}")
  endif()
endforeach()
# The reports every site reads from the program's own folder (reports/files/program) lie in
# DEST itself.
file(GLOB program "${SRC}/program/*.rpt")
if(program)
  file(COPY ${program} DESTINATION "${DEST}")
endif()
