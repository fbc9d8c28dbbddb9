# Test and benchmark helpers.
#
#   deck_add_test(<name> LABELS <label>... SOURCES <file>... [LIBS <target>...] [GUI] [OWN_MAIN])
#
# builds one GoogleTest executable and registers it with CTest under the given labels
# (core, model, runtime, ui, rpc, ap, sdm, pde; GUI adds the label gui). Fixtures and samples are
# found through FixturesDir() and SamplesDir() (tests/support/TestPaths.h), never through the
# current folder; what a test leaves for people to look at (screenshots) goes into ArtifactsDir(),
# the build tree's folder test-artifacts/<name>. The shared main sets the C locale from the
# environment, as every program of ours does, and reports a program whose every test was skipped
# (GTEST_SKIP) to CTest as skipped; OWN_MAIN leaves main to the test (toolkit tests that start an
# application object). GUI tests carry the toolkit's leak suppressions for the sanitizer build
# (testing/lsan) and run one at a time.
#
#   deck_add_bench(<name> SOURCES <file>... [LIBS <target>...])
#
# builds one Google Benchmark executable when DECK_BENCH is on; benchmarks never run under CTest.

enable_testing()

# Test code is compiled without debug information (tests/ adds this to its whole folder), as the
# programs are linked without it; the sanitizer builds keep it for their reports. The test
# programs' own sources are compiled at -O1 (deck_add_test); the support libraries, which the
# benchmarks link too, keep the tree's optimisation.
if(SANITIZE OR TSAN)
    set(DECK_TEST_DEBUG_OPTIONS "")
else()
    set(DECK_TEST_DEBUG_OPTIONS -g0)
endif()
set(DECK_TEST_COMPILE_OPTIONS -O1 ${DECK_TEST_DEBUG_OPTIONS})

# The declarations of the test paths, for test programs and the support libraries they link.
add_library(deck_test_paths INTERFACE)
target_include_directories(deck_test_paths INTERFACE ${PROJECT_SOURCE_DIR}/tests/support)

# Their definitions, compiled once for all test programs and once for all benchmarks: each
# program finds its own artifact folder, <artifacts>/<program>, from its name.
function(deck_add_test_paths target artifacts)
    add_library(${target} OBJECT ${PROJECT_SOURCE_DIR}/tests/support/TestPaths.cpp)
    target_link_libraries(${target} PRIVATE deck_test_paths)
    target_compile_definitions(${target} PRIVATE
        DECK_SOURCE_DIR="${PROJECT_SOURCE_DIR}" DECK_ARTIFACTS_DIR="${artifacts}")
    target_compile_options(${target} PRIVATE ${DECK_TEST_COMPILE_OPTIONS})
endfunction()
deck_add_test_paths(deck_test_folders ${PROJECT_BINARY_DIR}/test-artifacts)
deck_add_test_paths(deck_bench_folders ${PROJECT_BINARY_DIR}/bench-artifacts)

find_package(GTest REQUIRED)
if(DECK_BENCH)
    find_package(benchmark REQUIRED)
endif()

# Every test and benchmark program holds the static layers whole; in the default build they are
# linked without debug information, which would take gigabytes. The sanitizer builds keep it for
# their reports, and the libraries keep theirs.
function(deck_link_without_debug_info target)
    if(NOT SANITIZE AND NOT TSAN)
        target_link_options(${target} PRIVATE -Wl,--strip-debug)
    endif()
endfunction()

# Sets `out` to the sources of test program `target`: its C++ sources are compiled eight
# together, through unity sources of the build tree, so that the test framework's and the
# toolkit's headers are parsed once per eight. A unity source includes its sources by a path
# relative to itself, so it reads the same in every clone and the compiler cache shares its
# object; a file-local name must not repeat among one program's sources. A program of a single
# source compiles it as it is.
set(DECK_UNITY_BATCH 8)
function(deck_unity_sources out target)
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}.unity)
    set(sources "")
    set(batches "")
    foreach(source IN LISTS ARGN)
        get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        # Generated sources are left out: the unity source would not wait for them.
        string(FIND ${path} ${PROJECT_BINARY_DIR}/ generated)
        if(path MATCHES "\\.cpp$" AND NOT generated EQUAL 0)
            list(APPEND batches ${path})
        else()
            list(APPEND sources ${path})
        endif()
    endforeach()
    list(LENGTH batches count)
    if(count LESS 2)
        set(${out} ${sources} ${batches} PARENT_SCOPE)
        return()
    endif()
    set(text "")
    set(index 0)
    set(done 0)
    set(unity 0)
    foreach(path IN LISTS batches)
        file(RELATIVE_PATH relative ${dir} ${path})
        string(APPEND text "#include \"${relative}\"\n")
        math(EXPR index "${index} + 1")
        math(EXPR done "${done} + 1")
        if(index EQUAL DECK_UNITY_BATCH OR done EQUAL count)
            set(file ${dir}/unity_${unity}.cpp)
            file(CONFIGURE OUTPUT ${file} CONTENT "${text}" @ONLY)
            list(APPEND sources ${file})
            math(EXPR unity "${unity} + 1")
            set(text "")
            set(index 0)
        endif()
    endforeach()
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

# The shared main of the test programs.
add_library(deck_test_main OBJECT ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
target_link_libraries(deck_test_main PRIVATE GTest::gtest)
target_compile_options(deck_test_main PRIVATE ${DECK_TEST_COMPILE_OPTIONS})

function(deck_add_test name)
    cmake_parse_arguments(ARG "GUI;OWN_MAIN" "" "LABELS;SOURCES;LIBS" ${ARGN})
    deck_unity_sources(sources ${name} ${ARG_SOURCES})
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE deck_test_folders deck_test_paths ${ARG_LIBS} GTest::gtest
        GTest::gmock)
    if(NOT ARG_OWN_MAIN)
        target_link_libraries(${name} PRIVATE deck_test_main)
    endif()
    target_compile_options(${name} PRIVATE ${DECK_TEST_COMPILE_OPTIONS})
    # Its language tables record the texts they lack (UILanguageManager::TakeMissingTexts).
    set_target_properties(${name} PROPERTIES DECK_RECORD_MISSING_TEXTS ON)
    # A test's fixture class in an unnamed namespace is, to GCC, a type of another file when
    # its source is compiled through a unity source.
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    deck_link_without_debug_info(${name})
    set(labels ${ARG_LABELS})
    if(ARG_GUI)
        list(APPEND labels gui)
        target_link_libraries(${name} PRIVATE toolkit_leak_suppressions)
    endif()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "${labels}" TIMEOUT 300)
    if(NOT ARG_OWN_MAIN)
        # The shared main's answer when every test that ran was skipped.
        set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
    endif()
    if(ARG_GUI)
        # GUI tests share the one virtual display, its pointer and its keyboard focus: they run
        # one at a time, beside the other tests.
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK display)
    endif()
endfunction()

function(deck_add_bench name)
    if(NOT DECK_BENCH)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE deck_bench_folders deck_test_paths ${ARG_LIBS}
        benchmark::benchmark_main)
    deck_link_without_debug_info(${name})
endfunction()
