// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
