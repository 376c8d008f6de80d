# Helpers that give every folder the same shape: one library target per source folder, one test
# program per test folder labelled with the folder's path (platform/rtl -> platform-rtl).

function(vlet_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  # g++ 12 at -O3 (Release, the packagers' build) reports overlapping copies and out-of-bounds or
  # overflowing moves inside the standard library's own inlined string and vector code (a plain
  # concatenation of two strings draws one): known false positives of the 12 series, in many files of
  # every folder. Only there are they off; the bare configuration (RelWithDebInfo, -O2), which CI
  # builds, keeps all three.
  # In a batch every file is an included one to g++, where this warning is meant for headers: it then
  # reports each class of a file that holds a type of the file's own unnamed namespace. Compiled file by
  # file (a bare configuration, the developers' trees) it reports only a class of a header that holds a
  # type of a header's unnamed namespace, a different class in each file that includes it: an error
  # there, for the product code and the tests alike. CI's trees are batched or clang's, so
  # scripts/check_header_namespaces.py refuses such a namespace in a header.
  get_target_property(batched ${target} UNITY_BUILD)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND batched)
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  elseif(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Werror=subobject-linkage)
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Wno-restrict -Wno-array-bounds -Wno-stringop-overflow>)
  endif()
endfunction()

# vlet_precompiled(<target> <owner> [<headers...>]): the owner compiles the headers once per build tree
# and the target reuses them, so the two must share their options. Under g++ a file that cannot use
# them fails to build instead of quietly parsing the headers again.
function(vlet_precompiled target owner)
  if(target STREQUAL owner)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  else()
    target_precompile_headers(${target} REUSE_FROM ${owner})
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Werror=invalid-pch)
  endif()
endfunction()

# vlet_batches(<target> <size>): in a target built in batches (its UNITY_BUILD, which CMAKE_UNITY_BUILD
# gives every target, and VLET_BATCH_TESTS the tests' own) the target's files are batched by
# the folder they sit in, <size> to a batch in the order of their names: a new file moves only the
# later batches of its own folder (each moved batch a miss in the compiler cache), not every later
# batch of the target. Sixteen product files, not eight: the headers a batch parses once are most of
# a file's compile, and a cold two-core CI run spends a third of its time in these trees. Thirty-two
# test files: unoptimised, a test file's compile is mostly the inline code of the headers and of
# GoogleTest's macros that its batch emits once (two batches of sixteen took a tenth more than one of
# thirty-two, under either compiler), while optimised product code is mostly its own. Files kept out
# of the batches (SKIP_UNITY_BUILD_INCLUSION) compile on their own.
function(vlet_batches target size)
  get_target_property(batched ${target} UNITY_BUILD)
  if(NOT batched)
    return()
  endif()
  set_property(TARGET ${target} PROPERTY UNITY_BUILD_MODE GROUP)
  get_target_property(sources ${target} SOURCES)
  set(absolute "")
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.(cpp|c)$")
      get_filename_component(source ${source} ABSOLUTE)
      list(APPEND absolute ${source})
    endif()
  endforeach()
  list(SORT absolute)
  set(folders "")
  foreach(source IN LISTS absolute)
    get_source_file_property(alone ${source} SKIP_UNITY_BUILD_INCLUSION)
    if(alone)
      continue()
    endif()
    get_filename_component(dir ${source} DIRECTORY)
    file(RELATIVE_PATH dir ${PROJECT_SOURCE_DIR} ${dir})
    string(MAKE_C_IDENTIFIER "${dir}" key)
    if(NOT DEFINED count_${key})
      set(count_${key} 0)
    endif()
    math(EXPR batch "${count_${key}} / ${size}")
    math(EXPR count_${key} "${count_${key}} + 1")
    set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${key}_${batch})
  endforeach()
endfunction()

# The product code (libraries and the program; not tests or benchmarks) admits no warning, from g++
# or clang. The standard headers that most product files include are precompiled: under g++ once
# (platform_rtl carries them), under clang once per target, as the fuzz build compiles some targets
# with options of their own. Parsing them was most of a file's compile when the clang tree compiled
# every file on its own. A file that uses a standard name without including its header still builds;
# scripts/check_std_includes.py (label scripts) refuses it instead.
set(VLET_PRECOMPILED_STD <algorithm> <array> <cmath> <cstring> <functional> <iterator> <limits> <map> <memory>
  <mutex> <ostream> <stdexcept> <string> <system_error> <tuple> <unordered_map> <vector>)
function(vlet_product_code target)
  set_property(GLOBAL APPEND PROPERTY VLET_PRODUCT_TARGETS ${target})
  set_property(TARGET ${target} PROPERTY VLET_FOLDER ${CMAKE_CURRENT_SOURCE_DIR})
  vlet_warnings(${target})
  vlet_batches(${target} 16)
  if(VLET_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    vlet_precompiled(${target} platform_rtl ${VLET_PRECOMPILED_STD})
  elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_precompile_headers(${target} PRIVATE ${VLET_PRECOMPILED_STD})
  endif()
endfunction()

# The tests' own code (the test programs and their support libraries) is compiled unoptimised: it runs
# little next to the library code it calls, and optimising what GoogleTest's macros expand to took
# most of the tests' build. GoogleTest's headers, the bulk of every test file, are precompiled once
# per build tree (test_support carries them). VLET_BATCH_TESTS batches them in a tree that compiles the
# product code file by file (a developer's tree that wants its tests built fast): batching halves the
# tests' build there.
function(vlet_test_code target)
  if(VLET_BATCH_TESTS)
    set_property(TARGET ${target} PROPERTY UNITY_BUILD ON)
  endif()
  set_property(GLOBAL APPEND PROPERTY VLET_TEST_TARGETS ${target})
  set_property(TARGET ${target} PROPERTY VLET_FOLDER ${CMAKE_CURRENT_SOURCE_DIR})
  # A wait that answers whether its event came ([[nodiscard]], tests/support/PumpMessages.h) is never
  # left unread: a test that drops it would pass on the timeout.
  target_compile_options(${target} PRIVATE -O0 -Werror=unused-result)
  vlet_batches(${target} 32)
  vlet_precompiled(${target} test_support <gtest/gtest.h> <gmock/gmock.h>)
endfunction()

# vlet_folder_sources(<variable>): every .cpp in the calling folder and its subfolders, but for the
# subfolders with a CMakeLists.txt of their own, which make a target of their own.
function(vlet_folder_sources variable)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE nested CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list_file IN LISTS nested)
    get_filename_component(dir ${list_file} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${dir}/")
  endforeach()
  # The X11 headers define names of their own (BOOL, Status, None ...) that clash with the platform's:
  # a file that includes them is compiled on its own, outside the batches.
  foreach(source IN LISTS sources)
    file(STRINGS ${source} x11 REGEX "^#include <X11/")
    if(x11)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# vlet_folder_library(<target> DEPS <targets...> [LIBS <external libraries...>])
# Sources are every .cpp in the calling folder and its subfolders that belong to no other target
# (subfolders with a CMakeLists.txt of their own are skipped).
function(vlet_folder_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;LIBS" ${ARGN})
  vlet_folder_sources(sources)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} ${ARG_LIBS})
  vlet_product_code(${target})
endfunction()

# vlet_test_program(<program> <sources...> DEPS <targets...>): a GoogleTest program with the shared
# test support (tests/support) and its main.
function(vlet_test_program exe)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${exe} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${exe} PRIVATE ${ARG_DEPS} test_support GTest::gtest GTest::gmock)
  target_include_directories(${exe} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  vlet_test_code(${exe})
  vlet_warnings(${exe})
  # An unbraced if around an EXPECT macro (an if-else itself) draws g++'s dangling-else warning; the
  # tests fail to build on it (the product code fails on every warning already).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${exe} PRIVATE -Werror=dangling-else)
  endif()
endfunction()

# vlet_folder_tests(<label> DEPS <targets...>): one GoogleTest program from every .cpp of the folder,
# labelled <label>, which must be the folder's path under tests/ (tests/chart/desktop: chart-desktop).
function(vlet_folder_tests label)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  # The label is the folder's path: the scripts pick tests by label (ctest -L, -LE), and a label of
  # another shape would drop out of them unseen.
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "-" path_label ${folder})
  if(NOT label STREQUAL path_label)
    message(FATAL_ERROR "tests/${folder}: label ${label}; a folder's tests are labelled with its path, ${path_label}")
  endif()
  vlet_folder_sources(sources)
  set(exe test-${label})
  vlet_test_program(${exe} ${sources} DEPS ${ARG_DEPS})
  gtest_discover_tests(${exe}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES LABELS ${label}
    ENVIRONMENT "VLET_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# vlet_vectorized(<sources...>): files whose loops are written for the vectorizer, which -O2 runs
# only in its cheapest form, are compiled at -O3. They parse their headers themselves: g++ 12
# crashes on such a file that reuses the tree's precompiled headers in the sanitizer builds.
function(vlet_vectorized)
  set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    PROPERTIES COMPILE_OPTIONS "-O3" SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# vlet_check_test_folders(): fails the configuration when a folder under tests/ has a CMakeLists.txt
# that the build never reads (a folder missing from VLET_FOLDERS, a nested folder its parent does not
# add): its tests would run nowhere, and nothing would say so.
function(vlet_check_test_folders)
  set(read "")
  set(pending ${PROJECT_SOURCE_DIR})
  while(pending)
    list(POP_FRONT pending dir)
    list(APPEND read ${dir})
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND pending ${subdirs})
  endwhile()
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/*/CMakeLists.txt)
  foreach(list_file IN LISTS lists)
    get_filename_component(dir ${list_file} DIRECTORY)
    if(NOT dir IN_LIST read)
      file(RELATIVE_PATH shown ${PROJECT_SOURCE_DIR} ${list_file})
      message(FATAL_ERROR "${shown} is never read: its tests would not run")
    endif()
  endforeach()
endfunction()

# vlet_write_targets(<file> <kind>): each target of the kind (PRODUCT: the product code, TEST: the
# test programs and their support) on a line of its own, for scripts/check_includes.py and
# scripts/check_own_names.py: name, type, folder, the targets and libraries it links (directly), its
# sources, and those of them compiled on their own, outside the batches; fields separated by a tab,
# lists by ";".
function(vlet_write_targets file kind)
  get_property(targets GLOBAL PROPERTY VLET_${kind}_TARGETS)
  set(text "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(folder ${target} VLET_FOLDER)
    get_target_property(links ${target} LINK_LIBRARIES)
    get_target_property(sources ${target} SOURCES)
    set(absolute "")
    set(apart "")
    foreach(source IN LISTS sources)
      get_filename_component(source ${source} ABSOLUTE BASE_DIR ${folder})
      list(APPEND absolute ${source})
      get_source_file_property(alone ${source} DIRECTORY ${folder} SKIP_UNITY_BUILD_INCLUSION)
      if(alone)
        list(APPEND apart ${source})
      endif()
    endforeach()
    string(APPEND text "${target}\t${type}\t${folder}\t${links}\t${absolute}\t${apart}\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()
