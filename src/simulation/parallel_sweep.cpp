// The sweep of ComputeAccelerations split among the threads of the shared worker pool.
//
// Each pair of present taons of which at least one is in the range is computed once, on
// whichever thread claims its row, and each taon's terms are then added on one thread in
// increasing j, exactly as the one-thread sweep adds them, so the bits never depend on the
// thread count or on which thread took which pair. The thread of row a also adds taon a's sum:
// its terms from the later taons never leave that thread's cache, and only those from the
// earlier ones, left in scratch by the rows before, cross between threads. That sum needs rows
// 0 to a, claimed before a, so the thread puts it off until they are done and takes its next
// row meanwhile.
#include "simulation/parallel_sweep.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include "simulation/pair_terms.h"
#include "simulation/row_factors.h"
#include "simulation/split_run.h"
#include "simulation/worker_pool.h"

namespace {

using namespace pair_terms;

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// Whether PrefetchForWrite may run: x86 processors without PREFETCHW (Intel's before 2014)
// fault on it.
bool CanPrefetchForWrite() {
#if defined(__x86_64__) || defined(__i386__)
  unsigned a, b, c, d;
  return __get_cpuid(0x80000001, &a, &b, &c, &d) && (c & bit_PRFCHW) != 0;
#else
  return true;
#endif
}

// Asks for the line at p to be written: its copies in other threads' caches go while the
// calls of the row run, rather than when its terms are stored.
inline void PrefetchForWrite(const void* p) {
#if defined(__x86_64__) || defined(__i386__)
  __asm__ volatile("prefetchw %0" ::"m"(*static_cast<const char*>(p)));
#else
  __builtin_prefetch(p, 1);
#endif
}

// The terms of one pair for one of its taons, per axis; a line of its own in `taken`, so that
// two threads never write one line.
struct alignas(64) AxisTerms {
  long double axis[3];
};

// taken[a][b]: the terms of present[a] from an earlier present[b], written by the thread of
// row b, along a's sum.
struct Terms {
  AxisTerms taken[MaxTaons][MaxTaons];
};

// own[a][b]: the terms of present[a] from a later present[b], of one part: written and summed
// by the thread of row a.
struct alignas(64) OwnTerms {
  long double own[MaxTaons][MaxTaons][3];
};

struct Sweep {
  const Model* m;
  Formula formula;
  bool xOnly;
  int present[MaxTaons];
  int count = 0;
  int targetBegin = 0, targetEnd = 0;  // the range, as indexes into present
  TaonArray<Source> sources{};
  Terms* terms;
  OwnTerms* const* own;  // by part
  Accelerations* out;
  bool prefetch;  // CanPrefetchForWrite()

  // Each on lines of its own: every thread writes them.
  alignas(64) std::atomic<int> next{0};
  // Row a's terms are all in scratch; set once, by the thread of the row.
  alignas(64) std::atomic<bool> rowDone[MaxTaons] = {};

  bool IsTarget(int a) const { return a >= targetBegin && a < targetEnd; }
  // The pairs (a, b) of row a, b from RowBegin to RowEnd: a taon in the range pairs with every
  // later one, a taon before it with the range, a taon after it with none.
  int RowBegin(int a) const { return IsTarget(a) ? a + 1 : targetBegin; }
  int RowEnd(int a) const {
    return IsTarget(a) ? count : a < targetBegin ? targetEnd : RowBegin(a);
  }
  // Rows after the range are empty.
  int Rows() const { return targetEnd; }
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
__attribute__((noinline)) void DoRows(Sweep* w, int a0, int a1, OwnTerms* own) {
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
      if (w->prefetch && w->IsTarget(b)) PrefetchForWrite(&terms.taken[b][a]);
      Distance(m, i, j, row[b]);
      if (ahead) row[b].quotient[0] = Quotient<F>(row[b], w->sources[j]);
      if (w->IsTarget(b)) row[b].quotient[1] = Quotient<F>(row[b], si);
    }
    RowFactors<F>(
        row, begin, end, si, ahead,
        [w](int b) -> const Source& { return w->sources[w->present[b]]; },
        [w](int b) { return w->IsTarget(b); }, factor, back);
    for (int b = begin; b < end; ++b) {
      const Source& sj = w->sources[w->present[b]];
      if (ahead) StoreTerms<F>(row[b], sj, factor[b], false, xOnly, own->own[a][b]);
      if (w->IsTarget(b)) StoreTerms<F>(row[b], si, back[b], true, xOnly, terms.taken[b][a].axis);
    }
    w->rowDone[a].store(true, std::memory_order_release);
  }
}

// Until row a is done: rows are short, so a brief spin, then yielding the core in case the
// thread of the row is held back.
void AwaitRow(const Sweep* w, int a) {
  for (int k = 0; !w->rowDone[a].load(std::memory_order_acquire); ++k) {
    if (k < 4096) {
      Pause();
    } else {
      std::this_thread::yield();
    }
  }
}

// Whether rows 0 to a are done; ready: rows 0 to ready − 1 are known to be done on this thread.
bool RowsDone(const Sweep* w, int a, int* ready, bool wait) {
  for (; *ready <= a; ++*ready) {
    if (wait) {
      AwaitRow(w, *ready);
    } else if (!w->rowDone[*ready].load(std::memory_order_acquire)) {
      return false;
    }
  }
  return true;
}

template <Formula F>
__attribute__((noinline)) void DoSum(Sweep* w, int a, const OwnTerms* own) {
  const Terms& terms = *w->terms;
  // The earlier taons' terms lie in other threads' caches: ask for every line at once.
  for (int b = 0; b < a; ++b) __builtin_prefetch(&terms.taken[a][b]);
  long double x = 0, y = 0, z = 0;
  // A pair is computed in the row of its earlier taon.
  for (int b = 0; b < w->count; ++b) {
    if (b == a) continue;
    const long double* t = b > a ? own->own[a][b] : terms.taken[a][b].axis;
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

template <Formula F>
void DoPart(Sweep* w, int part) {
  OwnTerms* own = w->own[part];
  int pending[MaxTaons];  // rows done here whose sums wait for earlier rows, in increasing order
  int first = 0, last = 0;
  int ready = 0;
  const int rows = w->Rows();
  for (;;) {
    const int a = w->next.fetch_add(1, std::memory_order_relaxed);
    if (a >= rows) break;
    DoRows<F>(w, a, a + 1, own);
    if (w->IsTarget(a)) pending[last++] = a;
    while (first < last && RowsDone(w, pending[first], &ready, false))
      DoSum<F>(w, pending[first++], own);
  }
  for (; first < last; ++first) {
    RowsDone(w, pending[first], &ready, true);
    DoSum<F>(w, pending[first], own);
  }
}

// One thread's share: rows, a row at a time, the longest first, claimed until none is left, so
// that a thread the system holds back leaves its work to the others, and the sums of its rows.
// A sum only waits for rows claimed before its own, which wait for nothing, so every wait ends.
void RunPart(void* context, int part) {
  Sweep* w = static_cast<Sweep*>(context);
  WithLaw(w->formula, [&]<Formula F> { DoPart<F>(w, part); });
}

// Only the holder of the pool touches them.
Terms& Scratch() {
  static const std::unique_ptr<Terms> terms(new Terms);
  return *terms;
}

// The own terms of parts 0 to parts − 1, each allocated by the first sweep with that part.
OwnTerms* const* OwnScratch(int parts) {
  static std::unique_ptr<OwnTerms> own[WorkerPool::MaxParts];
  static OwnTerms* pointers[WorkerPool::MaxParts] = {};
  for (int p = 0; p < parts; ++p)
    if (!own[p]) pointers[p] = (own[p] = std::make_unique<OwnTerms>()).get();
  return pointers;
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
  static const bool prefetch = CanPrefetchForWrite();
  w.prefetch = prefetch;
  Prepare(m, first, last, w);
  // A row at a time, the longest first, so that the last claims are short.
  const int parts = std::clamp(std::min(threads, w.Rows()), 1, WorkerPool::MaxParts);
  w.own = OwnScratch(parts);
  RunSplit(pool, parts, RunPart, &w);
  return true;
}
