// The transcendental calls of a row of pairs, for the sweeps; inside the library.
//
// Every call takes an argument that was written to memory a round before it. An argument
// computed just before its call goes to the call as one 80-bit store, which libm's expl and
// logl read back in two halves: the load has to wait until the store is done, and those waits
// cost about a quarter of a PE step. So each round stores what the next one's calls take.
#pragma once

#include <cmath>

#include "model/model.h"
#include "simulation/laws.h"
#include "simulation/pair_terms.h"

namespace pair_terms {

// PES's factors of the directions d of pairs begin to end, where want(b, d); source(b, d)
// acts in direction d. `g.inverseSquare` must be done. With `uPower`, also direction 0's u^H,
// with `backUPower` direction 1's.
template <class SourceOf, class Want>
inline void PesFactors(PairGeometry* row, int begin, int end, SourceOf source, Want want,
                       long double* const factor[2], long double* uPower, long double* backUPower) {
  PesDirection p[MaxTaons][2];
  for (int b = begin; b < end; ++b)
    for (int d = 0; d < 2; ++d)
      if (want(b, d)) p[b][d].Scale(source(b, d), row[b].r);
  for (int b = begin; b < end; ++b)
    for (int d = 0; d < 2; ++d)
      if (want(b, d)) p[b][d].Logs();
  for (int b = begin; b < end; ++b)
    for (int d = 0; d < 2; ++d)
      if (want(b, d)) p[b][d].Powers(source(b, d), row[b].inverseSquare);
  for (int b = begin; b < end; ++b)
    for (int d = 0; d < 2; ++d)
      if (want(b, d)) {
        long double* power = d == 0 ? uPower : backUPower;
        factor[d][b] = p[b][d].Factor(power ? &power[b] : nullptr);
      }
}

// The calls of pairs begin to end of a row: ln r and r^−2 of each, the factor of the acting
// taon of each pair where `ahead`, and the factor of the row's taon si where wantBack(b) (the
// same factor again where the two have one B). With `uPower` and `backUPower`, PES also gives
// the u^H of each direction's factor (PairFunctionOf).
template <Formula F, class SourceOf, class WantBack>
inline void RowFactors(PairGeometry* row, int begin, int end, const Source& si, bool ahead,
                       SourceOf sourceOf, WantBack wantBack, long double* factor, long double* back,
                       long double* uPower = nullptr, long double* backUPower = nullptr) {
  // Where the way back needs a factor of its own.
  bool ownBack[MaxTaons];
  // r^−2 and, for PE, each direction's B / r · ln r.
  long double exponent[MaxTaons][3];
  for (int b = begin; b < end; ++b) {
    ownBack[b] = wantBack(b) && !(ahead && SameFactor(si, sourceOf(b)));
    PairGeometry& g = row[b];
    g.lnR = logl(g.r);
    exponent[b][0] = -2.0L * g.lnR;
    if constexpr (F == Formula::PE) {
      if (ahead) exponent[b][1] = g.quotient[0] * g.lnR;
      if (ownBack[b]) exponent[b][2] = g.quotient[1] * g.lnR;
    }
  }
  for (int b = begin; b < end; ++b) {
    PairGeometry& g = row[b];
    g.inverseSquare = expl(exponent[b][0]);
    if constexpr (F == Formula::PE) {
      if (ahead) factor[b] = expl(exponent[b][1]);
      if (ownBack[b]) back[b] = expl(exponent[b][2]);
    } else if constexpr (F == Formula::E) {
      if (ahead) factor[b] = PairFactor<F>(g, sourceOf(b), g.quotient[0]);
      if (ownBack[b]) back[b] = PairFactor<F>(g, si, g.quotient[1]);
    }
  }
  if constexpr (F == Formula::PES) {
    long double* const factors[2] = {factor, back};
    PesFactors(
        row, begin, end, [&](int b, int d) -> const Source& { return d == 0 ? sourceOf(b) : si; },
        [&](int b, int d) { return d == 0 ? ahead : ownBack[b]; }, factors, uPower, backUPower);
  }
  for (int b = begin; b < end; ++b) {
    if (wantBack(b) && !ownBack[b]) {
      back[b] = factor[b];
      if constexpr (F == Formula::PES)
        if (backUPower) backUPower[b] = uPower[b];
    }
  }
}

}  // namespace pair_terms
