// The main of benchmarks that build windows: the UI tests' environment (the module's toolkit
// start, a fresh data folder, the harness's font), then Google Benchmark. Needs a display: run
// under xvfb-run.
#include "UITestEnvironment.h"

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdio>

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    UITestEnvironment environment;
    environment.SetUp();
    if (!ToolkitRuns()) {
        std::fprintf(stderr, "no display: run under xvfb-run\n");
        environment.TearDown();
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    environment.TearDown();
    return 0;
}
