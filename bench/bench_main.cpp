// The benchmarks' main: every benchmark runs on one host context, made
// before the first and destroyed explicitly after the last.
#include <benchmark/benchmark.h>

#include "HostContext.h"
#include "bench_world.h"

int main(int argc, char** argv) {
    {
        HostContext context;
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    // After the context: the store keeps its file open until then.
    benchbase::tearDownGame();
    return 0;
}
