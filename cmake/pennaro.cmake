# Build rules shared by every folder: a folder is one static library made of its
# *.cpp files, and one test program made of its *_test.cpp files.

set(PENNARO_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Werror)
# GCC 12 at -O3 warns inside its own std::string (overlapping memcpy, GCC bug
# 105651; uninitialised members of string aggregates): warnings, not errors,
# so a release build does not fail on the library's headers.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND PENNARO_WARNINGS -Wno-error=restrict -Wno-error=maybe-uninitialized)
endif()

# Qt's keyword macros (slots, signals, emit) would take those words from the
# code of any file that sees a Qt header, a precompiled one too.
add_compile_definitions(QT_NO_KEYWORDS)

option(PENNARO_FUZZ "Build the fuzz targets in each folder's fuzz/ (needs clang)" OFF)

if(PENNARO_FUZZ)
  add_compile_options(-fsanitize=address,undefined,fuzzer-no-link -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  set(PENNARO_WARNINGS -Wall -Wextra)
elseif(PENNARO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

option(PENNARO_PCH "Precompile the common Qt and GoogleTest headers of the Qt folders' libraries and tests" OFF)

# Precompiled headers pay with clang (a Qt test file compiles in about half the
# time) but cost time with GCC 12, and they pay only where a folder's files all
# include Qt. So scripts/test.sh turns them on for its sanitizer tree, which clang
# builds. Every file still includes what it uses: the normal tree checks that.
function(pennaro_precompile target with_test)
  set(headers <algorithm> <functional> <map> <memory> <string> <vector>
      <QApplication> <QComboBox> <QImage> <QLineEdit> <QMainWindow> <QMenu> <QPainter>
      <QPushButton> <QTimer> <QWidget>)
  if(with_test)
    list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  if(with_test STREQUAL "qt")
    list(APPEND headers <QTest>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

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
  # Only a folder that found Qt precompiles; the others must not see Qt's headers.
  set(pch OFF)
  if(PENNARO_PCH AND TARGET Qt6::Widgets)
    set(pch ON)
  endif()
  if(pch AND sources)
    pennaro_precompile(${name} OFF)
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
    if(pch)
      if("Qt6::Test" IN_LIST ARG_TEST_DEPS OR "Qt6::Test" IN_LIST ARG_DEPS)
        pennaro_precompile(${name}_tests qt)
      else()
        pennaro_precompile(${name}_tests ON)
      endif()
    endif()
    gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=Europe/Berlin")
  endif()
endfunction()
