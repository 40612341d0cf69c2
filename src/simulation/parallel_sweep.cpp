// The sweep of ComputeAccelerations split among the threads of the shared worker pool.
//
// Each pair of present taons of which at least one is in the range is computed once, on
// whichever thread claims the row of its later taon, and each taon's terms are added on one
// thread in increasing j, exactly as the one-thread sweep adds them, so the bits never depend on
// the thread count or on which thread took which pair. Row a holds taon a's pairs with the
// earlier taons: the first terms of a's sum, which its thread adds as it makes them. The terms
// from the later taons, left in scratch by their rows, cross between threads; the thread of row
// a adds them to the row's partial sum once those rows are done. Rows are claimed from the last,
// so a sum only waits for rows claimed before its own, and the thread takes its next row
// meanwhile.
#include "simulation/parallel_sweep.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <limits>
#include <memory>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include "simulation/fault.h"
#include "simulation/pair_terms.h"
#include "simulation/potential_terms.h"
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

template <class T>
void PrefetchAll(const T& object) {
  const char* bytes = reinterpret_cast<const char*>(&object);
  for (std::size_t at = 0; at < sizeof object; at += 64) __builtin_prefetch(bytes + at);
}

// The terms of one pair for one of its taons, per axis; a line of its own, so that two threads
// never write one line.
struct alignas(64) AxisTerms {
  long double axis[3];
};

struct Terms {
  // taken[a][b]: the terms of present[a] from a later present[b], written by the thread of row b.
  AxisTerms taken[MaxTaons][MaxTaons];
  // The sum of present[a]'s terms from the earlier taons, by the thread of row a.
  AxisTerms partial[MaxTaons];
};

struct Sweep {
  const Model* m;
  Formula formula;
  bool xOnly;
  int present[MaxTaons];
  int count = 0;
  int targetBegin = 0, targetEnd = 0;  // the range, as indexes into present
  Terms* terms;
  Accelerations* out;
  PotentialTerms* potential;  // where the potential's terms go, or null
  bool prefetch;              // CanPrefetchForWrite()

  // Each on lines of its own: every thread writes them.
  alignas(64) std::atomic<int> next{0};
  // Row a's terms are all in scratch; set once, by the thread of the row.
  alignas(64) std::atomic<bool> rowDone[MaxTaons] = {};

  bool IsTarget(int a) const { return a >= targetBegin && a < targetEnd; }
  // The pairs (a, b) of row a, b from RowBegin to RowEnd: a taon in the range pairs with every
  // earlier one, a taon after it with the range, a taon before it with none.
  int RowBegin(int a) const { return IsTarget(a) ? 0 : targetBegin; }
  int RowEnd(int a) const { return IsTarget(a) ? a : a >= targetEnd ? targetEnd : RowBegin(a); }
  // Rows before the range are empty.
  int FirstRow() const { return targetBegin; }
};

// The terms of the way back: the way there's with n negated.
template <Formula F>
inline void StoreBackTerms(const PairGeometry& g, const Source& s, long double factor, bool xOnly,
                           long double* terms) {
  terms[0] = -Term<F>(g, s, factor, g.nx);
  if (xOnly) return;
  terms[1] = -Term<F>(g, s, factor, g.ny);
  terms[2] = -Term<F>(g, s, factor, g.nz);
}

// Each thread's sources of the present taons, kept from one step to the next: A and B do not
// change during a run, and lines that the thread only reads stay in its cache, where sources
// written afresh by one thread every step would have to cross to all the others.
struct SourceCache {
  Formula formula = Formula::PE;
  unsigned short controlWord = 0;         // the precision and rounding the divisions of PES took
  std::array<bool, MaxTaons + 1> kept{};  // sources[j] may be used again for the same bytes
  std::array<std::array<unsigned char, 20>, MaxTaons + 1> AB;  // A's and B's bytes it was made of
  TaonArray<Source> sources;
};

// The thread's sources for the sweep, made again where the law, the rounding or a taon's A or B
// changed. A source whose making raised a fault is made again every time, so that every sweep
// that uses it raises the flags of the one-thread sweep.
const TaonArray<Source>& SourcesOf(const Sweep& w) {
  thread_local SourceCache cache;
  const Model& m = *w.m;
  if (cache.formula != w.formula || cache.controlWord != ControlWord()) {
    cache.kept.fill(false);
    cache.formula = w.formula;
    cache.controlWord = ControlWord();
  }
  for (int k = 0; k < w.count; ++k) {
    const int j = w.present[k];
    std::array<unsigned char, 20> ab;
    std::memcpy(ab.data(), &m.DaoA[j], 10);
    std::memcpy(ab.data() + 10, &m.DaoB[j], 10);
    if (cache.kept[j] && cache.AB[j] == ab) continue;
    const int before = RaisedFaultFlags();
    ClearFaultFlags();
    cache.sources[j] = MakeSource(m, j, w.formula);
    const int raised = RaisedFaultFlags();
    RaiseFaultFlags(before | raised);
    cache.AB[j] = ab;
    cache.kept[j] = raised == 0;
  }
  return cache.sources;
}

// One row, in the three rounds of the one-thread sweep: roots and divisions, calls, terms.
// Out of line and writing only through pointers, so that the caller's flag calls bracket it.
// With Potential, also the row's terms of the potential.
template <Formula F, bool Potential>
__attribute__((noinline)) void DoRow(Sweep* w, const TaonArray<Source>& sources, int a) {
  const Model& m = *w->m;
  Terms& terms = *w->terms;
  const bool xOnly = w->xOnly;
  PairGeometry row[MaxTaons];
  long double factor[MaxTaons], back[MaxTaons];
  long double uPower[Potential ? MaxTaons : 1], backUPower[Potential ? MaxTaons : 1];
  const int begin = w->RowBegin(a), end = w->RowEnd(a);
  const bool ahead = w->IsTarget(a);  // taon a takes terms from its row, not only gives them
  const int i = w->present[a];
  const Source si = sources[i];
  for (int b = begin; b < end; ++b) {
    const int j = w->present[b];
    if (w->prefetch && w->IsTarget(b)) PrefetchForWrite(&terms.taken[b][a]);
    Distance(m, i, j, row[b]);
    if (ahead) row[b].quotient[0] = Quotient<F>(row[b], sources[j]);
    if (w->IsTarget(b)) row[b].quotient[1] = Quotient<F>(row[b], si);
  }
  RowFactors<F>(
      row, begin, end, si, ahead,
      [w, &sources](int b) -> const Source& { return sources[w->present[b]]; },
      [w](int b) { return w->IsTarget(b); }, factor, back, Potential ? uPower : nullptr,
      Potential ? backUPower : nullptr);
  long double x = 0, y = 0, z = 0;
  for (int b = begin; b < end; ++b) {
    const PairGeometry& g = row[b];
    if (ahead) {
      const Source& sj = sources[w->present[b]];
      AddTerm<F>(Term<F>(g, sj, factor[b], g.nx), x);
      if (!xOnly) {
        AddTerm<F>(Term<F>(g, sj, factor[b], g.ny), y);
        AddTerm<F>(Term<F>(g, sj, factor[b], g.nz), z);
      }
    }
    if (w->IsTarget(b)) StoreBackTerms<F>(g, si, back[b], xOnly, terms.taken[b][a].axis);
  }
  if (ahead) {
    long double* partial = terms.partial[a].axis;
    partial[0] = x;
    partial[1] = y;
    partial[2] = z;
  }
  if constexpr (Potential) {
    PotentialTerms& p = *w->potential;
    long double closest = std::numeric_limits<long double>::infinity();
    for (int b = begin; b < end; ++b) {
      p.ahead[a][b] = PotentialTerm<F>(sources[w->present[b]], factor, uPower, b);
      p.back[a][b] = PotentialTerm<F>(si, back, backUPower, b);
      closest = Closer(closest, row[b].r);
    }
    p.closest[a] = closest;
  }
  w->rowDone[a].store(true, std::memory_order_release);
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

// Whether the rows after a are done; ready: the rows from ready + 1 on are known to be done on
// this thread.
bool RowsDone(const Sweep* w, int a, int* ready, bool wait) {
  for (; *ready > a; --*ready) {
    if (wait) {
      AwaitRow(w, *ready);
    } else if (!w->rowDone[*ready].load(std::memory_order_acquire)) {
      return false;
    }
  }
  return true;
}

template <Formula F>
__attribute__((noinline)) void DoSum(Sweep* w, int a) {
  const Terms& terms = *w->terms;
  // The later taons' terms lie in other threads' caches: ask for every line at once.
  for (int b = a + 1; b < w->count; ++b) __builtin_prefetch(&terms.taken[a][b]);
  const long double* partial = terms.partial[a].axis;
  long double x = partial[0], y = partial[1], z = partial[2];
  for (int b = a + 1; b < w->count; ++b) {
    const long double* t = terms.taken[a][b].axis;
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

template <Formula F, bool Potential>
void DoPart(Sweep* w) {
  int pending[MaxTaons];  // rows done here whose sums wait for later rows, in decreasing order
  int first = 0, last = 0;
  int ready = w->count - 1;
  // The positions were committed on the calling thread: ask for all their lines at once.
  for (const Reals* positions : {&w->m->DaoX, &w->m->DaoY, &w->m->DaoZ}) PrefetchAll(*positions);
  const TaonArray<Source>& sources = SourcesOf(*w);
  for (;;) {
    const int a = w->count - 1 - w->next.fetch_add(1, std::memory_order_relaxed);
    if (a < w->FirstRow()) break;
    DoRow<F, Potential>(w, sources, a);
    if (w->IsTarget(a)) pending[last++] = a;
    while (first < last && RowsDone(w, pending[first], &ready, false))
      DoSum<F>(w, pending[first++]);
  }
  for (; first < last; ++first) {
    RowsDone(w, pending[first], &ready, true);
    DoSum<F>(w, pending[first]);
  }
}

// One thread's share: rows, a row at a time, the longest first, claimed until none is left, so
// that a thread the system holds back leaves its work to the others, and the sums of its rows.
// A sum only waits for rows claimed before its own, which wait for nothing, so every wait ends.
void RunPart(void* context, int) {
  Sweep* w = static_cast<Sweep*>(context);
  WithLaw(w->formula, [&]<Formula F> {
    if (w->potential) {
      DoPart<F, true>(w);
    } else {
      DoPart<F, false>(w);
    }
  });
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
  }
  w.targetBegin = std::min(w.targetBegin, w.targetEnd);
}

}  // namespace

bool ParallelSweep(const Model& m, int first, int last, bool xOnly, Formula f, int threads,
                   Accelerations* out, PotentialTerms* potential) {
  WorkerPool& pool = WorkerPool::Shared();
  const auto hold = pool.TryHold();
  if (!hold.owns_lock()) return false;

  Sweep w{};
  w.m = &m;
  w.formula = f;
  w.xOnly = xOnly;
  w.terms = &Scratch();
  w.out = out;
  w.potential = potential;
  if (potential) potential->laterRows = false;
  static const bool prefetch = CanPrefetchForWrite();
  w.prefetch = prefetch;
  Prepare(m, first, last, w);
  // A row at a time, the longest first, so that the last claims are short.
  const int parts = std::clamp(std::min(threads, w.count - w.FirstRow()), 1, WorkerPool::MaxParts);
  RunSplit(pool, parts, RunPart, &w);
  // The caller reads the accelerations next, written on the other threads.
  PrefetchAll(*out);
  return true;
}
