# md2_add_gtest(<target>)
# Registers a GoogleTest executable with CTest. Tests are listed when ctest
# runs, so suites that need a display find the one scripts/test provides.
include(GoogleTest)
find_package(GTest QUIET)

function(md2_add_gtest target)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${target} COMMAND ${target})
  else()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
