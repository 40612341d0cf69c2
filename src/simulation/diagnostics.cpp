// What tells whether a structure settles: its energies, its accelerations and its centre.
#include "simulation/diagnostics.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "model/real_text.h"
#include "simulation/fault.h"
#include "simulation/pair_terms.h"
#include "simulation/potential_terms.h"
#include "simulation/run_step.h"
#include "simulation/thread_count.h"

namespace {

// Squares below this are denormal or 0: they have lost digits.
constexpr long double SmallSquare = std::numeric_limits<long double>::min();

// sqrt(Σ values²) of `count` values, where the squares leave the range of the numbers: from the
// values scaled by the largest of them, so that finite values have a finite, non-zero root.
long double ScaledRoot(const long double* values, int count) {
  long double largest = 0;
  for (int k = 0; k < count; ++k) largest = std::max(largest, fabsl(values[k]));
  if (largest == 0 || !std::isfinite(largest)) return largest;
  long double sum = 0;
  for (int k = 0; k < count; ++k) sum += (values[k] / largest) * (values[k] / largest);
  return largest * sqrtl(sum);
}

// The length of (x, y, z) along the first `axes` of them. An acceleration of 1E3000 is finite
// but its square is not, one of 1E-3000 squares to 0.
long double Length(int axes, long double x, long double y, long double z) {
  const long double x2 = x * x;
  const long double squares = axes == 1 ? x2 : x2 + y * y + z * z;
  const bool zero = x == 0 && (axes == 1 || (y == 0 && z == 0));
  if (zero || std::isnan(squares) || (std::isfinite(squares) && squares >= SmallSquare))
    return sqrtl(squares);
  const long double values[] = {x, y, z};
  return ScaledRoot(values, axes == 1 ? 1 : 3);
}

// The accelerations of the present taons along the axes that a step moves.
struct MovingAccelerations {
  long double largest = 0, rms = 0;
  int count = 0;
};

// Nothing where one of them is not finite.
std::optional<MovingAccelerations> OfMovingAxes(const Model& m, const Accelerations& acc,
                                                bool blockade) {
  MovingAccelerations moving;
  long double lengths[MaxTaons];
  long double squares = 0;
  for (int i = 1; i <= Model::TaonCount; ++i) {
    const int axes = MovingAxes(i, blockade);
    if (!m.DaoPresent[i] || axes == 0) continue;
    const long double a = Length(axes, acc.X[i], acc.Y[i], acc.Z[i]);
    if (!std::isfinite(a)) return std::nullopt;
    lengths[moving.count++] = a;
    squares += a * a;
    moving.largest = std::max(moving.largest, a);
  }
  if (moving.count == 0) return moving;
  if (moving.largest == 0 || (std::isfinite(squares) && squares >= SmallSquare))
    moving.rms = sqrtl(squares / moving.count);
  else
    moving.rms = ScaledRoot(lengths, moving.count) / sqrtl(moving.count);
  return moving;
}

// The accelerations of the present taons and the potential, from the sweep of a step on
// `threads` threads: each pair's calls once, and the potential's terms added in the order of
// one thread, each taon's in increasing j, so every thread count gives the same bits. Out of
// line and writing only through pointers, so that the caller's flag calls bracket it.
__attribute__((noinline)) void AccelerationsAndPotentialOf(const Model& m, Formula f, int threads,
                                                           Accelerations* out,
                                                           long double* potential,
                                                           long double* minDistance) {
  // Every term is written before it is read.
  const auto terms = std::make_unique_for_overwrite<PotentialTerms>();
  AccelerationsAndPotentialTerms(m, f, out, threads, terms.get());
  int count = 0;
  for (int j = 1; j <= Model::TaonCount; ++j) count += m.DaoPresent[j] ? 1 : 0;
  // The term of present[a] from present[b] lies in the row that made the pair.
  const PotentialTerms& t = *terms;
  long double sum = 0;
  for (int a = 0; a < count; ++a) {
    if (t.laterRows) {
      for (int b = 0; b < a; ++b) sum += t.back[b][a];
      for (int b = a + 1; b < count; ++b) sum += t.ahead[a][b];
    } else {
      for (int b = 0; b < a; ++b) sum += t.ahead[a][b];
      for (int b = a + 1; b < count; ++b) sum += t.back[b][a];
    }
  }
  *potential = -sum / 2;
  long double closest = std::numeric_limits<long double>::infinity();
  for (int a = 0; a < count; ++a) closest = pair_terms::Closer(closest, t.closest[a]);
  *minDistance = closest;
}

// The mean of a column over the n present taons as a sum of their shares, which stays within the
// range where each value does.
long double MeanInParts(const Model& m, const Reals& column, int n) {
  long double mean = 0;
  for (int i = 1; i <= Model::TaonCount; ++i)
    if (m.DaoPresent[i]) mean += column[i] / n;
  return mean;
}

// The root mean square distance of the present taons from their centre.
long double GyrationRadius(const Model& m, const Diagnostics& d, int count) {
  long double deviations[3 * MaxTaons];
  long double squares = 0;
  int k = 0;
  for (int i = 1; i <= Model::TaonCount; ++i) {
    if (!m.DaoPresent[i]) continue;
    for (long double v : {m.DaoX[i] - d.centreX, m.DaoY[i] - d.centreY, m.DaoZ[i] - d.centreZ}) {
      deviations[k++] = v;
      squares += v * v;
    }
  }
  if (std::isnan(squares) || (std::isfinite(squares) && squares >= SmallSquare))
    return sqrtl(squares / count);
  if (std::isinf(squares)) {
    // A taon's distance from the centre can leave the range of the numbers where the mean of
    // them all stays within it; halves of them cannot, and halving is exact up there.
    k = 0;
    for (int i = 1; i <= Model::TaonCount; ++i) {
      if (!m.DaoPresent[i]) continue;
      for (auto [x, c] : {std::pair(m.DaoX[i], d.centreX), std::pair(m.DaoY[i], d.centreY),
                          std::pair(m.DaoZ[i], d.centreZ)})
        deviations[k++] = x / 2 - c / 2;
    }
    return 2 * (ScaledRoot(deviations, k) / sqrtl(count));
  }
  return ScaledRoot(deviations, k) / sqrtl(count);
}

// The closest pair's distance, from the shortest of the sweep's roots: where a square leaves
// the range of the numbers the sweep's root has lost it, and each pair's length is worked out.
// After the sweep's flags are read, since the squares here may raise some.
__attribute__((noinline)) void MinDistance(const Model& m, int count, long double* closest) {
  // Roots whose squares are normal and finite: 2^-8191 to 2^8192, not included.
  constexpr long double Smallest = 0x1p-8191L, Largest = 0x1p8192L;
  if (count < 2 || std::isnan(*closest) || (*closest > Smallest && *closest < Largest)) return;
  *closest = PairDistances(m).front().distance;
}

Diagnostics Invalid(Diagnostics d) {
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  d.potential = d.total = d.maxAcceleration = d.rmsAcceleration = nan;
  d.valid = false;
  return d;
}

}  // namespace

long double PairFunction(Formula f, long double B, long double r) {
  switch (f) {
    case Formula::E:
      return -expl(-B / r);
    case Formula::PE:
      return Power(r, B / r);
    case Formula::PES: {
      const long double u = (1.029L / B) * r;
      return 0.637L * Power(u, 10.0L * (2.5L - Power(u, 20.0L)) / u);
    }
  }
  return 0;
}

Diagnostics Diagnose(const Model& m, Formula f, bool blockade, int threads,
                     AccelerationMemo* keep) {
  Diagnostics d;
  d.step = m.Time;
  d.time = m.Time * m.Dt;
  int n = 0;
  for (int i = 1; i <= Model::TaonCount; ++i) {
    if (!m.DaoPresent[i]) continue;
    ++n;
    d.kinetic += (m.DaoV[i] * m.DaoV[i] + m.DaoU[i] * m.DaoU[i] + m.DaoW[i] * m.DaoW[i]) / 2;
    d.centreX += m.DaoX[i];
    d.centreY += m.DaoY[i];
    d.centreZ += m.DaoZ[i];
    d.meanV += m.DaoV[i];
    d.meanU += m.DaoU[i];
    d.meanW += m.DaoW[i];
  }
  d.minDistance = std::numeric_limits<long double>::infinity();
  if (n == 0) return d;
  for (long double* v : {&d.centreX, &d.centreY, &d.centreZ, &d.meanV, &d.meanU, &d.meanW}) *v /= n;
  // Taons far out can sum beyond the range of the numbers although their mean is within it: the
  // centre was infinite, and with it the radius of gyration. Such a mean is taken again in parts.
  const std::pair<long double*, const Reals*> means[] = {
      {&d.centreX, &m.DaoX}, {&d.centreY, &m.DaoY}, {&d.centreZ, &m.DaoZ},
      {&d.meanV, &m.DaoV},   {&d.meanU, &m.DaoU},   {&d.meanW, &m.DaoW}};
  for (const auto& [mean, column] : means)
    if (std::isinf(*mean)) *mean = MeanInParts(m, *column, n);
  d.gyrationRadius = GyrationRadius(m, d, n);

  Accelerations acc;
  const int sweepThreads = StepThreadCount(m, {f, blockade, false, threads});
  const auto start = std::chrono::steady_clock::now();
  ClearFaultFlags();
  AccelerationsAndPotentialOf(m, f, sweepThreads, &acc, &d.potential, &d.minDistance);
  const bool faulted = FaultFlagsRaised();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  MinDistance(m, n, &d.minDistance);
  if (faulted) return Invalid(d);
  // The step's own sweep made them: the step's bits.
  if (keep) keep->Keep(m, f, acc, sweepThreads, took.count());
  if (!std::isfinite(d.potential)) return Invalid(d);
  const auto moving = OfMovingAxes(m, acc, blockade);
  if (!moving) return Invalid(d);
  d.maxAcceleration = moving->largest;
  d.rmsAcceleration = moving->rms;
  d.total = d.kinetic + d.potential;
  return d;
}

Unrest UnrestOf(const Model& m, Formula f, bool blockade, int threads, AccelerationMemo* keep) {
  constexpr long double NaN = std::numeric_limits<long double>::quiet_NaN();
  Unrest u;
  for (int i = 1; i <= Model::TaonCount; ++i) {
    const int axes = MovingAxes(i, blockade);
    if (m.DaoPresent[i] && axes > 0)
      u.speed = std::max(u.speed, Length(axes, m.DaoV[i], m.DaoU[i], m.DaoW[i]));
  }
  Accelerations acc;
  ClearFaultFlags();
  // A report's row of this state may have worked them out already; only a clean sweep is kept.
  const Accelerations* found = keep ? keep->Find(m, f) : nullptr;
  int sweepThreads = 0;
  std::chrono::duration<double> took{};
  if (found) {
    acc = *found;
  } else {
    sweepThreads = StepThreadCount(m, {f, blockade, false, threads});
    const auto start = std::chrono::steady_clock::now();
    ComputeAccelerations(m, 1, Model::TaonCount, false, f, &acc, sweepThreads);
    took = std::chrono::steady_clock::now() - start;
  }
  const bool faulted = FaultFlagsRaised();  // before the lengths, which may square past the range
  const auto moving = OfMovingAxes(m, acc, blockade);
  if (faulted || !moving) return {NaN, u.speed};
  // Those found keep the time of the sweep that made them.
  if (keep && !found) keep->Keep(m, f, acc, sweepThreads, took.count());
  u.acceleration = moving->largest;
  return u;
}

std::vector<PairDistance> PairDistances(const Model& m) {
  std::vector<PairDistance> pairs;
  for (int i = 1; i <= Model::TaonCount; ++i) {
    if (!m.DaoPresent[i]) continue;
    for (int j = i + 1; j <= Model::TaonCount; ++j) {
      if (!m.DaoPresent[j]) continue;
      pairs.push_back(
          {i, j, Length(3, m.DaoX[i] - m.DaoX[j], m.DaoY[i] - m.DaoY[j], m.DaoZ[i] - m.DaoZ[j])});
    }
  }
  // Stable on the order made, which is that of i, then j.
  std::stable_sort(pairs.begin(), pairs.end(), [](const PairDistance& a, const PairDistance& b) {
    if (std::isnan(a.distance) || std::isnan(b.distance))
      return !std::isnan(a.distance) && std::isnan(b.distance);
    return a.distance < b.distance;
  });
  return pairs;
}

// New columns go at the end: readers by index keep theirs.
std::string DiagnosticsCsvHeader() {
  return "step,time,kinetic,potential,total,max_acceleration,rms_acceleration,centre_x,"
         "centre_y,centre_z,min_distance,radius_of_gyration";
}

std::string DiagnosticsCsvRow(const Diagnostics& d) {
  std::string row = std::to_string(d.step);
  for (long double v :
       {d.time, d.kinetic, d.potential, d.total, d.maxAcceleration, d.rmsAcceleration, d.centreX,
        d.centreY, d.centreZ, d.minDistance, d.gyrationRadius})
    row += "," + ShortestText(v);
  return row;
}
