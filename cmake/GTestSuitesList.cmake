# Run by ctest: lists the suites of ZEVAZ_SUITES_BINARY into ZEVAZ_SUITES_LIST
# (when the binary or this script is newer) and adds one test per suite, with
# the environment and fixtures of ZEVAZ_SUITES_ENVIRONMENT and
# ZEVAZ_SUITES_FIXTURES as they are when ctest runs. A
# suite gets the time of many single tests: the longest (the killed runs)
# took over six minutes on a machine shared by several builds.
if(NOT EXISTS "${ZEVAZ_SUITES_BINARY}")
  add_test("${ZEVAZ_SUITES_BINARY}_NOT_BUILT" "${ZEVAZ_SUITES_BINARY}_NOT_BUILT")
  return()
endif()
if(NOT EXISTS "${ZEVAZ_SUITES_LIST}" OR "${ZEVAZ_SUITES_BINARY}" IS_NEWER_THAN "${ZEVAZ_SUITES_LIST}"
   OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${ZEVAZ_SUITES_LIST}")
  execute_process(COMMAND "${ZEVAZ_SUITES_BINARY}" --gtest_list_tests
                  ENV QT_QPA_PLATFORM=offscreen
                  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result
                  TIMEOUT 60)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${ZEVAZ_SUITES_BINARY} --gtest_list_tests failed (${result}): ${errors}")
  endif()
  set(content "")
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    # A suite line has no indentation and ends with a dot (parameterized
    # suites carry a comment after it).
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      set(suite "${CMAKE_MATCH_1}")
      if(NOT suite MATCHES "(^|/)DISABLED_")
        string(APPEND content
          "add_test([==[${ZEVAZ_SUITES_PREFIX}${suite}]==] \"${ZEVAZ_SUITES_BINARY}\" [==[--gtest_filter=${suite}.*]==])\n"
          "set_tests_properties([==[${ZEVAZ_SUITES_PREFIX}${suite}]==] PROPERTIES ENVIRONMENT \"\${ZEVAZ_SUITES_ENVIRONMENT}\"\n"
          "                     TIMEOUT 1800 FIXTURES_REQUIRED \"\${ZEVAZ_SUITES_FIXTURES}\")\n")
      endif()
    endif()
  endforeach()
  file(WRITE "${ZEVAZ_SUITES_LIST}.tmp" "${content}")
  file(RENAME "${ZEVAZ_SUITES_LIST}.tmp" "${ZEVAZ_SUITES_LIST}")
endif()
include("${ZEVAZ_SUITES_LIST}")
