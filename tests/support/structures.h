// Small structures built in code for the tests that load, show and run them.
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
