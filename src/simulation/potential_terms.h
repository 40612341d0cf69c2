// The potential's pair terms, handed out by a step's sweep; inside the library.
//
// A report's row needs the accelerations and the potential of one state. The sweep of a step
// already has every ordered pair's factor, from which A_j F_j(r_ij) follows at no further
// logarithm or exponential, so it can hand the terms out, computing each pair's calls once.
#pragma once

#include <cmath>

#include "model/model.h"
#include "simulation/laws.h"
#include "simulation/pair_terms.h"

// A_j F_j(r_ij) of every ordered pair of present taons, by their indexes a and b among the
// present ones, where the row of the sweep that made the pair left it: both of a pair's terms
// lie in its row, each row on lines of its own so that the threads of two rows share none.
struct alignas(64) PotentialTerms {
  // ahead[a][b]: the term of present[a] from present[b], made by row a; back[a][b]: the term of
  // present[b] from present[a], made by row a as well.
  long double ahead[MaxTaons][MaxTaons], back[MaxTaons][MaxTaons];
  // closest[a]: the shortest of row a's distances r (NaN where one is, infinite in a row of no
  // pairs); a pair's distance lies in its row, as its terms do.
  long double closest[MaxTaons];
  // Whether row a holds the pairs of a with the later taons (the one-thread sweep) or with the
  // earlier ones (the split sweep).
  bool laterRows = true;
};

// ComputeAccelerations of every present taon along every axis (the same bits, the same flags
// raised), with the potential's terms into `terms`.
void AccelerationsAndPotentialTerms(const Model& m, Formula f, Accelerations* out, int threads,
                                    PotentialTerms* terms);

namespace pair_terms {

// The shorter of a row's distances so far and r; a NaN stays.
inline long double Closer(long double closest, long double r) {
  if (std::isnan(closest)) return closest;
  return std::isnan(r) || r < closest ? r : closest;
}

// A · F(r) of pair b's acting taon s from its factor and, for PES, its u^H.
template <Formula F>
inline long double PotentialTerm(const Source& s, const long double* factor,
                                 const long double* uPower, int b) {
  if constexpr (F == Formula::PES) {
    return s.A * PairFunctionOf<F>(factor[b], uPower[b]);
  } else {
    return s.A * PairFunctionOf<F>(factor[b], 0);
  }
}

}  // namespace pair_terms
