// What tells whether a structure settles: its energies, its accelerations and its centre.
#include "simulation/diagnostics.h"

#include <cmath>
#include <limits>

#include "model/real_text.h"
#include "simulation/fault.h"
#include "simulation/pair_terms.h"
#include "simulation/run_step.h"

namespace {

// The accelerations of the present taons and, from the same pair factors at no further
// logarithm or exponential, the potential.
template <Formula F>
__attribute__((noinline)) void AccelerationsAndPotential(const Model& m, Accelerations* out,
                                                         long double* potential) {
  using namespace pair_terms;
  TaonArray<Source> sources{};
  for (int j = 1; j <= Model::TaonCount; ++j)
    if (m.DaoPresent[j]) sources[j] = MakeSource(m, j, F);
  long double sum = 0;
  for (int i = 1; i <= Model::TaonCount; ++i) {
    if (!m.DaoPresent[i]) continue;
    out->X[i] = out->Y[i] = out->Z[i] = 0;
    for (int j = 1; j <= Model::TaonCount; ++j) {
      if (j == i || !m.DaoPresent[j]) continue;
      const Source& s = sources[j];
      const PairGeometry g = Geometry(m, i, j);
      long double uPower = 0;
      const long double factor = PairFactor<F>(g, s, Quotient<F>(g, s), &uPower);
      AddTerm<F>(Term<F>(g, s, factor, g.nx), out->X[i]);
      AddTerm<F>(Term<F>(g, s, factor, g.ny), out->Y[i]);
      AddTerm<F>(Term<F>(g, s, factor, g.nz), out->Z[i]);
      sum += s.A * PairFunctionOf<F>(factor, uPower);
    }
  }
  *potential = -sum / 2;
}

void AccelerationsAndPotentialOf(const Model& m, Formula f, Accelerations* out,
                                 long double* potential) {
  switch (f) {
    case Formula::E:
      return AccelerationsAndPotential<Formula::E>(m, out, potential);
    case Formula::PE:
      return AccelerationsAndPotential<Formula::PE>(m, out, potential);
    case Formula::PES:
      return AccelerationsAndPotential<Formula::PES>(m, out, potential);
  }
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

Diagnostics Diagnose(const Model& m, Formula f) {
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
  if (n == 0) return d;
  for (long double* v : {&d.centreX, &d.centreY, &d.centreZ, &d.meanV, &d.meanU, &d.meanW}) *v /= n;

  Accelerations acc;
  ClearFaultFlags();
  AccelerationsAndPotentialOf(m, f, &acc, &d.potential);
  if (FaultFlagsRaised() || !std::isfinite(d.potential)) return Invalid(d);
  long double squares = 0;
  for (int i = 1; i <= Model::TaonCount; ++i) {
    if (!m.DaoPresent[i]) continue;
    const long double a2 = acc.X[i] * acc.X[i] + acc.Y[i] * acc.Y[i] + acc.Z[i] * acc.Z[i];
    if (!std::isfinite(a2)) return Invalid(d);
    squares += a2;
    d.maxAcceleration = std::max(d.maxAcceleration, sqrtl(a2));
  }
  d.rmsAcceleration = sqrtl(squares / n);
  d.total = d.kinetic + d.potential;
  return d;
}

long double LargestAcceleration(const Model& m, Formula f) {
  Accelerations acc;
  ClearFaultFlags();
  ComputeAccelerations(m, 1, Model::TaonCount, false, f, &acc, StepThreadCount(m, {f}));
  if (FaultFlagsRaised()) return std::numeric_limits<long double>::quiet_NaN();
  long double largest = 0;
  for (int i = 1; i <= Model::TaonCount; ++i) {
    if (!m.DaoPresent[i]) continue;
    const long double a = sqrtl(acc.X[i] * acc.X[i] + acc.Y[i] * acc.Y[i] + acc.Z[i] * acc.Z[i]);
    if (!std::isfinite(a)) return std::numeric_limits<long double>::quiet_NaN();
    largest = std::max(largest, a);
  }
  return largest;
}

std::string DiagnosticsCsvHeader() {
  return "step,time,kinetic,potential,total,max_acceleration,rms_acceleration,centre_x,"
         "centre_y,centre_z";
}

std::string DiagnosticsCsvRow(const Diagnostics& d) {
  std::string row = std::to_string(d.step);
  for (long double v : {d.time, d.kinetic, d.potential, d.total, d.maxAcceleration,
                        d.rmsAcceleration, d.centreX, d.centreY, d.centreZ})
    row += "," + ShortestText(v);
  return row;
}
