# One ctest test per GoogleTest suite of a test binary, instead of one per
# test case, named <binary>.<suite> (run one with ctest -R, or a single case
# with the binary's --gtest_filter). Each test process starts Qt and the embedded Firebird engine,
# which costs more than most single tests; a suite's cases share that start,
# and a failing suite still shows which case failed in its output.
#
#   zevaz_gtest_suites(<target> [ENVIRONMENT <var=value>...] [FIXTURES <fixture>...])
#
# Every suite requires the fixture zevaz_source_tree and the FIXTURES given.
# The suites are listed when ctest runs (like gtest_discover_tests'
# PRE_TEST mode) and listed again only when the binary changes.
set(_ZEVAZ_GTEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/GTestSuitesList.cmake)

function(zevaz_gtest_suites target)
  cmake_parse_arguments(S "" "" "ENVIRONMENT;FIXTURES" ${ARGN})
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  set(environment "${S_ENVIRONMENT}")
  set(fixtures zevaz_source_tree ${S_FIXTURES})
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(ZEVAZ_SUITES_BINARY \"$<TARGET_FILE:${target}>\")
set(ZEVAZ_SUITES_PREFIX \"${target}.\")
set(ZEVAZ_SUITES_LIST \"${list_file}\")
set(ZEVAZ_SUITES_ENVIRONMENT \"${environment}\")
set(ZEVAZ_SUITES_FIXTURES \"${fixtures}\")
include(\"${_ZEVAZ_GTEST_SUITES_SCRIPT}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
