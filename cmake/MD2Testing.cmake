# md2_add_gtest(<target> [SERIAL])
# Registers a GoogleTest executable with CTest. Tests are listed when ctest
# runs, so suites that need a display find the one scripts/test provides.
# SERIAL keeps the suite's tests from running beside any other test: for those
# that read what the screen shows or time what they do.
include(GoogleTest)

if(CMAKE_CROSSCOMPILING)
  # No GoogleTest is packaged for the target: build Debian's sources with the
  # cross compiler (GTest::gtest, GTest::gtest_main, GTest::gmock, ...).
  set(MD2_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources built for the target")
  if(NOT EXISTS ${MD2_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest sources not found in ${MD2_GOOGLETEST_SOURCE} (Debian package googletest)")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(${MD2_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    message(WARNING "No emulator for the target (Wine): the tests are built but cannot run here")
  endif()
else()
  find_package(GTest QUIET)
endif()

function(md2_add_gtest target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "SERIAL" "" "")
  if(CMAKE_CROSSCOMPILING)
    # One CTest test per suite: each start of a Wine process costs far more
    # than a test case does. The emulator is prepended to the command.
    add_test(NAME ${target} COMMAND ${target})
    if(ARG_SERIAL)
      set_tests_properties(${target} PROPERTIES RUN_SERIAL TRUE)
    endif()
  elseif(ARG_SERIAL)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES RUN_SERIAL TRUE)
  else()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# md2_bytes_as_array(<file> <array name> <out var>)
# Sets <out var> to the C++ definition of an unsigned char array holding the
# bytes of <file>, and reconfigures when the file changes.
function(md2_bytes_as_array file array out)
  file(READ "${file}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
  set(${out} "const unsigned char ${array}[] = {${hex}};\n" PARENT_SCOPE)
endfunction()
