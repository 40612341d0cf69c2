// One step of the run loop: motion, commit, the pair rule and the step count.
#include "simulation/run_step.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "simulation/fault.h"
#include "simulation/pair_rule.h"
#include "simulation/thread_count.h"
#include "simulation/thread_tuner.h"

namespace {

struct WorkingState {
  Reals X, Y, Z, V, U, W;
};

WorkingState WorkingOf(const Model& m) {
  return {m.NewX, m.NewY, m.NewZ, m.NewV, m.NewU, m.NewW};
}

void SetWorking(Model& m, const WorkingState& w) {
  m.NewX = w.X;
  m.NewY = w.Y;
  m.NewZ = w.Z;
  m.NewV = w.V;
  m.NewU = w.U;
  m.NewW = w.W;
}

bool AllFinite(const Model& m, const Reals& values, int first, int last) {
  for (int i = first; i <= last; ++i)
    if (m.DaoPresent[i] && !std::isfinite(values[i])) return false;
  return true;
}

// The statements of one axis's update, each kept out of line so that its flags can be read
// before its result is stored.
__attribute__((noinline)) void Product(long double a, long double b, long double* out) {
  *out = a * b;
}
__attribute__((noinline)) void DampedSum(long double cool, long double v, long double a,
                                         long double* out) {
  *out = cool * v + a;
}
__attribute__((noinline)) void Advance(long double x, long double v, long double dt,
                                       long double* out) {
  *out = x + v * dt;
}

template <class Op, class... Args>
long double Checked(Op op, Args... args) {
  long double result;
  ClearFaultFlags();
  op(args..., &result);
  ThrowOnFault(result);
  return result;
}

void UpdateAxis(long double acceleration, long double cool, long double dt, long double& position,
                long double& velocity) {
  const long double a = acceleration * dt;
  velocity = cool * velocity + a;
  position = position + velocity * dt;
}

__attribute__((noinline)) void UpdateRange(const Model& m, const Accelerations& acc, int first,
                                           int last, bool xOnly, long double cool,
                                           WorkingState* w) {
  for (int i = first; i <= last; ++i) {
    if (!m.DaoPresent[i]) continue;
    UpdateAxis(acc.X[i], cool, m.Dt, w->X[i], w->V[i]);
    if (xOnly) continue;
    UpdateAxis(acc.Y[i], cool, m.Dt, w->Y[i], w->U[i]);
    UpdateAxis(acc.Z[i], cool, m.Dt, w->Z[i], w->W[i]);
  }
}

// Statement by statement, checking each: the road taken once the fast sweep has seen a
// fault, to stop at exactly the statement that raises it.
void CheckedMotionPass(Model& m, int first, int last, bool xOnly, const RunControls& c) {
  struct AxisRefs {
    long double (*acceleration)(const Model&, int, Formula);
    Reals& position;
    Reals& velocity;
  };
  const AxisRefs axes[] = {{AccelerationX, m.NewX, m.NewV},
                           {AccelerationY, m.NewY, m.NewU},
                           {AccelerationZ, m.NewZ, m.NewW}};
  for (int i = first; i <= last; ++i) {
    if (!m.DaoPresent[i]) continue;
    for (int k = 0; k < 3; ++k) {
      const AxisRefs& axis = axes[k];
      const long double acceleration = axis.acceleration(m, i, c.formula);
      int update = 1;
      try {
        const long double a = Checked(Product, acceleration, m.Dt);
        update = 2;
        axis.velocity[i] = Checked(DampedSum, CoolFactor(c.Cool), axis.velocity[i], a);
        update = 3;
        axis.position[i] = Checked(Advance, axis.position[i], axis.velocity[i], m.Dt);
      } catch (FloatingPointFault& fault) {
        fault.taon = i;
        fault.axis = k + 1;
        fault.update = update;
        throw;
      }
      if (xOnly) break;
    }
  }
}

void MotionPass(Model& m, int first, int last, bool xOnly, const RunControls& c, int threads,
                const AccelerationMemo* known) {
  if (first > last) return;
  Accelerations acc;
  ClearFaultFlags();
  if (const Accelerations* found = known ? known->Find(m, c.formula) : nullptr)
    acc = *found;
  else
    ComputeAccelerations(m, first, last, xOnly, c.formula, &acc, threads);
  bool clean = !FaultFlagsRaised() && AllFinite(m, acc.X, first, last) &&
               (xOnly || (AllFinite(m, acc.Y, first, last) && AllFinite(m, acc.Z, first, last)));
  if (clean) {
    WorkingState w = WorkingOf(m);
    ClearFaultFlags();
    UpdateRange(m, acc, first, last, xOnly, CoolFactor(c.Cool), &w);
    clean = !FaultFlagsRaised();
    for (const Reals* values : {&w.X, &w.V, &w.Y, &w.U, &w.Z, &w.W})
      clean = clean && AllFinite(m, *values, first, last);
    if (clean) {
      SetWorking(m, w);
      return;
    }
  }
  CheckedMotionPass(m, first, last, xOnly, c);
}

// A copy of the value's bytes: through the floating-point stack it costs a slow 80-bit store.
inline void Copy(const long double& from, long double& to) {
  std::memcpy(&to, &from, sizeof to);
}

void CommitPass(Model& m, int first, int last, bool xOnly) {
  for (int i = first; i <= last; ++i) {
    if (!m.DaoPresent[i]) continue;
    Copy(m.NewX[i], m.DaoX[i]);
    Copy(m.NewV[i], m.DaoV[i]);
    Copy(m.NewX[i], m.ViewX[i]);
    if (xOnly) continue;
    Copy(m.NewY[i], m.DaoY[i]);
    Copy(m.NewU[i], m.DaoU[i]);
    Copy(m.NewZ[i], m.DaoZ[i]);
    Copy(m.NewW[i], m.DaoW[i]);
    Copy(m.NewY[i], m.ViewY[i]);
    Copy(m.NewZ[i], m.ViewZ[i]);
  }
}

}  // namespace

int MovingAxes(int i, bool blockade) {
  if (!blockade || i <= Model::TaonCount - 8) return 3;
  return i <= Model::TaonCount - 4 ? 1 : 0;
}

long double CoolFactor(bool cool) {
  return cool ? 0.99L : 1.0L;
}

void RunStep(Model& m, int& count, const RunControls& controls, const AccelerationMemo* known) {
  count = count + 1;
  const int n = Model::TaonCount;
  // Before the pair rule thins the present taons out: the tuner's count was for these. A step
  // that takes its accelerations from the memo costs the sweep that made them too: with Stop
  // When Settled every step does, and the count was never tuned.
  const auto [threads, bound] = ChooseStepThreads(m, controls);
  int tuned = bound;
  double swept = 0;
  if (tuned > 1 && known && known->Find(m, controls.formula)) {
    if (known->SweepThreads() == threads)
      swept = known->SweepSeconds();
    else
      tuned = 0;
  }
  const auto start = std::chrono::steady_clock::now();
  if (!controls.Blockade) {
    MotionPass(m, 1, n, false, controls, threads, known);
    CommitPass(m, 1, n, false);
  } else {
    MotionPass(m, 1, n - 8, false, controls, threads, known);
    CommitPass(m, 1, n - 8, false);
    const int first = std::max(1, n - 7);
    MotionPass(m, first, n - 4, true, controls, threads, known);
    CommitPass(m, first, n - 4, true);
  }
  if (m.PairRemoval) ApplyPairRule(m);
  m.Time = count;
  if (tuned > 1)
    ThreadTuner::OfThisThread().Took(
        tuned, threads,
        swept + std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}
