// The three pair laws that give each taon's acceleration, and Power, their one helper.
//
// The acceleration of taon i along the axis with coordinate C (DaoX, DaoY or DaoZ) is a sum
// over every other present taon j, in increasing j, of a pair term that uses only j's
// parameters A = DaoA[j] and B = DaoB[j] and the committed positions:
//
//   d = (DaoX[i] − DaoX[j], DaoY[i] − DaoY[j], DaoZ[i] − DaoZ[j]),  r = |d|
//   n = (C[i] − C[j]) / r                    axis part of the unit vector from j to i
//
//   E-Gravons    sum −= r^−2 · n · A · B · exp(−B / r)                 F(r) = −exp(−B / r)
//   PE-Gravons   sum += r^−2 · n · A · B · r^(B / r) · (1 − ln r)       F(r) = r^(B / r)
//   PES-Gravons  u = (1.029 / B) · r,  G = 2.5 − u^20
//                K = (0.1029 / B)^−1 · r^−2 · G · (1 − ln u) − u^18 · (205.8 / B) · ln u
//                H = G · ((0.1029 / B) · r)^−1,  S = −0.637 · K · u^H
//                sum −= n · A · S                         F(r) = 0.637 · u^(10 · (2.5 − u^20) / u)
//
// Each pair term is A · n · F′(r), so the acceleration is the gradient at taon i of
// Σj DaoA[j] · F(r_ij). Every power, the integer ones too, goes through Power, so every base
// must be positive. Products are evaluated left to right exactly as written above; the
// constants are the long double values nearest to their decimals.
//
// There is no cut-off and no guard: two present taons at one place (ln 0), PES with B = 0
// (division) or B < 0 (ln of a negative base), and results beyond the range of exp raise
// FloatingPointFault.
#pragma once

#include <cmath>

#include "model/model.h"

enum class Formula { PE, E, PES };  // "PE-Gravons", "E-Gravons", "PES-Gravons"

// exp(exponent · ln base) and nothing else: no shortcut for integer exponents, a base of 1
// or a zero exponent. Inline, so that the sweeps' calls of it pass no arguments through memory.
inline long double Power(long double base, long double exponent) {
  return expl(exponent * logl(base));
}

// Acceleration of taon i along one axis; i itself need not be present. Throws
// FloatingPointFault at the first pair term (in increasing j) that faults.
long double AccelerationX(const Model& m, int i, Formula f);
long double AccelerationY(const Model& m, int i, Formula f);
long double AccelerationZ(const Model& m, int i, Formula f);

struct Accelerations {
  Reals X{}, Y{}, Z{};
};

// The accelerations of the present taons first..last (only along x when xOnly), in one sweep
// that computes r, ln r and the powers once per pair. The results are bit for bit those of
// AccelerationX/Y/Z. It throws nothing: a fault shows only in the floating-point flags (see
// fault.h), and the caller, who cleared them, decides. Entries outside the range are left alone.
// With threads > 1 the pairs and then the sums are split among that many threads of the shared
// pool (on the calling thread alone while another thread holds it), with the same results and
// the flags of every thread raised on the calling one.
void ComputeAccelerations(const Model& m, int first, int last, bool xOnly, Formula f,
                          Accelerations* out, int threads = 1);
