# Writes a manual page from a template and the program's own --help text, so the two never
# differ, and its gzip -9n copy for installing.
# Run as: cmake -DPROGRAM=path/to/program -DTEMPLATE=page.in -DOUT=page -DVERSION=x.y
#               -DDATE=YYYY-MM-DD -P ManPage.cmake
# The template holds @HELP@ (the --help text, after its first line with -DSTRIP_FIRST_LINE=ON),
# @VERSION@ and @DATE@.
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed: ${status}")
endif()
# troff: a backslash is written \e, and a line may not start with a dot or an apostrophe.
string(REPLACE "\\" "\\e" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
if(STRIP_FIRST_LINE)
  string(REGEX REPLACE "^[^\n]*\n" "" help "${help}")
endif()
# Options are typed with minus signs, not hyphens.
string(REPLACE "-" "\\-" help "${help}")
set(HELP "${help}")
configure_file(${TEMPLATE} ${OUT} @ONLY)
execute_process(COMMAND gzip -9n -c ${OUT} OUTPUT_FILE ${OUT}.gz RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip ${OUT} failed: ${status}")
endif()
