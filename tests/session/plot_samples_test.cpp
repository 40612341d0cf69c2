// What the energy plot keeps of a run: one sample a step, and a bounded, even spread of a long
// run; and how often it samples one.
#include "session/plot_samples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

Diagnostics SampleAt(int step, long double potential = -2) {
  Diagnostics d;
  d.step = step;
  d.kinetic = 1;
  d.potential = potential;
  d.total = d.kinetic + d.potential;
  return d;
}

using Change = PlotSamples::Change;

TEST(PlotSamples, ALongRunKeepsAnEvenSpreadAndSaysWhenItThinsIt) {
  PlotSamples samples;
  const int offers = 3 * static_cast<int>(PlotSamples::MaxSamples) + 5;
  int appended = 0, rewritten = 0, dropped = 0;
  for (int step = 0; step < offers; ++step) {
    const std::size_t before = samples.Kept().size();
    switch (samples.Offer(SampleAt(step), false)) {
      case Change::Appended:
        ++appended;
        ASSERT_EQ(samples.Kept().size(), before + 1) << step;
        ASSERT_EQ(samples.Kept().back().step, step);
        break;
      case Change::Rewritten:
        ++rewritten;
        ASSERT_LT(samples.Kept().size(), before) << "thinned at " << step;
        break;
      case Change::None:
        ++dropped;
        ASSERT_EQ(samples.Kept().size(), before) << step;
        break;
    }
  }
  EXPECT_EQ(rewritten, 2) << "thinned once at each filling";
  EXPECT_GT(dropped, 0);
  EXPECT_EQ(appended + rewritten + dropped, offers);

  const auto& kept = samples.Kept();
  ASSERT_LE(kept.size(), PlotSamples::MaxSamples);
  ASSERT_GE(kept.size(), PlotSamples::MaxSamples / 2);
  EXPECT_EQ(kept.front().step, 0);
  const int spread = kept[1].step - kept[0].step;
  EXPECT_EQ(spread, 4);
  for (std::size_t k = 1; k < kept.size(); ++k) ASSERT_EQ(kept[k].step - kept[k - 1].step, spread);
  EXPECT_GE(kept.back().step, offers - spread);

  // Off the spread, the state a run stopped at is kept all the same.
  EXPECT_EQ(samples.Offer(SampleAt(offers), true), Change::Appended);
  EXPECT_EQ(samples.Kept().back().step, offers);
}

TEST(PlotSamples, ASecondSampleOfAStepReplacesTheFirstAndTheDataKeepsOneRowAStep) {
  PlotSamples samples;
  EXPECT_FALSE(samples.AnyOffered());
  EXPECT_EQ(samples.Offer(SampleAt(0), true), Change::Appended);
  EXPECT_EQ(samples.Offer(SampleAt(0), true), Change::Rewritten);
  EXPECT_EQ(samples.Offer(SampleAt(1), false), Change::Appended);
  EXPECT_EQ(samples.Offer(SampleAt(1, -5), true), Change::Rewritten);
  ASSERT_EQ(samples.Kept().size(), 2u);
  EXPECT_EQ(samples.Kept()[1].potential, -5);
  const std::string csv = samples.AsCsv();
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3) << csv;
  EXPECT_EQ(csv.substr(0, csv.find('\n')), DiagnosticsCsvHeader());
  EXPECT_EQ(csv.substr(csv.rfind('\n', csv.size() - 2) + 1),
            DiagnosticsCsvRow(samples.Kept()[1]) + "\n");
}

TEST(PlotSamples, AClearedPlotTakesEveryOfferAgain) {
  PlotSamples samples;
  for (int step = 0; step < 2 * static_cast<int>(PlotSamples::MaxSamples) + 1; ++step)
    samples.Offer(SampleAt(step), false);
  samples.Clear();
  EXPECT_FALSE(samples.AnyOffered());
  EXPECT_TRUE(samples.Kept().empty());
  for (int step = 0; step < 3; ++step)
    EXPECT_EQ(samples.Offer(SampleAt(step), false), Change::Appended);
  EXPECT_TRUE(samples.AnyOffered());
}

// Steps not sampled (the plot closed) begin a new stretch at the next sample taken, however
// the spread is thinned: the gap stays open where the sample that began the stretch went, and
// the data keeps every sample kept. Nothing missed (the plot closed and opened again on the
// step it has, or on an empty plot) begins none.
TEST(PlotSamples, StepsNotSampledBeginAStretchThatThinningKeepsOpen) {
  PlotSamples samples;
  samples.Break();
  samples.Offer(SampleAt(0), true);
  samples.Offer(SampleAt(1), false);
  samples.Break();
  EXPECT_EQ(samples.Offer(SampleAt(1), true), Change::Rewritten);
  samples.Offer(SampleAt(2), false);
  samples.Break();
  EXPECT_EQ(samples.Offer(SampleAt(7), true), Change::Appended);
  ASSERT_EQ(samples.Kept().size(), 4u);
  for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(samples.BeginsStretch(k), k == 3) << k;
  const std::string csv = samples.AsCsv();
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 5) << "a row a sample, gap or not";

  // Filled with the stretch beginning on a sample thinning drops (odd places go), and on the
  // last one, which it drops as well.
  for (const std::size_t breakAt : {std::size_t{3}, PlotSamples::MaxSamples - 1}) {
    SCOPED_TRACE(breakAt);
    samples.Clear();
    int step = 0;
    for (; samples.Kept().size() < PlotSamples::MaxSamples; ++step) {
      if (samples.Kept().size() == breakAt) {
        samples.Break();
        step += 100;
      }
      samples.Offer(SampleAt(step), false);
    }
    const int firstAfterGap = samples.Kept()[breakAt].step;
    samples.Offer(SampleAt(step++), false);  // thins
    ASSERT_LT(samples.Kept().size(), PlotSamples::MaxSamples);
    samples.Offer(SampleAt(step++), false);
    samples.Offer(SampleAt(step), true);
    std::size_t begins = 0;
    for (std::size_t k = 0; k < samples.Kept().size(); ++k) {
      if (!samples.BeginsStretch(k)) continue;
      ++begins;
      EXPECT_GT(samples.Kept()[k].step, firstAfterGap);
      ASSERT_GT(k, 0u);
      EXPECT_LT(samples.Kept()[k - 1].step, firstAfterGap) << "the stretch before ends at the gap";
    }
    EXPECT_EQ(begins, 1u);
  }
}

// A sample of a run comes CostShare times its cost after the last, its cost no more than twice
// the one before: one slow sample holds back the next only a little longer.
TEST(SamplePace, ASampleIsDueCostShareTimesItsCostAfterTheLast) {
  SamplePace pace;
  EXPECT_TRUE(pace.Due(0)) << "before any sample was timed";
  pace.Took(1000);
  EXPECT_FALSE(pace.Due(SamplePace::CostShare * 1000 - 1));
  EXPECT_TRUE(pace.Due(SamplePace::CostShare * 1000));
  pace.Took(1'000'000);
  EXPECT_FALSE(pace.Due(SamplePace::CostShare * 2000 - 1));
  EXPECT_TRUE(pace.Due(SamplePace::CostShare * 2000)) << "twice the last at most";
  pace.Took(10);
  EXPECT_TRUE(pace.Due(SamplePace::CostShare * 10)) << "a cheaper sample shortens the wait";
}

}  // namespace
