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

// What PES computes for one direction of a pair between its calls; the products are those of
// PairFactor, in its order.
struct PesDirection {
  long double u, wr;                  // u and w · r
  long double lnU, u20, u18, negLnW;  // ln u; the exponents 20 ln u, 18 ln u, −1 · ln(w · r)
  long double K, uH;                  // K, and the exponent H · ln u
};

// PES's factors of the directions d of pairs begin to end, where want(b, d); source(b, d)
// acts in direction d. `g.inverseSquare` must be done. With `uPower`, also direction 0's u^H.
template <class SourceOf, class Want>
inline void PesFactors(PairGeometry* row, int begin, int end, SourceOf source, Want want,
                       long double* const factor[2], long double* uPower) {
  PesDirection p[MaxTaons][2];
  for (int b = begin; b < end; ++b)
    for (int d = 0; d < 2; ++d) {
      if (!want(b, d)) continue;
      const Source& s = source(b, d);
      p[b][d].u = s.uScale * row[b].r;
      p[b][d].wr = s.wScale * row[b].r;
    }
  for (int b = begin; b < end; ++b)
    for (int d = 0; d < 2; ++d) {
      if (!want(b, d)) continue;
      PesDirection& e = p[b][d];
      e.lnU = logl(e.u);
      e.u20 = 20.0L * e.lnU;
      e.u18 = 18.0L * e.lnU;
      e.negLnW = -1.0L * logl(e.wr);
    }
  for (int b = begin; b < end; ++b)
    for (int d = 0; d < 2; ++d) {
      if (!want(b, d)) continue;
      const Source& s = source(b, d);
      PesDirection& e = p[b][d];
      const long double G = 2.5L - expl(e.u20);
      e.K = s.inverseW * row[b].inverseSquare * G * (1.0L - e.lnU) - expl(e.u18) * s.kScale * e.lnU;
      const long double H = G * expl(e.negLnW);
      e.uH = H * e.lnU;
    }
  for (int b = begin; b < end; ++b)
    for (int d = 0; d < 2; ++d) {
      if (!want(b, d)) continue;
      const long double power = expl(p[b][d].uH);
      if (uPower && d == 0) uPower[b] = power;
      factor[d][b] = -0.637L * p[b][d].K * power;
    }
}

// The calls of pairs begin to end of a row: ln r and r^−2 of each, the factor of the acting
// taon of each pair where `ahead`, and the factor of the row's taon si where wantBack(b) (the
// same factor again where the two have one B). With `uPower`, PES also gives the u^H of each
// pair's acting taon (PairFunctionOf).
template <Formula F, class SourceOf, class WantBack>
inline void RowFactors(PairGeometry* row, int begin, int end, const Source& si, bool ahead,
                       SourceOf sourceOf, WantBack wantBack, long double* factor, long double* back,
                       long double* uPower = nullptr) {
  const auto ownBack = [&](int b) {
    return wantBack(b) && !(ahead && SameFactor(si, sourceOf(b)));
  };
  // r^−2 and, for PE, each direction's B / r · ln r.
  long double exponent[MaxTaons][3];
  for (int b = begin; b < end; ++b) {
    PairGeometry& g = row[b];
    g.lnR = logl(g.r);
    exponent[b][0] = -2.0L * g.lnR;
    if constexpr (F == Formula::PE) {
      if (ahead) exponent[b][1] = g.quotient[0] * g.lnR;
      if (ownBack(b)) exponent[b][2] = g.quotient[1] * g.lnR;
    }
  }
  for (int b = begin; b < end; ++b) {
    PairGeometry& g = row[b];
    g.inverseSquare = expl(exponent[b][0]);
    if constexpr (F == Formula::PE) {
      if (ahead) factor[b] = expl(exponent[b][1]);
      if (ownBack(b)) back[b] = expl(exponent[b][2]);
    } else if constexpr (F == Formula::E) {
      if (ahead) factor[b] = PairFactor<F>(g, sourceOf(b), g.quotient[0]);
      if (ownBack(b)) back[b] = PairFactor<F>(g, si, g.quotient[1]);
    }
  }
  if constexpr (F == Formula::PES) {
    long double* const factors[2] = {factor, back};
    PesFactors(
        row, begin, end, [&](int b, int d) -> const Source& { return d == 0 ? sourceOf(b) : si; },
        [&](int b, int d) { return d == 0 ? ahead : ownBack(b); }, factors, uPower);
  }
  for (int b = begin; b < end; ++b)
    if (wantBack(b) && !ownBack(b)) back[b] = factor[b];
}

}  // namespace pair_terms
