// The three pair laws that give each taon's acceleration, and Power, their one helper.
#include "simulation/laws.h"

#include <cmath>

#include "simulation/fault.h"
#include "simulation/pair_terms.h"
#include "simulation/parallel_sweep.h"

namespace {

using namespace pair_terms;

enum class Axis { X, Y, Z };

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
  switch (f) {
    case Formula::E: return AddPairTerm<Formula::E>(m, i, j, axis, sum);
    case Formula::PE: return AddPairTerm<Formula::PE>(m, i, j, axis, sum);
    case Formula::PES: return AddPairTerm<Formula::PES>(m, i, j, axis, sum);
  }
}

long double Acceleration(const Model& m, int i, Axis axis, Formula f) {
  long double sum = 0;
  for (int j = 1; j <= m.TaonCount; ++j) {
    if (!m.DaoPresent[j] || j == i) continue;
    ClearFaultFlags();
    AddPairTermOf(f, m, i, j, axis, &sum);
    ThrowOnFault(sum);
  }
  return sum;
}

template <Formula F>
inline void AddBoth(const PairGeometry& g, const Source& s, long double factor, long double sign,
                    bool xOnly, Accelerations& out, int target) {
  AddTerm<F>(Term<F>(g, s, factor, sign * g.nx), out.X[target]);
  if (xOnly) return;
  AddTerm<F>(Term<F>(g, s, factor, sign * g.ny), out.Y[target]);
  AddTerm<F>(Term<F>(g, s, factor, sign * g.nz), out.Z[target]);
}

// With `potential`, also Σi Σj≠i A_j F_j(r_ij) over the pairs the sweep visits, from the
// same factors.
template <Formula F>
void Sweep(const Model& m, int first, int last, bool xOnly, Accelerations& out,
           long double* potential = nullptr) {
  int present[MaxTaons + 1];
  int presentCount = 0;
  TaonArray<Source> sources{};
  for (int j = 1; j <= m.TaonCount; ++j) {
    if (!m.DaoPresent[j]) continue;
    present[presentCount++] = j;
    sources[j] = MakeSource(m, j, F);
    if (j >= first && j <= last) out.X[j] = out.Y[j] = out.Z[j] = 0;
  }
  if (first <= 1) {
    // Every taon outside the range comes after it, so visiting each pair once, from its
    // lower end, still adds every taon's terms in increasing j.
    for (int a = 0; a < presentCount && present[a] <= last; ++a) {
      const int i = present[a];
      for (int b = a + 1; b < presentCount; ++b) {
        const int j = present[b];
        const PairGeometry g = Geometry(m, i, j);
        long double f;
        AddBoth<F>(g, sources[j], PairFactor<F>(g, sources[j], potential ? &f : nullptr), 1.0L,
                   xOnly, out, i);
        if (potential) *potential += sources[j].A * f;
        if (j > last) continue;
        AddBoth<F>(g, sources[i], PairFactor<F>(g, sources[i], potential ? &f : nullptr), -1.0L,
                   xOnly, out, j);
        if (potential) *potential += sources[i].A * f;
      }
    }
    return;
  }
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

long double Power(long double base, long double exponent) { return expl(exponent * logl(base)); }

long double AccelerationX(const Model& m, int i, Formula f) { return Acceleration(m, i, Axis::X, f); }
long double AccelerationY(const Model& m, int i, Formula f) { return Acceleration(m, i, Axis::Y, f); }
long double AccelerationZ(const Model& m, int i, Formula f) { return Acceleration(m, i, Axis::Z, f); }

__attribute__((noinline)) void ComputeAccelerationsAndPotential(const Model& m, Formula f,
                                                                Accelerations* out,
                                                                long double* potential) {
  long double sum = 0;
  switch (f) {
    case Formula::E: Sweep<Formula::E>(m, 1, MaxTaons, false, *out, &sum); break;
    case Formula::PE: Sweep<Formula::PE>(m, 1, MaxTaons, false, *out, &sum); break;
    case Formula::PES: Sweep<Formula::PES>(m, 1, MaxTaons, false, *out, &sum); break;
  }
  *potential = -sum / 2;
}

__attribute__((noinline)) void ComputeAccelerations(const Model& m, int first, int last, bool xOnly,
                                                    Formula f, Accelerations* out, int threads) {
  if (threads > 1 && ParallelSweep(m, first, last, xOnly, f, threads, out)) return;
  switch (f) {
    case Formula::E: return Sweep<Formula::E>(m, first, last, xOnly, *out);
    case Formula::PE: return Sweep<Formula::PE>(m, first, last, xOnly, *out);
    case Formula::PES: return Sweep<Formula::PES>(m, first, last, xOnly, *out);
  }
}
