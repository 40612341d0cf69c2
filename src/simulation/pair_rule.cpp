// The pair rule: two equal taons of opposite parity that come close both disappear.
#include "simulation/pair_rule.h"

#include <cfenv>
#include <cmath>

#include "simulation/fault.h"

namespace {

// GCC's x87 compare raises the invalid flag for a NAN, clang's does not: a clang build passed
// over a NAN distance with no fault.
bool Below(long double a, long double d) {
  if (std::isunordered(a, d)) std::feraiseexcept(FE_INVALID);
  return a < d;
}

__attribute__((noinline)) void AreClose(const Model& m, int i, int j, bool* out) {
  const long double d = m.PairRemovalDistance;
  *out = Below(fabsl(m.DaoX[i] - m.DaoX[j]), d) && Below(fabsl(m.DaoY[i] - m.DaoY[j]), d) &&
         Below(fabsl(m.DaoZ[i] - m.DaoZ[j]), d);
}

bool AreEqualPartners(const Model& m, const TaonArray<bool>& present, int i, int j) {
  return i != j && present[i] && present[j] && (i % 2) != (j % 2) && m.DaoA[i] == m.DaoA[j] &&
         m.DaoB[i] == m.DaoB[j];
}

__attribute__((noinline)) void FindPairs(const Model& m, TaonArray<bool>* present) {
  for (int j = 1; j <= m.TaonCount; ++j) {
    for (int i = 1; i <= m.TaonCount; ++i) {
      if (!AreEqualPartners(m, *present, i, j)) continue;
      bool close;
      AreClose(m, i, j, &close);
      if (close) (*present)[i] = (*present)[j] = false;
    }
  }
}

}  // namespace

void ApplyPairRule(Model& m) {
  TaonArray<bool> present = m.DaoPresent;
  ClearFaultFlags();
  FindPairs(m, &present);
  if (!FaultFlagsRaised()) {
    m.DaoPresent = present;
    return;
  }
  for (int j = 1; j <= m.TaonCount; ++j) {
    for (int i = 1; i <= m.TaonCount; ++i) {
      if (!AreEqualPartners(m, m.DaoPresent, i, j)) continue;
      bool close;
      ClearFaultFlags();
      AreClose(m, i, j, &close);
      try {
        ThrowOnFaultFlags();
      } catch (FloatingPointFault& fault) {
        fault.taon = i;
        fault.source = j;
        fault.pairRule = true;
        throw;
      }
      if (close) m.DaoPresent[i] = m.DaoPresent[j] = false;
    }
  }
}
