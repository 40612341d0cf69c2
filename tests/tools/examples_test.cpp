// The example structures: the script makes exactly the files beside it, each has its
// commentary, and the small ones settle where their commentaries say.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "model/structure_file.h"
#include "run_tool.h"

namespace {

const std::string Examples = ORVENDEL_EXAMPLES;
const char* const Names[] = {"pair", "anchored", "lattice"};

TEST(Examples, TheScriptMakesTheFilesBesideIt) {
  TempFolder dir;
  const std::string command =
      "bash '" + Examples + "/make-examples.sh' '" + ORVENDEL_SIM + "' '" + dir / "" + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const char* name : Names) {
    SCOPED_TRACE(name);
    const std::string leaf = std::string(name) + ".gwo";
    EXPECT_EQ(ReadBytes(dir / leaf), ReadBytes(Examples + "/" + leaf));
    const std::string commentary = ReadBytes(Examples + "/" + name + ".txt");
    ASSERT_FALSE(commentary.empty());
    for (std::size_t at = commentary.find('\n'); at != std::string::npos;
         at = commentary.find('\n', at + 1))
      EXPECT_TRUE(at > 0 && commentary[at - 1] == '\r') << "CR LF lines, as the window writes";
  }
}

// Where the commentaries say the runs come to rest, with Cool and Stop When Settled at 1E-6.
TEST(Examples, ThePairAndTheAnchoredTaonSettleAtE) {
  TempFolder dir;
  const long double e = std::exp(1.0L);
  for (const char* name : {"pair", "anchored"}) {
    SCOPED_TRACE(name);
    const ToolResult r =
        RunTool(dir, {"run", Examples + "/" + name + ".gwo", "--steps", "100000", "--cool",
                      "--until-settled", "1e-6", "--out", dir / "s.gwo"});
    ASSERT_EQ(r.status, 0) << r.err;
    const int step = std::stoi(r.err.substr(r.err.find("settled at step ") + 16));
    EXPECT_GT(step, 1900);
    EXPECT_LT(step, 2500);
    const Model s = LoadStructure(dir / "s.gwo");
    if (std::string(name) == "pair") {
      EXPECT_NEAR(static_cast<double>(s.DaoX[2] - s.DaoX[1]), static_cast<double>(e), 1e-4);
    } else {
      EXPECT_NEAR(static_cast<double>(-s.DaoZ[1]), std::sqrt(static_cast<double>(e * e) - 6.25),
                  1e-4);
    }
  }
}

}  // namespace
