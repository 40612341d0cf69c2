// The three pair laws that give each taon's acceleration, and Power, their one helper.
#include "simulation/laws.h"

#include <cmath>
#include <limits>

#include "simulation/fault.h"
#include "simulation/pair_terms.h"
#include "simulation/parallel_sweep.h"
#include "simulation/potential_terms.h"
#include "simulation/row_factors.h"

namespace {

using namespace pair_terms;

enum class Axis { X, Y, Z };

// Adds the term of taon j on taon i to *sum. Kept out of line so that its arithmetic stays between
// the flag clearing and the check in Acceleration; inlined, it could be moved across them, since a
// compiler need not count the flags as a result.
template <Formula F>
__attribute__((noinline)) void AddPairTerm(const Model& m, int i, int j, Axis axis,
                                           long double* sum) {
  const PairGeometry g = Geometry(m, i, j);
  const Source s = MakeSource(m, j, F);
  const long double factor = PairFactor<F>(g, s);
  const long double n = axis == Axis::X ? g.nx : axis == Axis::Y ? g.ny : g.nz;
  AddTerm<F>(Term<F>(g, s, factor, n), *sum);
}

void AddPairTermOf(Formula f, const Model& m, int i, int j, Axis axis, long double* sum) {
  WithLaw(f, [&]<Formula F> { AddPairTerm<F>(m, i, j, axis, sum); });
}

// One target and one axis at a time, with the flags checked after each pair, so a fault can be
// tied to its j. With no other present taon the result is 0.
long double Acceleration(const Model& m, int i, Axis axis, Formula f) {
  long double sum = 0;
  for (int j = 1; j <= m.TaonCount; ++j) {
    if (!m.DaoPresent[j] || j == i) continue;
    // Flags stay raised until cleared, so without this a fault raised earlier would be put down to
    // this j.
    ClearFaultFlags();
    AddPairTermOf(f, m, i, j, axis, &sum);
    try {
      ThrowOnFault(sum);
    } catch (FloatingPointFault& fault) {
      // ThrowOnFault sees only the sum, so the pair is filled in here; the bare throw passes on
      // this same object with both numbers.
      fault.taon = i;
      fault.source = j;
      throw;
    }
  }
  return sum;
}

// Adds one direction of a pair to the target's sums; one factor serves all three axes.
template <Formula F>
inline void AddBoth(const PairGeometry& g, const Source& s, long double factor, long double sign,
                    bool xOnly, Accelerations& out, int target) {
  AddTerm<F>(Term<F>(g, s, factor, sign * g.nx), out.X[target]);
  if (xOnly) return;
  AddTerm<F>(Term<F>(g, s, factor, sign * g.ny), out.Y[target]);
  AddTerm<F>(Term<F>(g, s, factor, sign * g.nz), out.Z[target]);
}

// With Potential, also the potential's terms of every pair; only for the whole range.
template <Formula F, bool Potential = false>
void Sweep(const Model& m, int first, int last, bool xOnly, Accelerations& out,
           PotentialTerms* potential = nullptr) {
  // Present taon numbers in increasing order. The row arrays below are indexed by position in this
  // list, while sources and out are indexed by taon number.
  int present[MaxTaons + 1];
  int presentCount = 0;
  TaonArray<Source> sources{};
  for (int j = 1; j <= m.TaonCount; ++j) {
    if (!m.DaoPresent[j]) continue;
    present[presentCount++] = j;
    // Taons outside the range need a source too, since they still act on those inside.
    sources[j] = MakeSource(m, j, F);
    // Y and Z are zeroed even when xOnly; absent taons keep their old entries.
    if (j >= first && j <= last) out.X[j] = out.Y[j] = out.Z[j] = 0;
  }
  if (first <= 1) {
    // Every taon outside the range comes after it, so visiting each pair once, from its
    // lower end, still adds every taon's terms in increasing j. A row goes in three rounds:
    // the roots and divisions, which then never wait for a call; the calls; the terms, whose
    // sums stay on the floating-point stack since no call comes between.
    PairGeometry row[MaxTaons];
    long double factor[MaxTaons], back[MaxTaons];
    long double uPower[Potential ? MaxTaons : 1], backUPower[Potential ? MaxTaons : 1];
    // With taons 1 to 4 present and last = 2, row 1 pairs with 2, 3, 4 and row 2 with 3, 4. Taon 2
    // thus gets its terms from 1, 3, 4 in that order, which matters because rounding depends on
    // it.
    for (int a = 0; a < presentCount && present[a] <= last; ++a) {
      const int i = present[a];
      const Source& si = sources[i];
      for (int b = a + 1; b < presentCount; ++b) {
        const int j = present[b];
        Distance(m, i, j, row[b]);
        row[b].quotient[0] = Quotient<F>(row[b], sources[j]);
        // Beyond last, quotient[1] stays unset; the predicate given to RowFactors and the skip
        // before the back terms must use this same test.
        if (j <= last) row[b].quotient[1] = Quotient<F>(row[b], si);
      }
      RowFactors<F>(
          row, a + 1, presentCount, si, true,
          [&](int b) -> const Source& { return sources[present[b]]; },
          [&](int b) { return present[b] <= last; }, factor, back, Potential ? uPower : nullptr,
          Potential ? backUPower : nullptr);
      // Not zero: earlier rows have already added the terms of the lower taons.
      long double x = out.X[i], y = out.Y[i], z = out.Z[i];
      for (int b = a + 1; b < presentCount; ++b) {
        const int j = present[b];
        const Source& sj = sources[j];
        const PairGeometry& g = row[b];
        AddTerm<F>(Term<F>(g, sj, factor[b], g.nx), x);
        if (!xOnly) {
          AddTerm<F>(Term<F>(g, sj, factor[b], g.ny), y);
          AddTerm<F>(Term<F>(g, sj, factor[b], g.nz), z);
        }
        if (j > last) continue;
        // n points from j to i, so the term on j takes the opposite sign. It uses si and back
        // because the acting taon is now i; the two terms need not be equal in size.
        AddTerm<F>(-Term<F>(g, si, back[b], g.nx), out.X[j]);
        if (xOnly) continue;
        AddTerm<F>(-Term<F>(g, si, back[b], g.ny), out.Y[j]);
        AddTerm<F>(-Term<F>(g, si, back[b], g.nz), out.Z[j]);
      }
      out.X[i] = x;
      out.Y[i] = y;
      out.Z[i] = z;
      if constexpr (Potential) {
        // The last present taon has no later partner, so its row records infinity.
        long double closest = std::numeric_limits<long double>::infinity();
        for (int b = a + 1; b < presentCount; ++b) {
          potential->ahead[a][b] = PotentialTerm<F>(sources[present[b]], factor, uPower, b);
          potential->back[a][b] = PotentialTerm<F>(si, back, backUPower, b);
          closest = Closer(closest, row[b].r);
        }
        potential->closest[a] = closest;
      }
    }
    return;
  }
  // A range starting above 1 has lower taons outside it, so each target runs through all its
  // partners itself, in increasing j. For the range 3 to 4, pair 3 and 4 is worked out twice, once
  // for each.
  for (int a = 0; a < presentCount; ++a) {
    const int i = present[a];
    if (i < first || i > last) continue;
    for (int b = 0; b < presentCount; ++b) {
      const int j = present[b];
      if (j == i) continue;
      const PairGeometry g = Geometry(m, i, j);
      AddBoth<F>(g, sources[j], PairFactor<F>(g, sources[j]), 1.0L, xOnly, out, i);
    }
  }
}

}  // namespace

long double AccelerationX(const Model& m, int i, Formula f) {
  return Acceleration(m, i, Axis::X, f);
}
long double AccelerationY(const Model& m, int i, Formula f) {
  return Acceleration(m, i, Axis::Y, f);
}
long double AccelerationZ(const Model& m, int i, Formula f) {
  return Acceleration(m, i, Axis::Z, f);
}

__attribute__((noinline)) void ComputeAccelerations(const Model& m, int first, int last, bool xOnly,
                                                    Formula f, Accelerations* out, int threads) {
  // When ParallelSweep returns false, the sweep below does the whole range on this thread,
  // starting its sums from zero.
  if (threads > 1 && ParallelSweep(m, first, last, xOnly, f, threads, out)) return;
  WithLaw(f, [&]<Formula F> { Sweep<F>(m, first, last, xOnly, *out); });
}

__attribute__((noinline)) void AccelerationsAndPotentialTerms(const Model& m, Formula f,
                                                              Accelerations* out, int threads,
                                                              PotentialTerms* terms) {
  const int n = Model::TaonCount;
  if (threads > 1 && ParallelSweep(m, 1, n, false, f, threads, out, terms)) return;
  // Set only on this path, where Sweep fills ahead and back just for positions b > a. The range
  // must start at 1, as the other branch of Sweep stores no potential terms.
  terms->laterRows = true;
  WithLaw(f, [&]<Formula F> { Sweep<F, true>(m, 1, n, false, *out, terms); });
}
