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

option(PENNARO_PCH "Precompile the common headers: Qt's for the Qt folders, GoogleTest's for the test programs" OFF)

# Precompiled headers pay with clang (a Qt test file compiles in about half the
# time) but cost time with GCC 12, so scripts/test.sh turns them on for the
# trees clang builds. Every file still includes what it uses: a build without
# them, as GCC's is, needs it.
# One header serves each kind of target: a Qt folder's library ("qt"), a Qt
# folder's test program ("qt_tests", with QTest), another folder's test program
# ("tests"). Each is made once, by a target of its own that compiles nothing
# else, instead of once for every target (about 6 s each). clang refuses at
# the build a header made with another value of a macro the target defines,
# or with other code options, so the maker takes only what all its users
# share: it links what they link, but not Qt6::Test, whose folder macros
# differ from target to target; it takes QtTest's headers and macro by hand.
# A macro that only the user defines (the render folder) is no conflict.
function(pennaro_precompiled_header kind out)
  set(maker pennaro_pch_${kind})
  if(NOT TARGET ${maker})
    set(source ${CMAKE_BINARY_DIR}/${maker}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// Only the precompiled header is made here.\n")
    add_library(${maker} OBJECT ${source})
    set(headers <algorithm> <functional> <map> <memory> <string> <vector>)
    if(kind MATCHES "^qt")
      list(APPEND headers <QApplication> <QComboBox> <QImage> <QLineEdit> <QMainWindow> <QMenu> <QPainter>
           <QPushButton> <QTimer> <QWidget>)
      target_link_libraries(${maker} PRIVATE Qt6::Widgets Qt6::Gui)
    endif()
    if(kind MATCHES "tests$")
      list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
      target_link_libraries(${maker} PRIVATE testsupport GTest::gtest GTest::gmock)
    endif()
    if(kind STREQUAL "qt_tests")
      list(APPEND headers <QTest>)
      find_package(Qt6 REQUIRED COMPONENTS Test)
      target_include_directories(${maker} SYSTEM PRIVATE $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
      target_compile_definitions(${maker} PRIVATE QT_TESTLIB_LIB)
    endif()
    target_precompile_headers(${maker} PRIVATE ${headers})
  endif()
  set(${out} ${maker} PARENT_SCOPE)
endfunction()

function(pennaro_precompile target kind)
  pennaro_precompiled_header(${kind} maker)
  set_target_properties(${target} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM ${maker})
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
  # Only a folder that found Qt precompiles Qt's headers; the others must not see them.
  set(qt OFF)
  if(TARGET Qt6::Widgets)
    set(qt ON)
  endif()
  if(PENNARO_PCH AND qt AND sources)
    pennaro_precompile(${name} qt)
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
    if(PENNARO_PCH AND qt)
      pennaro_precompile(${name}_tests qt_tests)
    elseif(PENNARO_PCH)
      pennaro_precompile(${name}_tests tests)
    endif()
    gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=Europe/Berlin")
  endif()
endfunction()
