# One warning set for every target of the project. Narrowing conversions warn, sign changes do
# not (an int index into a container is the rule here, not a fault). Formats are checked, but
# not for being literals: the program's texts, formats included, come from its text pool.
function(kelpo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wpedantic
                         -Wconversion -Wno-sign-conversion -Wformat=2 -Wno-format-nonliteral)
  if(KELPO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A static library made of every .cpp of the current folder.
function(kelpo_library name)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  kelpo_warnings(${name})
endfunction()

# A GoogleTest executable made of every .cpp of the current folder, registered with CTest.
function(kelpo_test name)
  cmake_parse_arguments(T "" "LABEL" "LIBS" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/tests")
  target_compile_definitions(${name} PRIVATE KELPO_SHARED_DIR="${KELPO_SHARED_DIR}"
                                             KELPO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  kelpo_warnings(${name})
  # Temporary files go to this build's own folder: other checkouts on the machine run the same
  # tests with the same file names at the same time.
  gtest_discover_tests(${name} PROPERTIES LABELS ${T_LABEL} ENVIRONMENT "TMPDIR=${KELPO_TEST_TMPDIR}"
                       DISCOVERY_TIMEOUT 60)
endfunction()
