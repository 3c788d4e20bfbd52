# Writes BuildVersion.h: the project's version and, in a git checkout, the commit it was built
# from. Run at every build; the file is rewritten only when its text changes, so a build without
# a new commit compiles nothing again.
# Run as: cmake -DSOURCE_DIR=... -DOUT=.../BuildVersion.h -DVERSION=x.y -P BuildVersion.cmake
set(commit "")
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS ${SOURCE_DIR}/.git)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse --short=10 HEAD
                  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE status ERROR_QUIET)
  if(NOT status EQUAL 0)
    set(commit "")
  endif()
endif()
set(line "${VERSION}")
if(commit)
  set(line "${VERSION} (commit ${commit})")
endif()
set(text "// Written by cmake/BuildVersion.cmake at build time.
#pragma once
#define DEEPSHOT_VERSION \"${VERSION}\"
#define DEEPSHOT_VERSION_LINE \"${line}\"
")
set(old "")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()
