# kelvaro_gtest(NAME SOURCES ... LIBS ...): one GoogleTest executable, registered with CTest.
find_package(GTest REQUIRED)
include(GoogleTest)
# A runtime folder of the tests' own in the build tree: the programs they start keep their
# one-copy locks there, never in the user's own folders.
set(KELVARO_TEST_RUNTIME ${PROJECT_BINARY_DIR}/test-runtime)
file(MAKE_DIRECTORY ${KELVARO_TEST_RUNTIME})
file(CHMOD ${KELVARO_TEST_RUNTIME} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(KELVARO_TEST_RUNTIME_SETTING "XDG_RUNTIME_DIR=set:${KELVARO_TEST_RUNTIME}")
# Every test carries a label saying what kind it is, so that a run can choose by kind:
#   unit     in-process or small-process tests, seconds in all: `make check`
#   long     exhaustive unit checks that take many seconds each
#   system   real windows under Xvfb, programs under load, the soak
#   package  the installed tree and the Debian package
#   browser  the page in Chromium
# A folder's tests take the label its kelvaro_test_folder call gives (KELVARO_TEST_LABEL); a
# folder that registers tests with add_test ends with kelvaro_label_tests().
set(KELVARO_TEST_LABEL unit)

# kelvaro_gtest(NAME SOURCES ... LIBS ... [LONG FILTER]): one GoogleTest executable, registered
# with CTest; the tests that FILTER matches (a gtest filter) are labelled long instead.
function(kelvaro_gtest name)
  cmake_parse_arguments(ARG "" "LONG" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  kelvaro_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  set(common DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  set(environment ENVIRONMENT "KELVARO_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
                  ENVIRONMENT_MODIFICATION "${KELVARO_TEST_RUNTIME_SETTING}")
  if(ARG_LONG)
    gtest_discover_tests(${name} ${common} TEST_FILTER "-${ARG_LONG}"
      PROPERTIES ${environment} LABELS ${KELVARO_TEST_LABEL})
    gtest_discover_tests(${name} ${common} TEST_FILTER "${ARG_LONG}"
      PROPERTIES ${environment} LABELS long)
  else()
    gtest_discover_tests(${name} ${common} PROPERTIES ${environment} LABELS ${KELVARO_TEST_LABEL})
  endif()
endfunction()

# Labels every test that add_test registered in the current folder with the folder's label.
function(kelvaro_label_tests)
  get_property(tests DIRECTORY PROPERTY TESTS)
  if(tests)
    set_tests_properties(${tests} PROPERTIES LABELS ${KELVARO_TEST_LABEL})
  endif()
endfunction()

# kelvaro_test_folder(DIR LABEL): the tests of one folder and those below it, labelled LABEL.
function(kelvaro_test_folder dir label)
  set(KELVARO_TEST_LABEL ${label})
  kelvaro_subdirectories(${dir})
endfunction()
