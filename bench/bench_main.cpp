// The benchmarks' main: every benchmark runs on one host context, made
// before the first and destroyed explicitly after the last.
#include <benchmark/benchmark.h>

#include "HostContext.h"

int main(int argc, char** argv) {
    HostContext context;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
