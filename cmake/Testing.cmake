find_package(GTest REQUIRED)
include(GoogleTest)

# vmr_add_test(NAME SOURCES a.cpp b.cpp LIBS win16 ...)
# One GoogleTest executable; each TEST becomes a CTest test. Every test may use the shared
# helpers of tests/support.
function(vmr_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} vmr_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()
