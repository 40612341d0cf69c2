// The sweep of ComputeAccelerations split among the threads of the shared worker pool.
//
// Two phases. First the pairs: each pair of present taons of which at least one is in the
// range is computed once, on whichever thread claims it, and leaves its axis terms for each
// end in the range in scratch. Then the sums: each taon's terms are added on one thread in
// increasing j, exactly as the one-thread sweep adds them, so the bits never depend on the
// thread count or on which thread took which pair.
#include "simulation/parallel_sweep.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "simulation/fault.h"
#include "simulation/pair_terms.h"
#include "simulation/thread_count.h"
#include "simulation/worker_pool.h"

namespace {

using namespace pair_terms;

// The terms of one pair for one of its taons, per axis; a line of its own in `taken`, so that
// two threads never write one line.
struct alignas(64) AxisTerms {
  long double axis[3];
};

// own[a][b]: the terms of present[a] from a later present[b], written by the thread of row a
// along the row; taken[a][b]: those of present[a] from an earlier present[b], written by the
// thread of row b. Both lie along a's sum.
struct Terms {
  alignas(64) long double own[MaxTaons][MaxTaons][3];
  AxisTerms taken[MaxTaons][MaxTaons];
};

enum class Phase { Pairs, Sums };

struct Sweep {
  const Model* m;
  Formula formula;
  bool xOnly;
  int present[MaxTaons];
  int count = 0;
  int targetBegin = 0, targetEnd = 0;  // the range, as indexes into present
  TaonArray<Source> sources{};
  Terms* terms;
  Accelerations* out;
  unsigned short controlWord;

  Phase phase = Phase::Pairs;
  int chunk = 1;
  // Each on lines of its own: every thread writes them.
  alignas(64) std::atomic<int> next{0};
  alignas(64) int flags[WorkerPool::MaxParts] = {};

  bool IsTarget(int a) const { return a >= targetBegin && a < targetEnd; }
  // The pairs (a, b) of row a, b from RowBegin to RowEnd: a taon in the range pairs with every
  // later one, a taon before it with the range, a taon after it with none.
  int RowBegin(int a) const { return IsTarget(a) ? a + 1 : targetBegin; }
  int RowEnd(int a) const {
    return IsTarget(a) ? count : a < targetBegin ? targetEnd : RowBegin(a);
  }
  // Rows of pairs, or taons in the range to sum.
  int Items() const { return phase == Phase::Pairs ? count : targetEnd - targetBegin; }
};

// One direction's terms; the way back negates the terms of the way there's n.
template <Formula F>
inline void StoreTerms(const PairGeometry& g, const Source& s, long double factor, bool back,
                       bool xOnly, long double* terms) {
  const long double x = Term<F>(g, s, factor, g.nx);
  terms[0] = back ? -x : x;
  if (xOnly) return;
  const long double y = Term<F>(g, s, factor, g.ny), z = Term<F>(g, s, factor, g.nz);
  terms[1] = back ? -y : y;
  terms[2] = back ? -z : z;
}

// Whole rows, in the three rounds of the one-thread sweep: roots and divisions, calls, terms.
// Out of line and writing only through pointers, so that the caller's flag calls bracket it.
template <Formula F>
__attribute__((noinline)) void DoRows(Sweep* w, int a0, int a1) {
  const Model& m = *w->m;
  Terms& terms = *w->terms;
  const bool xOnly = w->xOnly;
  PairGeometry row[MaxTaons];
  long double factor[MaxTaons], back[MaxTaons];
  for (int a = a0; a < a1; ++a) {
    const int begin = w->RowBegin(a), end = w->RowEnd(a);
    const bool ahead = w->IsTarget(a);  // taon a takes terms from its row, not only gives them
    const int i = w->present[a];
    const Source si = w->sources[i];
    for (int b = begin; b < end; ++b) {
      const int j = w->present[b];
      Distance(m, i, j, row[b]);
      if (ahead) row[b].quotient[0] = Quotient<F>(row[b], w->sources[j]);
      if (w->IsTarget(b)) row[b].quotient[1] = Quotient<F>(row[b], si);
    }
    for (int b = begin; b < end; ++b) {
      const Source& sj = w->sources[w->present[b]];
      PairGeometry& g = row[b];
      Logs(g);
      if (ahead) factor[b] = PairFactor<F>(g, sj, g.quotient[0]);
      if (w->IsTarget(b))
        back[b] = ahead && SameFactor(si, sj) ? factor[b] : PairFactor<F>(g, si, g.quotient[1]);
    }
    for (int b = begin; b < end; ++b) {
      const Source& sj = w->sources[w->present[b]];
      if (ahead) StoreTerms<F>(row[b], sj, factor[b], false, xOnly, terms.own[a][b]);
      if (w->IsTarget(b)) StoreTerms<F>(row[b], si, back[b], true, xOnly, terms.taken[b][a].axis);
    }
  }
}

template <Formula F>
__attribute__((noinline)) void DoSums(Sweep* w, int t0, int t1) {
  const Terms& terms = *w->terms;
  for (int a = w->targetBegin + t0; a < w->targetBegin + t1; ++a) {
    long double x = 0, y = 0, z = 0;
    // A pair is computed in the row of its earlier taon.
    for (int b = 0; b < w->count; ++b) {
      if (b == a) continue;
      const long double* t = b > a ? terms.own[a][b] : terms.taken[a][b].axis;
      AddTerm<F>(t[0], x);
      if (w->xOnly) continue;
      AddTerm<F>(t[1], y);
      AddTerm<F>(t[2], z);
    }
    const int i = w->present[a];
    w->out->X[i] = x;
    w->out->Y[i] = y;
    w->out->Z[i] = z;
  }
}

template <Formula F>
void DoItems(Sweep* w, int from, int to) {
  if (w->phase == Phase::Pairs) {
    DoRows<F>(w, from, to);
  } else {
    DoSums<F>(w, from, to);
  }
}

// One thread's share of a phase: chunks claimed until none is left, so that a thread the
// system holds back leaves its work to the others; its flags are kept apart.
void RunPart(void* context, int part) {
  Sweep* w = static_cast<Sweep*>(context);
  if (ControlWord() != w->controlWord) SetControlWord(w->controlWord);
  ClearFaultFlags();
  const int items = w->Items();
  for (;;) {
    const int from = w->next.fetch_add(w->chunk, std::memory_order_relaxed);
    if (from >= items) break;
    const int to = std::min(from + w->chunk, items);
    switch (w->formula) {
      case Formula::E:
        DoItems<Formula::E>(w, from, to);
        break;
      case Formula::PE:
        DoItems<Formula::PE>(w, from, to);
        break;
      case Formula::PES:
        DoItems<Formula::PES>(w, from, to);
        break;
    }
  }
  w->flags[part] |= RaisedFaultFlags();
}

// Only the holder of the pool touches it.
Terms& Scratch() {
  static const std::unique_ptr<Terms> terms(new Terms);
  return *terms;
}

void Prepare(const Model& m, int first, int last, Sweep& w) {
  const int n = Model::TaonCount;
  for (int j = 1; j <= n; ++j) {
    if (!m.DaoPresent[j]) continue;
    if (j < first) ++w.targetBegin;
    if (j <= last) ++w.targetEnd;
    w.present[w.count++] = j;
    w.sources[j] = MakeSource(m, j, w.formula);
  }
  w.targetBegin = std::min(w.targetBegin, w.targetEnd);
}

}  // namespace

bool ParallelSweep(const Model& m, int first, int last, bool xOnly, Formula f, int threads,
                   Accelerations* out) {
  WorkerPool& pool = WorkerPool::Shared();
  const auto hold = pool.TryHold();
  if (!hold.owns_lock()) return false;

  Sweep w{};
  w.m = &m;
  w.formula = f;
  w.xOnly = xOnly;
  w.terms = &Scratch();
  w.out = out;
  w.controlWord = ControlWord();
  Prepare(m, first, last, w);
  // The sources' own faults, raised here before the parts clear the flags.
  const int callerFlags = RaisedFaultFlags();

  static const int cores = UsableCores();
  int flags = 0;
  for (Phase phase : {Phase::Pairs, Phase::Sums}) {
    w.phase = phase;
    w.next.store(0, std::memory_order_relaxed);
    const int items = w.Items();
    const int parts = std::clamp(std::min(threads, items), 1, WorkerPool::MaxParts);
    // A row at a time, the longest first, so that the last claims are short; taons to sum in
    // claims small enough to even out threads that run slower, large enough to stay rare.
    w.chunk = phase == Phase::Pairs ? 1 : std::max(1, items / (parts * 4));
    pool.Run(parts, RunPart, &w, parts <= cores);
    for (int p = 0; p < parts; ++p) flags |= w.flags[p];
    // After a fault the caller redoes the pass statement by statement; the sums are not needed.
    if (flags != 0) break;
  }
  RaiseFaultFlags(callerFlags | flags);
  return true;
}
