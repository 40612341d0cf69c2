// Small structures built in code for the tests and benchmarks that load, show and run them.
#pragma once

#include <vector>

#include "model/model.h"

// One taon of a structure: its number, parameters, place and velocity.
struct TaonValues {
  int i;
  long double a, b, x, y, z, v = 0, u = 0, w = 0;
  bool present = true;
};

// The taons given, the others absent and zero, with the time step dt; pair removal off.
Model StructureOf(long double dt, const std::vector<TaonValues>& taons);

// Taons 1 to 3 present with A = 2, 3, 4 and B = 0.5, at (1, 5, -0.5), (-1, 0, 0) and
// (0.5, 0, 0.5), moving along x at 0.25, 0.5 and 0.75; time step 0.05; pair removal on.
Model ThreeTaons();

// 48 empty slots, nothing present.
Model EmptyModel();

// Places taon k at (x, y, z), present, with parameters A and B and velocity (v, u, w), in both
// the committed and the working state.
void PlaceTaon(Model& m, int k, long double x, long double y, long double z, long double A = 1,
               long double B = 1, long double v = 0, long double u = 0, long double w = 0);

// The built-in easy square in taons mode, with time step dt.
Model EasySquare(long double dt);

// 48 present taons on a slightly disturbed 4 × 4 × 3 lattice of the given spacing, with
// parameters near A and B that vary from taon to taon, and small x velocities.
Model Lattice(long double spacing, long double A, long double B, long double dt);

// The lattice that the window's benchmark and the soak runs use: spacing 2.7 with A near 5 and B
// near 1.5, time step 0.01; it holds together under "PE-Gravons" with Cool.
inline Model SoakLattice() {
  return Lattice(2.7L, 5, 1.5L, 0.01L);
}

// Every per-taon value of the two models and their Time agree bit for bit.
bool SameBits(const Model& a, const Model& b);
