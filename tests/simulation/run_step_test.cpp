#include "simulation/run_step.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "reference_step.h"
#include "simulation/fault.h"
#include "test_structures.h"

namespace {

struct Outcome {
  int count = 0;
  std::optional<std::string> fault;
};

template <class Step>
Outcome RunSteps(Model& m, int steps, const RunControls& c, Step step) {
  Outcome o;
  try {
    for (int s = 0; s < steps; ++s) step(m, o.count, c);
  } catch (const FloatingPointFault& e) {
    o.fault = e.what();
  }
  return o;
}

// ---- Bit for bit the literal step --------------------------------------------------------

struct IdentityCase {
  const char* name;
  Model (*build)();
  Formula formula;
};

Model SquarePE() { return EasySquare(0.01L); }
Model LatticePE() { return Lattice(2.7L, 1, 1.5L, 0.01L); }
Model LatticeE() { return Lattice(1.5L, 1, 1.5L, 0.01L); }
Model LatticePES() { return Lattice(1.5L, 1, 1.5L, 0.01L); }
Model LatticeWithPairRule() {
  Model m = Lattice(1.5L, 1, 1.5L, 0.01L);
  m.PairRemoval = true;
  m.PairRemovalDistance = 0.4L;
  return m;
}

const IdentityCase IdentityCases[] = {
    {"SquarePE", SquarePE, Formula::PE},
    {"SquareE", SquarePE, Formula::E},
    {"SquarePES", SquarePE, Formula::PES},
    {"LatticePE", LatticePE, Formula::PE},
    {"LatticeE", LatticeE, Formula::E},
    {"LatticePES", LatticePES, Formula::PES},
    {"LatticeEWithPairRule", LatticeWithPairRule, Formula::E},
};

class SameBitsAsLiteralStep
    : public testing::TestWithParam<std::tuple<IdentityCase, bool, bool>> {};

TEST_P(SameBitsAsLiteralStep, For2000Steps) {
  const auto& [which, cool, blockade] = GetParam();
  const RunControls c{which.formula, blockade, cool};
  Model fast = which.build();
  Model literal = which.build();
  Outcome fastOutcome, literalOutcome;
  for (int chunk = 0; chunk < 20; ++chunk) {
    fastOutcome = RunSteps(fast, 100, c, RunStep);
    literalOutcome = RunSteps(literal, 100, c, ReferenceStep);
    ASSERT_EQ(fastOutcome.fault, literalOutcome.fault) << "chunk " << chunk;
    ASSERT_EQ(fastOutcome.count, literalOutcome.count);
    ASSERT_TRUE(SameBits(fast, literal)) << "first difference in steps " << chunk * 100 + 1
                                         << " to " << chunk * 100 + 100;
    if (fastOutcome.fault) break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Structures, SameBitsAsLiteralStep,
    testing::Combine(testing::ValuesIn(IdentityCases), testing::Bool(), testing::Bool()),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) ? "Cool" : "") +
             (std::get<2>(info.param) ? "Blockade" : "Free");
    });

}  // namespace
