# kelvaro_gtest(NAME SOURCES ... LIBS ...): one GoogleTest executable, registered with CTest.
find_package(GTest REQUIRED)
include(GoogleTest)
function(kelvaro_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  kelvaro_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "KELVARO_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
