# Run by ctest before and after the tests (a fixture of every test suite):
# the tests write only inside their temporary folders, so the source tree
# must be as they found it. MODE=record keeps the state of ${SOURCE} in
# ${STATE}; MODE=compare fails when it changed (unless the golden files were
# being rewritten, ZEVAZ_UPDATE_GOLDEN=1). The state: what git status lists
# and a hash of the difference with HEAD. Without git the tree is not compared.
execute_process(COMMAND git -C "${SOURCE}" status --porcelain=v1 --untracked-files=all
                OUTPUT_VARIABLE status RESULT_VARIABLE status_result ERROR_QUIET)
execute_process(COMMAND git -C "${SOURCE}" diff HEAD --no-ext-diff --binary
                OUTPUT_VARIABLE difference RESULT_VARIABLE diff_result ERROR_QUIET)
if(NOT status_result EQUAL 0 OR NOT diff_result EQUAL 0)
  message(STATUS "git cannot read ${SOURCE}: the source tree is not compared")
  file(REMOVE "${STATE}")
  return()
endif()
string(SHA1 difference_hash "${difference}")
set(state "${status}difference with HEAD: ${difference_hash}\n")
if(MODE STREQUAL "record")
  file(WRITE "${STATE}" "${state}")
  return()
endif()
if(NOT EXISTS "${STATE}")
  message(STATUS "no state recorded before the tests: the source tree is not compared")
  return()
endif()
file(READ "${STATE}" before)
if(NOT before STREQUAL state)
  if("$ENV{ZEVAZ_UPDATE_GOLDEN}" STREQUAL "1")
    message(STATUS "the source tree changed while the golden files were rewritten:\n${state}")
    return()
  endif()
  message(FATAL_ERROR "The tests changed the source tree ${SOURCE}.\nBefore:\n${before}\nAfter:\n${state}")
endif()
message(STATUS "the source tree is as the tests found it")
