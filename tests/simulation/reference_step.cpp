// A literal run step, axis by axis and term by term, kept as the yardstick for RunStep.
#include "reference_step.h"

#include <cmath>

#include "simulation/fault.h"

namespace {

// Even squares and reciprocals go through the logarithm, as in Power, so their last bits agree
// with it. A base of 0 raises division by zero, a negative base an invalid operation.
long double Pow(long double base, long double exponent) {
  return expl(exponent * logl(base));
}

const Reals& Coordinate(const Model& m, int axis) {
  return axis == 0 ? m.DaoX : axis == 1 ? m.DaoY : m.DaoZ;
}

// Kept out of line so that the arithmetic stays between the caller's clearing of the flags and its
// check. The grouping of the factors is part of the yardstick: regrouping them can change the last
// bits.
__attribute__((noinline)) void AddTerm(const Model& m, int i, int j, int axis, Formula f,
                                       long double* sum) {
  const Reals& C = Coordinate(m, axis);
  const long double dx = m.DaoX[i] - m.DaoX[j];
  const long double dy = m.DaoY[i] - m.DaoY[j];
  const long double dz = m.DaoZ[i] - m.DaoZ[j];
  const long double r = sqrtl(dx * dx + dy * dy + dz * dz);
  const long double n = (C[i] - C[j]) / r;
  const long double A = m.DaoA[j];
  const long double B = m.DaoB[j];
  switch (f) {
    case Formula::E:
      *sum = *sum - Pow(r, -2) * n * A * B * expl(-B / r);
      break;
    case Formula::PE:
      *sum = *sum + Pow(r, -2) * n * A * B * Pow(r, B / r) * (1 - logl(r));
      break;
    case Formula::PES: {
      // B is divided into the constant first, so a tiny B can overflow here whatever r is.
      const long double u = (1.029L / B) * r;
      const long double G = 2.5L - Pow(u, 20);
      // K is the derivative of H * ln u by r, which makes S minus the slope of 0.637 * u^H.
      const long double K = Pow(0.1029L / B, -1) * Pow(r, -2) * G * (1 - logl(u)) -
                            Pow(u, 18) * (205.8L / B) * logl(u);
      // The divisor is u / 10. For r = B = 1.5, u = 1.029, G is about 0.729 and H about 7.08.
      const long double H = G * Pow((0.1029L / B) * r, -1);
      const long double S = -0.637L * K * Pow(u, H);
      *sum = *sum - n * A * S;
      break;
    }
  }
}

__attribute__((noinline)) void AddPotentialTerm(const Model& m, int i, int j, Formula f,
                                                long double* sum) {
  const long double dx = m.DaoX[i] - m.DaoX[j];
  const long double dy = m.DaoY[i] - m.DaoY[j];
  const long double dz = m.DaoZ[i] - m.DaoZ[j];
  const long double r = sqrtl(dx * dx + dy * dy + dz * dz);
  const long double A = m.DaoA[j];
  const long double B = m.DaoB[j];
  long double F = 0;
  switch (f) {
    case Formula::E:
      F = -expl(-B / r);
      break;
    case Formula::PE:
      F = Pow(r, B / r);
      break;
    case Formula::PES: {
      const long double u = (1.029L / B) * r;
      const long double G = 2.5L - Pow(u, 20);
      const long double H = G * Pow((0.1029L / B) * r, -1);
      F = 0.637L * Pow(u, H);
      break;
    }
  }
  *sum = *sum + A * F;
}

__attribute__((noinline)) void Times(long double a, long double b, long double* out) {
  *out = a * b;
}
__attribute__((noinline)) void Damp(long double k, long double v, long double a, long double* out) {
  *out = k * v + a;
}
__attribute__((noinline)) void Move(long double x, long double v, long double dt,
                                    long double* out) {
  *out = x + v * dt;
}
__attribute__((noinline)) void Near(long double a, long double b, long double d, bool* out) {
  *out = fabsl(a - b) < d;
}

// The operation writes through the pointer passed last. If it faults, the exception leaves before
// the caller's assignment, so the target keeps its old value.
template <class Op, class... Args>
long double Checked(Op op, Args... args) {
  long double result;
  ClearFaultFlags();
  op(args..., &result);
  ThrowOnFault(result);
  return result;
}

// A bool cannot show a non-finite value, so the flags alone are checked.
bool CheckedNear(long double a, long double b, long double d) {
  bool result;
  ClearFaultFlags();
  Near(a, b, d, &result);
  ThrowOnFaultFlags();
  return result;
}

void MoveAxis(Model& m, int i, int axis, const RunControls& c) {
  Reals& position = axis == 0 ? m.NewX : axis == 1 ? m.NewY : m.NewZ;
  Reals& velocity = axis == 0 ? m.NewV : axis == 1 ? m.NewU : m.NewW;
  // Forces come from the Dao coordinates while the results go to the New ones, so taons moved
  // earlier in the same loop do not disturb this one.
  const long double acceleration = ReferenceAcceleration(m, i, axis, c.formula);
  const long double a = Checked(Times, acceleration, m.Dt);
  // Velocity first, since the position then uses the new one. With Dt = 0.1, acceleration 2,
  // velocity 1 and position 0: velocity 1.2, position 0.12; with Cool, 1.19 and 0.119.
  velocity[i] = Checked(Damp, c.Cool ? 0.99L : 1.0L, velocity[i], a);
  position[i] = Checked(Move, position[i], velocity[i], m.Dt);
}

void CommitAll(Model& m, int i) {
  m.DaoX[i] = m.NewX[i];
  m.DaoV[i] = m.NewV[i];
  m.DaoY[i] = m.NewY[i];
  m.DaoU[i] = m.NewU[i];
  m.DaoZ[i] = m.NewZ[i];
  m.DaoW[i] = m.NewW[i];
  m.ViewX[i] = m.NewX[i];
  m.ViewY[i] = m.NewY[i];
  m.ViewZ[i] = m.NewZ[i];
}

}  // namespace

long double ReferenceAcceleration(const Model& m, int i, int axis, Formula f) {
  long double sum = 0;
  for (int j = 1; j <= m.TaonCount; ++j) {
    if (!m.DaoPresent[j] || j == i) continue;
    // Cleared and checked for each term, so a fault stops the sum at the first acting taon that
    // causes it.
    ClearFaultFlags();
    AddTerm(m, i, j, axis, f, &sum);
    ThrowOnFault(sum);
  }
  return sum;
}

long double ReferencePotential(const Model& m, Formula f) {
  long double sum = 0;
  for (int i = 1; i <= m.TaonCount; ++i) {
    if (!m.DaoPresent[i]) continue;
    for (int j = 1; j <= m.TaonCount; ++j) {
      if (!m.DaoPresent[j] || j == i) continue;
      ClearFaultFlags();
      AddPotentialTerm(m, i, j, f, &sum);
      ThrowOnFault(sum);
    }
  }
  // Each pair was visited from both sides, hence the half. Two taons under E with A = 2, B = 1, r
  // = 1 sum to -4/e and give 2/e, about 0.736.
  return -sum / 2;
}

void ReferenceStep(Model& m, int& count, const RunControls& c) {
  const int n = m.TaonCount;
  // Counted before anything can throw: after a fault the count is one ahead while Time keeps its
  // old value.
  count = count + 1;
  if (!c.Blockade) {
    for (int i = 1; i <= n; ++i)
      if (m.DaoPresent[i])
        for (int axis = 0; axis < 3; ++axis) MoveAxis(m, i, axis, c);
    for (int i = 1; i <= n; ++i)
      if (m.DaoPresent[i]) CommitAll(m, i);
  } else {
    // With n = 48, taons 1 to 40 move freely, 41 to 44 along x only, and 45 to 48 stay put. The
    // first group is committed before the second moves, so the second feels its new places.
    for (int i = 1; i <= n - 8; ++i)
      if (m.DaoPresent[i])
        for (int axis = 0; axis < 3; ++axis) MoveAxis(m, i, axis, c);
    for (int i = 1; i <= n - 8; ++i)
      if (m.DaoPresent[i]) CommitAll(m, i);
    // For n below 8 the range starts at or below 0, hence the test for i >= 1.
    for (int i = n - 7; i <= n - 4; ++i)
      if (i >= 1 && m.DaoPresent[i]) MoveAxis(m, i, 0, c);
    for (int i = n - 7; i <= n - 4; ++i) {
      if (i < 1 || !m.DaoPresent[i]) continue;
      m.DaoX[i] = m.NewX[i];
      m.DaoV[i] = m.NewV[i];
      m.ViewX[i] = m.NewX[i];
    }
  }
  if (m.PairRemoval) {
    for (int j = 1; j <= n; ++j) {
      for (int i = 1; i <= n; ++i) {
        // Presence is read afresh for each pair, so a taon removed earlier in this pass cannot
        // take a second partner. The loop order thus decides who pairs with whom.
        if (i == j || !m.DaoPresent[i] || !m.DaoPresent[j]) continue;
        // Only an odd and an even number can pair: 3 with 8, but not 3 with 5.
        if (i % 2 == j % 2) continue;
        if (m.DaoA[i] != m.DaoA[j] || m.DaoB[i] != m.DaoB[j]) continue;
        const long double d = m.PairRemovalDistance;
        // Nearness is a box, not a sphere: with d = 0.1, offsets of 0.09 on all three axes qualify
        // though the distance is about 0.156. A failed axis ends the test, so later ones are not
        // evaluated and cannot fault.
        if (CheckedNear(m.DaoX[i], m.DaoX[j], d) && CheckedNear(m.DaoY[i], m.DaoY[j], d) &&
            CheckedNear(m.DaoZ[i], m.DaoZ[j], d)) {
          m.DaoPresent[i] = false;
          m.DaoPresent[j] = false;
        }
      }
    }
  }
  m.Time = count;
}
