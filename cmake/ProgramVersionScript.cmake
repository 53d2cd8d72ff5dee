# Run by cmake -P at each build: writes OUTPUT, the version header, when its text changes.
# SOURCE: the source folder; VERSION: the project's version.
set(version ${VERSION})
find_program(git git)
if(git)
  # Only the sources' own repository describes them: a tarball unpacked inside another working
  # tree must not take that tree's commit.
  execute_process(COMMAND ${git} -C ${SOURCE} rev-parse --show-toplevel
                  OUTPUT_VARIABLE top RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  file(REAL_PATH ${SOURCE} source)
  if(NOT failed)
    file(REAL_PATH ${top} top)
  endif()
  if(NOT failed AND top STREQUAL source)
    execute_process(COMMAND ${git} -C ${SOURCE} describe --always --dirty --match "v[0-9]*"
                    OUTPUT_VARIABLE described RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT failed AND NOT described STREQUAL "")
      set(version "${VERSION} (${described})")
    endif()
  endif()
endif()
set(text "// Made by the build from the project's version and git's description of the sources.\n")
string(APPEND text "#pragma once\n#define NIGHTFERRY_VERSION \"${version}\"\n")
set(old "")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUTPUT} "${text}")
endif()
