// What tells whether a structure settles: its energies, its accelerations and its centre.
#include "simulation/diagnostics.h"

#include <cmath>
#include <limits>

#include "model/real_text.h"
#include "simulation/fault.h"

namespace {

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
  for (long double* v : {&d.centreX, &d.centreY, &d.centreZ, &d.meanV, &d.meanU, &d.meanW})
    *v /= n;

  Accelerations acc;
  ClearFaultFlags();
  ComputeAccelerationsAndPotential(m, f, &acc, &d.potential);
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
  ComputeAccelerations(m, 1, Model::TaonCount, false, f, &acc);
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
