// Small structures built in code for the tests that load, show and run them.
#include "structures.h"

Model StructureOf(long double dt, const std::vector<TaonValues>& taons) {
  Model s;
  s.Dt = dt;
  for (const TaonValues& t : taons) {
    s.DaoPresent[t.i] = t.present;
    s.DaoA[t.i] = t.a;
    s.DaoB[t.i] = t.b;
    s.DaoX[t.i] = t.x;
    s.DaoY[t.i] = t.y;
    s.DaoZ[t.i] = t.z;
    s.DaoV[t.i] = t.v;
    s.DaoU[t.i] = t.u;
    s.DaoW[t.i] = t.w;
  }
  return s;
}

Model ThreeTaons() {
  Model s = StructureOf(0.05L, {
                                   {1, 2, 0.5L, 1, 5, -0.5L, 0.25L},
                                   {2, 3, 0.5L, -1, 0, 0, 0.5L},
                                   {3, 4, 0.5L, 0.5L, 0, 0.5L, 0.75L},
                               });
  s.PairRemoval = true;
  return s;
}
