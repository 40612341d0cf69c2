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

// The run loop's refill after a step, of `Taons` present taons: the layout of the last fill
// (SameLayout:1, the values alone), or another one, the velocities instead of the positions,
// which rewrites every cell as each fill did before a grid knew its layout.
void BM_RefillListing(benchmark::State& state) {
  Model m = FullModel();
  for (int i = static_cast<int>(state.range(0)) + 1; i <= MaxTaons; ++i) m.DaoPresent[i] = false;
  const bool same = state.range(1) != 0;
  ListingGrid grid;
  bool velocities = false;
  for (auto _ : state) {
    if (!same) velocities = !velocities;
    FillListing(m, velocities, grid);
    benchmark::DoNotOptimize(grid);
  }
}
BENCHMARK(BM_RefillListing)->ArgNames({"Taons", "SameLayout"})->ArgsProduct({{2, 48}, {0, 1}});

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
