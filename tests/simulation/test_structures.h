// Small structures built in code for the simulation tests.
#pragma once

#include "model/model.h"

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

// Every per-taon value of the two models and their Time agree bit for bit.
bool SameBits(const Model& a, const Model& b);
