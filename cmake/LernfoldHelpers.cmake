# House functions for Lernfold's targets: one place sets the language level, the warnings and the
# test registration, so every folder's CMakeLists stays a plain list of sources.

function(_lf_common_options target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(LF_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # GCC 12 reports impossible overlaps inside std::string's own copies at -O2/-O3 (a known false
  # positive of its -Wrestrict); it would fail every optimised build.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# A unity build of the target, eight sources to a batch. GCC warns when a class in a header uses a type of
# the main file's anonymous namespace; in a batch every source is an included file, so each class of an
# anonymous namespace would be reported.
function(_lf_unity_batches target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# Qt targets run moc, uic and rcc; forms are found in forms/ whatever folder the target lives in.
function(_lf_qt_options target)
  set_target_properties(${target} PROPERTIES
    AUTOMOC ON
    AUTOUIC ON
    AUTORCC ON
    AUTOUIC_SEARCH_PATHS "${PROJECT_SOURCE_DIR}/forms")
endfunction()

# A library without QT may depend on no Qt module and on no library that has QT, so no Qt header can reach
# the model, the formats or the rules. Run once every target is known, since a dependency may be defined in
# a folder added later.
function(_lf_refuse_qt name)
  foreach(dep IN LISTS ARGN)
    if(TARGET ${dep})
      get_target_property(dep_qt ${dep} LF_QT)
      if(dep_qt)
        message(FATAL_ERROR "lf_add_library(${name}): depends on ${dep}, a Qt library; add QT or drop it")
      endif()
    endif()
  endforeach()
endfunction()

# Unity build of the libraries, for the same reason as the test programs' below: most sources of a window
# library include Qt Widgets and the model's headers, so compiled eight to a batch each batch reads and
# generates them once. CI's configurations turn it on; the dev build compiles each source on its own. A
# source whose anonymous namespace reuses a name of another source of its library breaks the batch: give
# one of the two a name of its own, or share the one definition through a header.
option(LF_UNITY_LIBS "Compile each library's sources in batches (unity build)" OFF)

# lf_add_library(NAME SOURCES ... [DEPENDS ...] [PRIVATE_DEPENDS ...] [QT])
# QT marks a window-layer library (moc, uic, rcc); model and format libraries never set it, and then may
# not depend on Qt.
function(lf_add_library name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "lf_add_library(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
  _lf_common_options(${name})
  if(LF_UNITY_LIBS)
    _lf_unity_batches(${name})
  endif()
  set_target_properties(${name} PROPERTIES LF_QT ${ARG_QT})
  if(ARG_QT)
    _lf_qt_options(${name})
  else()
    foreach(dep IN LISTS ARG_DEPENDS ARG_PRIVATE_DEPENDS)
      if(dep MATCHES "^Qt[0-9]*::")
        message(FATAL_ERROR "lf_add_library(${name}): depends on ${dep}; add QT or drop it")
      endif()
    endforeach()
    # A deferred call reads its variables when it runs, so the names are written into it now.
    cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]]
      CALL _lf_refuse_qt ${name} ${ARG_DEPENDS} ${ARG_PRIVATE_DEPENDS})")
  endif()
endfunction()

# Unity build of the test programs: the units of one program include the same heavy headers (Qt Widgets,
# GoogleTest, the standard library) and expand the same inline code, so compiled eight to a batch they
# are read and generated once a batch; that more than halves the test programs' build. CI's
# configurations turn it on; the dev build compiles each source on its own, and so still shows a source
# that does not include what it uses. The sources of a batch share their anonymous namespaces: a source
# that reuses a name of another source of its program is kept out of the batches in its folder's
# CMakeLists.txt (SKIP_UNITY_BUILD_INCLUSION).
option(LF_UNITY_TESTS "Compile each test program's sources in batches (unity build)" OFF)

# Options for the test programs' own code alone. The optimised build compiles them without optimisation:
# what they test is the libraries, which keep the build's optimisation, and a test program's code takes
# less than half the time to compile so.
set(LF_TEST_COMPILE_OPTIONS "" CACHE STRING "Compile options for the test programs' own sources")

# How CTest runs a test program. 0: one CTest case per test, each in a process of its own, found by
# gtest_discover_tests. N > 0: the program as N CTest cases, each a process that runs its share of the
# tests in turn (GoogleTest's sharding); for the sanitizer run, where starting a process with its runtime
# and Qt costs more than most tests. A failing shard prints the GoogleTest output of its tests.
set(LF_TEST_SHARDS 0 CACHE STRING "Run each test program as this many CTest cases (0: one case per test)")

# lf_add_test(NAME SOURCES ... [DEPENDS ...] [NEEDS_GUI] [SCREENS file])
# NEEDS_GUI tests get a QApplication on the offscreen platform (unless another platform is set). SCREENS
# gives that platform the screens a file of its configuration sets out, in place of its one 800x600 screen.
function(lf_add_test name)
  cmake_parse_arguments(ARG "NEEDS_GUI" "SCREENS" "SOURCES;DEPENDS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "lf_add_test(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(ARG_SCREENS AND NOT ARG_NEEDS_GUI)
    message(FATAL_ERROR "lf_add_test(${name}): SCREENS needs NEEDS_GUI")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_SCREENS)
    # The window tests' entry, compiled for this program with its screens.
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/TestMainGui.cpp)
    target_compile_definitions(${name} PRIVATE LF_TEST_SCREENS="${ARG_SCREENS}")
    target_link_libraries(${name} PRIVATE Qt6::Widgets Qt6::Test)
    _lf_qt_options(${name})
  elseif(ARG_NEEDS_GUI)
    target_link_libraries(${name} PRIVATE lf_test_support_gui Qt6::Test)
    _lf_qt_options(${name})
  else()
    target_link_libraries(${name} PRIVATE lf_test_support_main)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} lf_test_support GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE LF_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  _lf_common_options(${name})
  target_compile_options(${name} PRIVATE ${LF_TEST_COMPILE_OPTIONS})
  if(LF_UNITY_TESTS)
    _lf_unity_batches(${name})
  endif()
  set(env "")
  if(ARG_NEEDS_GUI)
    set(env "QT_QPA_PLATFORM=offscreen")
  endif()
  if(LF_TEST_SHARDS GREATER 0)
    # The larger programs start first (COST), so the run does not end waiting on one of their shards. A
    # shard runs many tests, so its limit is longer than one test's. run-shard runs a shard once more where
    # only the leak checker's own tracer failed after the last test.
    list(LENGTH ARG_SOURCES cost)
    foreach(index RANGE 1 ${LF_TEST_SHARDS})
      math(EXPR shard "${index} - 1")
      set(test ${name}.${index}of${LF_TEST_SHARDS})
      set(shard_env ${env} GTEST_TOTAL_SHARDS=${LF_TEST_SHARDS} GTEST_SHARD_INDEX=${shard})
      add_test(NAME ${test} COMMAND ${PROJECT_SOURCE_DIR}/tests/support/run-shard $<TARGET_FILE:${name}>)
      set_tests_properties(${test} PROPERTIES TIMEOUT 900 COST ${cost} ENVIRONMENT "${shard_env}")
    endforeach()
  else()
    # A case that blocks (a window left waiting for input, a deadlock) fails after five minutes instead of
    # holding the whole run.
    set(props TIMEOUT 300)
    if(env)
      list(APPEND props ENVIRONMENT "${env}")
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
  endif()
endfunction()

# lf_add_bench(NAME SOURCES ... [DEPENDS ...])
function(lf_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "lf_add_bench(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} benchmark::benchmark)
  _lf_common_options(${name})
endfunction()
