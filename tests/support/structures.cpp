// Small structures built in code for the tests and benchmarks that load, show and run them.
#include "structures.h"

#include <cstring>

#include "figures/figures.h"

// Fills models slot by slot, using taon numbers that start at 1 as array indices, and compares two
// of them. StructureOf and ThreeTaons write only the Dao arrays, while Lattice goes through
// PlaceTaon, which also sets the New and View copies. EasySquare leaves the filling to MakeFigure.
// SameBits looks at all three sets, so a difference in a New or View value alone makes it return
// false.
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

namespace {

// Compares the 10 bytes that hold an x87 long double's value and skips the padding after them,
// which may differ between equal numbers. By bits, 0 and -0 count as different.
bool SameReals(const Reals& a, const Reals& b) {
  for (int i = 1; i <= MaxTaons; ++i)
    if (std::memcmp(&a[i], &b[i], 10) != 0) return false;
  return true;
}

}  // namespace

Model EmptyModel() {
  Model m;
  return m;
}

void PlaceTaon(Model& m, int k, long double x, long double y, long double z, long double A,
               long double B, long double v, long double u, long double w) {
  m.DaoPresent[k] = true;
  m.DaoA[k] = A;
  m.DaoB[k] = B;
  m.NewX[k] = m.DaoX[k] = m.ViewX[k] = x;
  m.NewY[k] = m.DaoY[k] = m.ViewY[k] = y;
  m.NewZ[k] = m.DaoZ[k] = m.ViewZ[k] = z;
  m.NewV[k] = m.DaoV[k] = v;
  m.NewU[k] = m.DaoU[k] = u;
  m.NewW[k] = m.DaoW[k] = w;
}

Model EasySquare(long double dt) {
  Model m = EmptyModel();
  m.SpiralMode = false;
  MakeFigure(m);
  // Set after MakeFigure, so the caller's step stands whatever the figure leaves there.
  m.Dt = dt;
  return m;
}

Model Lattice(long double spacing, long double A, long double B, long double dt) {
  Model m = EmptyModel();
  m.Dt = dt;
  // k comes to 1 + x + 4y + 16z, from 1 to 48. The remainders vary the taons repeatably: k = 4
  // gets 1.04 A, 1.02 B and velocity 0.
  int k = 1;
  for (int z = 0; z < 3; ++z)
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x, ++k)
        PlaceTaon(m, k, spacing * x + 0.013L * ((k * 7) % 11) / 11,
                  spacing * y + 0.017L * ((k * 5) % 13) / 13,
                  spacing * z + 0.011L * ((k * 3) % 7) / 7, A * (1 + 0.01L * (k % 5)),
                  B * (1 + 0.02L * (k % 3)), 0.01L * ((k % 3) - 1));
  return m;
}

bool SameBits(const Model& a, const Model& b) {
  const Reals Model::*families[] = {
      &Model::DaoA, &Model::DaoB, &Model::DaoX,  &Model::DaoY,  &Model::DaoZ, &Model::DaoV,
      &Model::DaoU, &Model::DaoW, &Model::NewX,  &Model::NewY,  &Model::NewZ, &Model::NewV,
      &Model::NewU, &Model::NewW, &Model::ViewX, &Model::ViewY, &Model::ViewZ};
  for (auto family : families)
    if (!SameReals(a.*family, b.*family)) return false;
  // Dt, PairRemoval and SpiralMode are not compared, so models differing only there pass as the
  // same.
  return a.DaoPresent == b.DaoPresent && a.Time == b.Time;
}
