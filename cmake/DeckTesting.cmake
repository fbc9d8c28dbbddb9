# Test and benchmark helpers.
#
#   deck_add_test(<name> LABELS <label>... SOURCES <file>... [LIBS <target>...] [GUI] [OWN_MAIN])
#
# builds one GoogleTest executable and registers it with CTest under the given labels
# (core, model, runtime, ui, rpc, ap, sdm, pde; GUI adds the label gui). Fixtures and samples are
# found through DECK_FIXTURES and DECK_SAMPLES, never through the current folder; what a test
# leaves for people to look at (screenshots) goes into DECK_ARTIFACTS, the build tree's folder
# test-artifacts/<name>. The shared main sets the C locale from the environment, as every program
# of ours does, and reports a program whose every test was skipped (GTEST_SKIP) to CTest as
# skipped; OWN_MAIN leaves main to the test (toolkit tests that start an application object).
# GUI tests carry the toolkit's leak suppressions for the sanitizer build (testing/lsan) and run
# one at a time.
#
#   deck_add_bench(<name> SOURCES <file>... [LIBS <target>...])
#
# builds one Google Benchmark executable when DECK_BENCH is on; benchmarks never run under CTest.

enable_testing()
find_package(GTest REQUIRED)
if(DECK_BENCH)
    find_package(benchmark REQUIRED)
endif()

function(deck_add_test name)
    cmake_parse_arguments(ARG "GUI;OWN_MAIN" "" "LABELS;SOURCES;LIBS" ${ARGN})
    if(NOT ARG_OWN_MAIN)
        list(APPEND ARG_SOURCES ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
    target_compile_definitions(${name} PRIVATE
        DECK_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
        DECK_SAMPLES="${PROJECT_SOURCE_DIR}/samples"
        DECK_ARTIFACTS="${PROJECT_BINARY_DIR}/test-artifacts/${name}")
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
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark_main)
    target_compile_definitions(${name} PRIVATE
        DECK_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
        DECK_SAMPLES="${PROJECT_SOURCE_DIR}/samples")
endfunction()
