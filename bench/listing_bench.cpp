// The listing is refilled after every run step, so filling it must stay far below a step's cost.
#include <benchmark/benchmark.h>

#include "model/listing.h"

namespace {

Model FullModel() {
  Model m;
  for (int i = 1; i <= MaxTaons; ++i) {
    m.DaoPresent[i] = true;
    m.DaoA[i] = m.DaoB[i] = 1.0L / i;
    m.DaoX[i] = m.DaoY[i] = m.DaoZ[i] = i / 3.0L;
  }
  return m;
}

void BM_FillListing(benchmark::State& state) {
  const Model m = FullModel();
  ListingGrid grid;
  for (auto _ : state) {
    FillListing(m, false, grid);
    benchmark::DoNotOptimize(grid);
  }
}
BENCHMARK(BM_FillListing);

// What painting the twenty visible rows costs on top: only painted cells are formatted.
void BM_ListingTextOfVisibleRows(benchmark::State& state) {
  const Model m = FullModel();
  ListingGrid grid;
  FillListing(m, false, grid);
  for (auto _ : state) {
    for (int r = 0; r < 20; ++r)
      for (int c = 0; c < ListingColumns; ++c)
        benchmark::DoNotOptimize(ListingText(grid, c, r, '.'));
  }
}
BENCHMARK(BM_ListingTextOfVisibleRows);

}  // namespace
