# Test and benchmark helpers.
#
#   deck_add_test(<name> LABELS <label>... SOURCES <file>... [LIBS <target>...] [GUI] [OWN_MAIN])
#
# builds one GoogleTest executable and registers it with CTest under the given labels
# (core, model, runtime, ui, rpc, ap, sdm, pde; GUI adds the label gui). Fixtures and samples are
# found through FixturesDir() and SamplesDir() (tests/support/TestPaths.h), never through the
# current folder; what a test leaves for people to look at (screenshots) goes into ArtifactsDir(),
# the build tree's folder test-artifacts/<name>. The three are defined in one generated source per
# program, so every other object is the same in every checkout and the compiler cache shares it. The shared main sets the C locale from the environment, as every program
# of ours does, and reports a program whose every test was skipped (GTEST_SKIP) to CTest as
# skipped; OWN_MAIN leaves main to the test (toolkit tests that start an application object).
# GUI tests carry the toolkit's leak suppressions for the sanitizer build (testing/lsan) and run
# one at a time.
#
#   deck_add_bench(<name> SOURCES <file>... [LIBS <target>...])
#
# builds one Google Benchmark executable when DECK_BENCH is on; benchmarks never run under CTest.

enable_testing()

# The declarations of the test paths, for test programs and the support libraries they link.
add_library(deck_test_paths INTERFACE)
target_include_directories(deck_test_paths INTERFACE ${PROJECT_SOURCE_DIR}/tests/support)

# Adds to `target` the definitions of the test paths, with `artifacts` as its artifact folder.
function(deck_define_test_paths target artifacts)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}.paths.cpp)
    file(GENERATE OUTPUT ${source} CONTENT "#include \"TestPaths.h\"

std::string FixturesDir() { return \"${PROJECT_SOURCE_DIR}/tests/fixtures\"; }
std::string SamplesDir() { return \"${PROJECT_SOURCE_DIR}/samples\"; }
std::string ArtifactsDir() { return \"${artifacts}\"; }
")
    target_sources(${target} PRIVATE ${source})
    target_link_libraries(${target} PRIVATE deck_test_paths)
endfunction()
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

function(deck_add_test name)
    cmake_parse_arguments(ARG "GUI;OWN_MAIN" "" "LABELS;SOURCES;LIBS" ${ARGN})
    if(NOT ARG_OWN_MAIN)
        list(APPEND ARG_SOURCES ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
    deck_link_without_debug_info(${name})
    deck_define_test_paths(${name} ${PROJECT_BINARY_DIR}/test-artifacts/${name})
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
    deck_link_without_debug_info(${name})
    deck_define_test_paths(${name} ${PROJECT_BINARY_DIR}/bench-artifacts/${name})
endfunction()
