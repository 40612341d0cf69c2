// What the person is told of a fault that ended a run.
#include "simulation/fault_report.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/real_text.h"
#include "simulation/laws.h"
#include "simulation/pair_terms.h"

namespace {

std::string Taon(int i) {
  return "taon " + std::to_string(i);
}

// A value of the pair that no arithmetic can take, as "taon 2's X is NAN"; empty with none.
std::string NotFinite(const Model& m, int i, int j, char separator) {
  const struct {
    int taon;
    const char* name;
    const Reals& values;
  } read[] = {{i, "X", m.DaoX}, {i, "Y", m.DaoY}, {i, "Z", m.DaoZ}, {j, "X", m.DaoX},
              {j, "Y", m.DaoY}, {j, "Z", m.DaoZ}, {j, "A", m.DaoA}, {j, "B", m.DaoB}};
  for (const auto& r : read)
    if (!std::isfinite(r.values[r.taon]))
      return Taon(r.taon) + "'s " + r.name + " is " + FormatReal(r.values[r.taon], separator);
  return "";
}

// |position i − position j| with the differences scaled down first, so that no square leaves
// the range of the numbers.
long double UnsquaredDistance(const Model& m, int i, int j) {
  const long double d[] = {m.DaoX[i] - m.DaoX[j], m.DaoY[i] - m.DaoY[j], m.DaoZ[i] - m.DaoZ[j]};
  const long double largest = std::max({fabsl(d[0]), fabsl(d[1]), fabsl(d[2])});
  if (largest == 0 || !std::isfinite(largest)) return largest;
  long double sum = 0;
  for (long double x : d) sum += (x / largest) * (x / largest);
  return largest * sqrtl(sum);
}

// The first axis along which positions i and j, finite both, are further apart than the largest
// number, so that their difference overflows; 0 with none.
int AxisBeyondRange(const Model& m, int i, int j) {
  const Reals* axes[] = {&m.DaoX, &m.DaoY, &m.DaoZ};
  for (int k = 0; k < 3; ++k)
    if (std::isinf((*axes[k])[i] - (*axes[k])[j])) return k + 1;
  return 0;
}

std::string BeyondTheLargestNumber(char separator) {
  return std::string("beyond the largest number, about 1") + separator + "19E4932";
}

// The first product of PES's K, H and S = −0.637 · K · u^H that leaves the range, in the order
// the law works them out, as ", where (0.1029 / B)^−1 · r^−2 · G · (1 − ln u) is beyond the
// largest number, about 1.19E4932"; empty with none. Its quotients of B, u^20 and r^−2 are
// within the range.
std::string PesProductBeyondRange(const Model& m, int j, long double r, char separator) {
  const long double largest = logl(std::numeric_limits<long double>::max());
  const pair_terms::Source s = pair_terms::MakeSource(m, j, Formula::PES);
  pair_terms::PesDirection d;
  d.Scale(s, r);
  d.Logs();
  const long double G = 2.5L - expl(d.u20);
  const std::string kFirst = "(0.1029 / B)^−1 · r^−2", inverseWr = "((0.1029 / B) · r)^−1";
  const long double p1 = s.inverseW * expl(-2.0L * logl(r)), p2 = p1 * G, p3 = p2 * (1.0L - d.lnU);
  const long double q1 = expl(d.u18), q2 = q1 * s.kScale, q3 = q2 * d.lnU, K = p3 - q3;
  const long double w = expl(d.negLnW), H = G * w, uH = H * d.lnU;
  const long double power = expl(uH), S = -0.637L * K * power;
  const struct {
    long double value;
    std::string name;
    long double exponent;  // of a power, which is said as exp(exponent); 0 for a product
  } steps[] = {
      {p1, kFirst, 0},
      {p2, kFirst + " · G", 0},
      {p3, kFirst + " · G · (1 − ln u)", 0},
      {q1, "u^18", d.u18},
      {q2, "u^18 · (205.8 / B)", 0},
      {q3, "u^18 · (205.8 / B) · ln u", 0},
      {K, "K", 0},
      {w, inverseWr, d.negLnW},
      {H, "H = G · " + inverseWr, 0},
      {uH, "H · ln u", 0},
      {power, "u^H", uH},
      {S, "S = −0.637 · K · u^H", 0},
  };
  for (const auto& step : steps) {
    if (!std::isinf(step.value)) continue;
    if (step.exponent > largest)
      return ", where " + step.name + " = exp(" + FormatReal(step.exponent, separator) + ") is " +
             BeyondTheLargestNumber(separator);
    return ", where " + step.name + " is " + BeyondTheLargestNumber(separator);
  }
  return "";
}

// The power of the pull of j at distance r whose exponent is beyond what exp takes, in the
// order the law meets them, as ", where r^−2 = exp(11396) is beyond the largest number, about
// 1.19E4932"; empty with none.
std::string PowerBeyondRange(const Model& m, Formula f, int j, long double r, char separator) {
  const long double largest = logl(std::numeric_limits<long double>::max());
  const auto beyond = [&](const std::string& power, long double exponent) {
    return power + " = exp(" + FormatReal(exponent, separator) + ") is " +
           BeyondTheLargestNumber(separator);
  };
  const long double B = m.DaoB[j], lnR = logl(r);
  if (f == Formula::PES) {
    if (std::isinf(1.029L / B)) return ", where 1.029 / B is " + BeyondTheLargestNumber(separator);
    // The other quotients of B come before any power of u, and a B near either end of the range
    // takes one of them beyond it.
    if (std::isinf(205.8L / B)) return ", where 205.8 / B is " + BeyondTheLargestNumber(separator);
    if (const long double e = -logl(0.1029L / B); e > largest)
      return ", where " + beyond("(0.1029 / B)^−1", e);
    const long double u = (1.029L / B) * r;
    // u beyond the range itself read "u = INF and u^20 = exp(INF)".
    if (std::isinf(u)) return ", where u = 1.029 r / B is " + BeyondTheLargestNumber(separator);
    if (20 * logl(u) > largest)
      return ", where u = 1.029 r / B = " + FormatReal(u, separator) + " and " +
             beyond("u^20", 20 * logl(u));
  }
  if (-2 * lnR > largest) return ", where " + beyond("r^−2", -2 * lnR);
  if (f == Formula::PES) return PesProductBeyondRange(m, j, r, separator);
  // A quotient beyond the range is INF, which exp(INF) would name as if the power were the cause;
  // said of whichever of B / r and −B / r is above 0.
  if (f != Formula::PES && std::isinf(B / r))
    return std::string(", where ") + (B > 0 ? "B / r" : "−B / r") + " is " +
           BeyondTheLargestNumber(separator);
  if (f == Formula::E && -B / r > largest) return ", where " + beyond("exp(−B / r)", -B / r);
  if (f == Formula::PE && B / r * lnR > largest)
    return ", where " + beyond("r^(B / r)", B / r * lnR);
  return "";
}

// The first product of the pull's term, along x, y and z, that leaves the range while every
// power of the law is within it, as ", where r^−2 · n · A · B is beyond the largest number,
// about 1.19E4932" (an A · B beyond it is met before the factor that would make it small); empty
// with none.
std::string TermBeyondRange(const Model& m, Formula f, int j, const pair_terms::PairGeometry& g,
                            char separator) {
  const long double A = m.DaoA[j], B = m.DaoB[j], lnR = logl(g.r);
  const long double inverseSquare = expl(-2.0L * lnR);
  long double factor = 0;
  if (f == Formula::E) factor = expl(-B / g.r);
  if (f == Formula::PE) factor = expl(B / g.r * lnR);
  if (f == Formula::PES) {
    const pair_terms::Source s = pair_terms::MakeSource(m, j, f);
    pair_terms::PesDirection d;
    d.Scale(s, g.r);
    d.Logs();
    d.Powers(s, inverseSquare);
    factor = d.Factor(nullptr);
  }
  const std::string law = f == Formula::E ? "exp(−B / r)" : "r^(B / r)";
  for (const long double n : {g.nx, g.ny, g.nz}) {
    std::string name;
    if (f == Formula::PES) {
      if (std::isinf(n * A))
        name = "n · A";
      else if (std::isinf(n * A * factor))
        name = "n · A · S";
    } else {
      const long double nA = inverseSquare * n * A, nAB = nA * B, withLaw = nAB * factor;
      if (std::isinf(nA))
        name = "r^−2 · n · A";
      else if (std::isinf(nAB))
        name = "r^−2 · n · A · B";
      else if (std::isinf(withLaw))
        name = "r^−2 · n · A · B · " + law;
      else if (f == Formula::PE && std::isinf(withLaw * (1.0L - lnR)))
        name = "r^−2 · n · A · B · r^(B / r) · (1 − ln r)";
    }
    if (!name.empty()) return ", where " + name + " is " + BeyondTheLargestNumber(separator);
  }
  return "";
}

// Under PES, the quotient of r and B whose logarithm the law takes, where it is too small to tell
// from 0 (a B that dwarfs r), which divides by zero; empty where none is.
std::string PesLogarithmOfZero(const Model& m, int j, long double r) {
  pair_terms::PesDirection d;
  d.Scale(pair_terms::MakeSource(m, j, Formula::PES), r);
  const char* quotient = d.u == 0 ? "u = 1.029 r / B" : d.wr == 0 ? "(0.1029 / B) · r" : nullptr;
  if (!quotient) return "";
  return std::string(", where ") + quotient +
         " is too small to tell from 0, and PES-Gravons takes its logarithm";
}

// The sum of the pulls on i along x, y or z that leaves the range as the pull of j is added to
// it, every pull being within the range, as ", where the sum of the pulls on taon 1 along x is
// beyond the largest number, about 1.19E4932"; empty with none. In the order the law adds them.
std::string SumBeyondRange(const Model& m, Formula f, int i, int j, char separator) {
  const char* const names[] = {"x", "y", "z"};
  const char* axis = nullptr;
  pair_terms::WithLaw(f, [&]<Formula F> {
    long double sums[3] = {0, 0, 0};
    for (int k = 1; k <= j && !axis; ++k) {
      if (!m.DaoPresent[k] || k == i) continue;
      const pair_terms::PairGeometry g = pair_terms::Geometry(m, i, k);
      const pair_terms::Source s = pair_terms::MakeSource(m, k, F);
      const long double factor = pair_terms::PairFactor<F>(g, s);
      const long double n[] = {g.nx, g.ny, g.nz};
      for (int a = 0; a < 3 && !axis; ++a) {
        pair_terms::AddTerm<F>(pair_terms::Term<F>(g, s, factor, n[a]), sums[a]);
        if (k == j && std::isinf(sums[a])) axis = names[a];
      }
    }
  });
  if (!axis) return "";
  return ", where the sum of the pulls on " + Taon(i) + " along " + axis + " is " +
         BeyondTheLargestNumber(separator);
}

// Why the pull of j on i faulted, where the state shows it; empty where it does not.
std::string PairCause(const Model& m, Formula f, int i, int j, char separator) {
  if (std::string value = NotFinite(m, i, j, separator); !value.empty()) return value;
  if (m.DaoX[i] == m.DaoX[j] && m.DaoY[i] == m.DaoY[j] && m.DaoZ[i] == m.DaoZ[j])
    return "taons " + std::to_string(std::min(i, j)) + " and " + std::to_string(std::max(i, j)) +
           " are at one position";
  if (f == Formula::PES && m.DaoB[j] == 0)
    return Taon(j) + " has B = 0, by which PES-Gravons divides";
  if (f == Formula::PES && m.DaoB[j] < 0)
    return Taon(j) + " has B below 0, and PES-Gravons takes the logarithm of 1.029 r / B";
  return "";
}

// Why the motion of taon i faulted, where a value it moves by is none that arithmetic can take:
// a time step, a velocity or a position read from a file as NAN or INF; empty otherwise. In the
// order a step moves the taon, so that the value named is the one the step met first, and only
// along the axes it had moved along when it met the fault: under Blockade a taon that moves only
// along x keeps whatever its frozen Y and Z hold.
std::string MotionCause(const Model& m, int i, int axis, char separator) {
  if (!std::isfinite(m.Dt)) return "the time step dt is " + FormatReal(m.Dt, separator);
  const struct {
    const char* name;
    const Reals& values;
  } read[] = {{"V", m.NewV}, {"X", m.NewX}, {"U", m.NewU},
              {"Y", m.NewY}, {"W", m.NewW}, {"Z", m.NewZ}};
  const int count = axis >= 1 && axis <= 3 ? 2 * axis : 6;
  for (int k = 0; k < count; ++k)
    if (!std::isfinite(read[k].values[i]))
      return Taon(i) + "'s " + read[k].name + " is " + FormatReal(read[k].values[i], separator);
  return "";
}

// Which of the finite values that the motion of taon i along `axis` took left the range, as
// ", where its step along x, V · dt = 1E4000 · 1E4000, is beyond the largest number, about
// 1.19E4932"; empty where the update is not known. The fault left the velocity of an update
// before it, and the position; the acceleration is worked out again.
std::string MotionBeyondRange(const Model& m, Formula f, int i, int axis, int update,
                              char separator) {
  if (axis < 1 || axis > 3 || update < 1 || update > 3) return "";
  const char along[] = {"xyz"[axis - 1], '\0'};
  const char* const velocityName[] = {"V", "U", "W"};
  const char* const positionName[] = {"X", "Y", "Z"};
  const Reals* const velocities[] = {&m.NewV, &m.NewU, &m.NewW};
  const Reals* const positions[] = {&m.NewX, &m.NewY, &m.NewZ};
  const long double v = (*velocities[axis - 1])[i], x = (*positions[axis - 1])[i];
  const auto text = [&](long double value) { return FormatReal(value, separator); };
  const std::string beyond = " is " + BeyondTheLargestNumber(separator);
  if (update == 3) {
    const long double step = v * m.Dt;
    if (std::isinf(step))
      return std::string(", where its step along ") + along + ", " + velocityName[axis - 1] +
             " · dt = " + text(v) + " · " + text(m.Dt) + "," + beyond;
    return std::string(", where its new ") + positionName[axis - 1] + ", from " +
           positionName[axis - 1] + " = " + text(x) + " and a step of " + text(step) + "," + beyond;
  }
  long double a;
  try {
    a = (axis == 1 ? AccelerationX : axis == 2 ? AccelerationY : AccelerationZ)(m, i, f);
  } catch (const FloatingPointFault&) {
    return "";
  }
  if (!std::isfinite(a)) return "";
  if (update == 1)
    return std::string(", where its acceleration along ") + along + " times dt, " + text(a) +
           " · " + text(m.Dt) + "," + beyond;
  return std::string(", where its new ") + velocityName[axis - 1] + ", from " +
         velocityName[axis - 1] + " = " + text(v) + " and a change of " + text(a * m.Dt) + "," +
         beyond;
}

// Why the pair rule's test of i and j faulted: only values no comparison can take make it fault.
std::string PairRuleCause(const Model& m, int i, int j, char separator) {
  if (!std::isfinite(m.PairRemovalDistance))
    return ": the pair rule's distance is " + FormatReal(m.PairRemovalDistance, separator);
  if (std::string value = NotFinite(m, i, j, separator); !value.empty()) return ": " + value;
  const std::string test = ", in the pair rule's test of taons " + std::to_string(std::min(i, j)) +
                           " and " + std::to_string(std::max(i, j));
  if (const int axis = AxisBeyondRange(m, i, j))
    return test + ", whose distance along " + "xyz"[axis - 1] + " is " +
           BeyondTheLargestNumber(separator);
  return test;
}

}  // namespace

std::string FaultDetail(const FloatingPointFault& fault, const Model& m, Formula f,
                        char separator) {
  const int i = fault.taon, j = fault.source;
  const auto valid = [](int k) { return k >= 1 && k <= Model::TaonCount; };
  if (fault.pairRule && valid(i) && valid(j)) return PairRuleCause(m, i, j, separator);
  if (valid(i) && valid(j)) {
    const std::string cause = PairCause(m, f, i, j, separator);
    if (!cause.empty()) return ": " + cause;
    pair_terms::PairGeometry g;
    pair_terms::Distance(m, i, j, g);  // the r the law took
    const std::string pull = ", in the pull of " + Taon(j) + " on " + Taon(i) + " at a distance ";
    // Of positions so far apart that their difference overflows, the law's r is INF.
    if (AxisBeyondRange(m, i, j)) return pull + BeyondTheLargestNumber(separator);
    // The law squares the differences: far enough apart that overflows, close enough that
    // underflows to 0, and its r then says INF or 0 of two finite, distinct positions.
    if (const long double r = UnsquaredDistance(m, i, j);
        std::isfinite(r) && (std::isinf(g.r) || g.r == 0))
      return pull + "of " + FormatReal(r, separator) + (g.r == 0 ? ", too small" : ", too large") +
             " to square";
    std::string power;
    if (fault.kind == FaultKind::Overflow) power = PowerBeyondRange(m, f, j, g.r, separator);
    if (fault.kind == FaultKind::Overflow && power.empty())
      power = TermBeyondRange(m, f, j, g, separator);
    if (fault.kind == FaultKind::Overflow && power.empty())
      power = SumBeyondRange(m, f, i, j, separator);
    if (fault.kind == FaultKind::DivisionByZero && f == Formula::PES)
      power = PesLogarithmOfZero(m, j, g.r);
    return pull + "of " + FormatReal(g.r, separator) + power;
  }
  if (valid(i)) {
    const std::string cause = MotionCause(m, i, fault.axis, separator);
    if (!cause.empty()) return ": " + cause;
    return ", in the motion of " + Taon(i) +
           MotionBeyondRange(m, f, i, fault.axis, fault.update, separator);
  }
  return "";
}

std::string FaultReport(const FloatingPointFault& fault, const Model& m, Formula f, int step,
                        char separator) {
  return FaultMessage(fault.kind) + std::string(" in step ") + std::to_string(step) +
         FaultDetail(fault, m, f, separator) + ".";
}

std::string FaultLine(const FloatingPointFault& fault, const Model& m, Formula f, int step,
                      char separator) {
  return "step " + std::to_string(step) + ": " + FaultMessage(fault.kind) +
         FaultDetail(fault, m, f, separator);
}
