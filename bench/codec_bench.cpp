// Cost of the text conversions the listing makes for every shown value.
#include <benchmark/benchmark.h>

#include "model/real_text.h"

static void BM_FormatReal(benchmark::State& state) {
  long double x = 0.333333333333333333L;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatReal(x, '.'));
    x += 1e-3L;
  }
}
BENCHMARK(BM_FormatReal);
