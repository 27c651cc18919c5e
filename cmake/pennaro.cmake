# Build rules shared by every folder: a folder is one static library made of its
# *.cpp files, and one test program made of its *_test.cpp files.

set(PENNARO_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Werror)
# GCC 12 at -O3 warns inside its own std::string (overlapping memcpy, GCC bug
# 105651; uninitialised members of string aggregates): warnings, not errors,
# so a release build does not fail on the library's headers.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND PENNARO_WARNINGS -Wno-error=restrict -Wno-error=maybe-uninitialized)
endif()

option(PENNARO_FUZZ "Build the fuzz targets in each folder's fuzz/ (needs clang)" OFF)

if(PENNARO_FUZZ)
  add_compile_options(-fsanitize=address,undefined,fuzzer-no-link -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  set(PENNARO_WARNINGS -Wall -Wextra)
elseif(PENNARO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# pennaro_module(NAME [DEPS lib...] [TEST_DEPS lib...])
# Globs the current folder (not its sub-folders): the library takes every .cpp
# except *_test.cpp and main.cpp, the test program NAME_tests every *_test.cpp.
# With PENNARO_FUZZ, each fuzz/NAME_fuzz.cpp becomes a libFuzzer program in
# build/fuzz/ instead of the tests.
function(pennaro_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  list(FILTER sources EXCLUDE REGEX "(_test|/main)\\.cpp$")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
  if(sources)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${PENNARO_WARNINGS})
  endif()
  file(GLOB fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*_fuzz.cpp)
  if(PENNARO_FUZZ)
    foreach(src ${fuzzers})
      get_filename_component(fuzzer ${src} NAME_WE)
      add_executable(${fuzzer} ${src})
      target_link_libraries(${fuzzer} PRIVATE ${name})
      target_link_options(${fuzzer} PRIVATE -fsanitize=fuzzer)
      set_target_properties(${fuzzer} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    endforeach()
    return()
  endif()
  if(tests)
    add_executable(${name}_tests ${tests})
    target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_TEST_DEPS} testsupport GTest::gtest GTest::gmock GTest::gtest_main)
    # Pictures a test draws for people to look at go below its build folder.
    target_compile_definitions(${name}_tests PRIVATE PENNARO_RENDER_DIR="${CMAKE_CURRENT_BINARY_DIR}/renders")
    target_compile_options(${name}_tests PRIVATE ${PENNARO_WARNINGS})
    gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=Europe/Berlin")
  endif()
endfunction()
