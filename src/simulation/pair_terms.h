// The pieces of one pair term of the laws (laws.h), shared by the sweeps; inside the library.
#pragma once

#include <cmath>
#include <cstring>

#include "model/model.h"
#include "simulation/laws.h"

namespace pair_terms {

// What the two directions of a pair share: swapping i and j negates d exactly, so r, ln r
// and r^−2 are the same bits both ways and n only changes sign. Each direction adds a quotient
// B / r of its acting taon (E: −B / r).
struct PairGeometry {
  long double r, lnR, inverseSquare, nx, ny, nz;
  long double quotient[2];  // acting taon j on i, then i on j
};

// The root and the divisions, apart from the calls of the same pair: done for a batch of pairs
// ahead of their calls, they never wait for one.
inline void Distance(const Model& m, int i, int j, PairGeometry& g) {
  const long double dx = m.DaoX[i] - m.DaoX[j];
  const long double dy = m.DaoY[i] - m.DaoY[j];
  const long double dz = m.DaoZ[i] - m.DaoZ[j];
  g.r = sqrtl(dx * dx + dy * dy + dz * dz);
  g.nx = dx / g.r;
  g.ny = dy / g.r;
  g.nz = dz / g.r;
}

// Power(r, −2), keeping its ln r for the other powers of r.
inline void Logs(PairGeometry& g) {
  g.lnR = logl(g.r);
  g.inverseSquare = expl(-2.0L * g.lnR);
}

inline PairGeometry Geometry(const Model& m, int i, int j) {
  PairGeometry g;
  Distance(m, i, j, g);
  Logs(g);
  return g;
}

// The acting taon's parameters with the quotients of PES, which depend on B alone.
struct Source {
  long double A, B;
  long double uScale, wScale, kScale, inverseW;
};

inline Source MakeSource(const Model& m, int j, Formula f) {
  Source s{m.DaoA[j], m.DaoB[j], 0, 0, 0, 0};
  if (f == Formula::PES) {
    s.uScale = 1.029L / s.B;
    s.wScale = 0.1029L / s.B;
    s.kScale = 205.8L / s.B;
    s.inverseW = Power(s.wScale, -1.0L);
  }
  return s;
}

// Whether two acting taons give a pair the same factor: it depends on B alone, and equal bits
// give equal bits, so a pair of taons with one B needs it once.
inline bool SameFactor(const Source& a, const Source& b) {
  return std::memcmp(&a.B, &b.B, 10) == 0;
}

template <Formula F>
inline long double Quotient(const PairGeometry& g, const Source& s) {
  if constexpr (F == Formula::E) {
    return -s.B / g.r;
  } else if constexpr (F == Formula::PE) {
    return s.B / g.r;
  } else {
    return 0;
  }
}

// One direction of a PES pair factor in the rounds of its calls: each round stores what the
// next one's calls take (row_factors.h), and the products are the law's, in its order.
struct PesDirection {
  long double u, wr;                  // u and w · r
  long double lnU, u20, u18, negLnW;  // ln u; the exponents 20 ln u, 18 ln u, −1 · ln(w · r)
  long double K, uH;                  // K, and the exponent H · ln u

  void Scale(const Source& s, long double r) {
    u = s.uScale * r;
    wr = s.wScale * r;
  }
  void Logs() {
    lnU = logl(u);
    u20 = 20.0L * lnU;
    u18 = 18.0L * lnU;
    negLnW = -1.0L * logl(wr);  // Power(w · r, −1) is expl of it
  }
  void Powers(const Source& s, long double inverseSquare) {
    const long double G = 2.5L - expl(u20);
    K = s.inverseW * inverseSquare * G * (1.0L - lnU) - expl(u18) * s.kScale * lnU;
    const long double H = G * expl(negLnW);
    uH = H * lnU;
  }
  // With `uPower`, also u^H.
  long double Factor(long double* uPower) const {
    const long double power = expl(uH);
    if (uPower) *uPower = power;
    return -0.637L * K * power;
  }
};

// The part of a pair term that is the same along every axis, from the quotient of its
// acting taon s. With `uPower`, PES also gives its u^H, where H = 10 · (2.5 − u^20) / u.
template <Formula F>
inline long double PairFactor(const PairGeometry& g, const Source& s, long double quotient,
                              long double* uPower = nullptr) {
  if constexpr (F == Formula::E) {
    return expl(quotient);
  } else if constexpr (F == Formula::PE) {
    return expl(quotient * g.lnR);  // Power(r, B / r)
  } else {
    PesDirection d;
    d.Scale(s, g.r);
    d.Logs();
    d.Powers(s, g.inverseSquare);
    return d.Factor(uPower);
  }
}

// F(r) of the law (laws.h) from a pair's factor, at no further logarithm or exponential.
template <Formula F>
inline long double PairFunctionOf(long double factor, long double uPower) {
  if constexpr (F == Formula::E) {
    return -factor;
  } else if constexpr (F == Formula::PE) {
    return factor;
  } else {
    return 0.637L * uPower;
  }
}

template <Formula F>
inline long double PairFactor(const PairGeometry& g, const Source& s) {
  return PairFactor<F>(g, s, Quotient<F>(g, s));
}

// One axis's term, products in the order of the law as written; it goes into the sum with
// the sign AddTerm gives it. Every product is exact in its sign, so the term with −n is the
// negated term with n: one direction of a pair can use the other's.
template <Formula F>
inline long double Term(const PairGeometry& g, const Source& s, long double factor, long double n) {
  if constexpr (F == Formula::E) {
    return g.inverseSquare * n * s.A * s.B * factor;
  } else if constexpr (F == Formula::PE) {
    return g.inverseSquare * n * s.A * s.B * factor * (1.0L - g.lnR);
  } else {
    return n * s.A * factor;
  }
}

template <Formula F>
inline void AddTerm(long double term, long double& sum) {
  if constexpr (F == Formula::PE) {
    sum += term;
  } else {
    sum -= term;
  }
}

// body.template operator()<F>() with F the law f: the one place that turns the checked law into
// the template argument of a sweep.
template <class Body>
inline void WithLaw(Formula f, Body&& body) {
  switch (f) {
    case Formula::E:
      return body.template operator()<Formula::E>();
    case Formula::PE:
      return body.template operator()<Formula::PE>();
    case Formula::PES:
      return body.template operator()<Formula::PES>();
  }
}

}  // namespace pair_terms
