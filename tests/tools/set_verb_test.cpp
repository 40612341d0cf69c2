// orvendel-sim set: a structure file with values changed, run as a user runs it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "model/extended.h"
#include "model/structure_file.h"
#include "model/taon_record.h"
#include "record_bytes.h"
#include "run_tool.h"
#include "structures.h"
#include "temp_folder.h"

namespace {

// Three taons, with fill bytes and a presence byte of 2 that only a byte-for-byte copy keeps.
std::string WriteOddSample(const TempFolder& dir) {
  Model m = ThreeTaons();
  const std::string path = dir / "three.gwo";
  WriteStructureFile(m, path);
  // The odd bytes are put into the raw record after the model has been written, so they do not
  // depend on what a Model can hold.
  TTaonFileRecord r = RecordOf(ReadBytes(path));
  std::memcpy(r.Fill, "abc", 3);
  r.Present[0] = 2;
  WriteBytes(path, BytesOf(r));
  return path;
}

// The expected file is the input's record with the same changes made by hand, and the comparison
// covers every byte. A fill byte lost, or taon 1's presence of 2 turned into 1, would fail it.
// Taons are numbered from 1 on the command line and from 0 in the record: 3.a is A[2] and
// 48.present is Present[47].
TEST(Set, ChangesTheNamedValuesAndNoOtherByte) {
  TempFolder dir;
  const std::string file = WriteOddSample(dir);
  const std::string out = dir / "changed.gwo";
  const ToolResult r =
      RunTool(dir, {"set", file, "all.A=1", "3.a=-2.5", "2.B=1e2", "all.w=-0.25", "48.present=YES",
                    "2.Present=no", "dt=0.125", "pair-rule=No", "pair-distance=0.5", "--out", out});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");

  TTaonFileRecord want = RecordOf(ReadBytes(file));
  // "all" reaches every slot of the record, whether or not its taon is present.
  for (auto& a : want.A) EncodeExtended(1, a);
  EncodeExtended(-2.5L, want.A[2]);  // a later assignment wins
  EncodeExtended(100, want.B[1]);
  for (auto& w : want.W) EncodeExtended(-0.25L, w);
  want.Present[47] = 1;
  want.Present[1] = 0;
  EncodeExtended(0.125L, want.Dt);
  want.PairRemoval = 0;
  EncodeExtended(0.5L, want.PairRemovalDistance);
  EXPECT_EQ(ReadBytes(out), BytesOf(want));
}

// "1.x=" and "1.X=" were taken, "DT=", "ALL.x=" and "Pair-Rule=" refused; "+5" is 5, as every
// whole number of the tool takes a "+".
TEST(Set, EveryNameIsTakenInAnyCase) {
  TempFolder dir;
  const std::string file = WriteOddSample(dir);
  const std::pair<std::string, std::string> cases[] = {
      {"DT=0.25", "dt=0.25"},
      {"Pair-Distance=3", "pair-distance=3"},
      {"PAIR-RULE=No", "pair-rule=no"},
      {"ALL.x=2", "all.x=2"},
      {"All.Present=no", "all.present=no"},
      {"+5.B=4", "5.B=4"},
  };
  // Each assignment is made twice from the same input, once as given and once in its plain
  // spelling, and the two files must have the same bytes.
  for (const auto& [given, plain] : cases) {
    const std::string a = dir / "a.gwo", b = dir / "b.gwo";
    const ToolResult r = RunTool(dir, {"set", file, given, "--out", a});
    ASSERT_EQ(r.status, 0) << given << ": " << r.err;
    ASSERT_EQ(RunTool(dir, {"set", file, plain, "--out", b}).status, 0) << plain;
    EXPECT_TRUE(ReadBytes(a) == ReadBytes(b)) << given;
    // Without this, two runs that both ignored the assignment would pass as equal.
    EXPECT_FALSE(ReadBytes(a) == ReadBytes(file)) << given;
  }
}

TEST(Set, TheOutputMayReplaceTheInput) {
  TempFolder dir;
  const std::string file = WriteOddSample(dir);
  const ToolResult r = RunTool(dir, {"set", file, "1.X=7", "--out", file});
  ASSERT_EQ(r.status, 0) << r.err;
  // The model's arrays count taons from 1, unlike the record's, so 1.X is DaoX[1].
  EXPECT_EQ(LoadStructure(file).DaoX[1], 7);
  // The exact set also shows that no temporary file of the save stays beside the structure.
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"three.gwo", "stdout", "stderr"}));
}

// Splits at tabs and keeps empty cells, so n tabs give n + 1 cells and a column keeps its index
// even when a cell before it is blank.
std::vector<std::string> CellsOf(const std::string& line) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
    cells.push_back(line.substr(start, tab - start));
  // What follows the last tab, or the whole line when it has none.
  cells.push_back(line.substr(start));
  return cells;
}

// A file may hold infinities and NaN, which show prints; set refused "1.u=INF" as no number.
// Each of show's texts, of both kinds of listing, gives back the value it was printed from.
TEST(Set, TakesTheInfinitiesAndNanAsShowPrintsThem) {
  TempFolder dir;
  const long double inf = std::numeric_limits<long double>::infinity();
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const std::string from = dir / "odd.gwo", to = dir / "copy.gwo";
  // A and B get infinities of opposite sign, X and Y NaNs of opposite sign, so a lost or swapped
  // sign shows in the checks at the end.
  Model odd = StructureOf(1, {{1, inf, -inf, nan, -nan, 1.5L, -inf, nan, inf}});
  WriteStructureFile(odd, from);
  Model plain = StructureOf(1, {{1, 0, 0, 0, 0, 0}});
  WriteStructureFile(plain, to);
  // An empty string stands for a flag left out, which gives four listings: rounded and exact, each
  // with positions and with velocities.
  for (const char* exact : {"", "--exact"}) {
    for (const char* velocities : {"", "--velocities"}) {
      std::vector<std::string> show{"show", from};
      for (const char* flag : {exact, velocities})
        if (*flag) show.push_back(flag);
      const ToolResult shown = RunTool(dir, show);
      ASSERT_EQ(shown.status, 0) << shown.err;
      // The header's last cell and the row's number are one across the line's end.
      const std::vector<std::string> cells = CellsOf(shown.out.substr(0, shown.out.find("\n2\t")));
      // The names follow the listing's columns: the last three hold V, U and W with --velocities,
      // and X, Y and Z without.
      const std::string names[] = {"A", "B", *velocities ? "V" : "X", *velocities ? "U" : "Y",
                                   *velocities ? "W" : "Z"};
      std::vector<std::string> set{"set", to, "--out", to};
      // The header's six cells take indices 0 to 5, the last of them sharing its cell with the
      // row's number, so the five values are cells 6 to 10.
      for (int k = 0; k < 5; ++k) set.push_back("1." + names[k] + "=" + cells[6 + k]);
      const ToolResult r = RunTool(dir, set);
      ASSERT_EQ(r.status, 0) << r.err;
      // Word 1 is the file shown. With the flags unchanged, the copy must now give the same
      // listing, character for character. The copy is set in place, so values from earlier rounds
      // stay in it.
      show[1] = to;
      EXPECT_EQ(RunTool(dir, show).out, shown.out) << exact << velocities;
    }
  }
  const Model back = LoadStructure(to);
  EXPECT_TRUE(std::isinf(back.DaoA[1]) && back.DaoA[1] > 0);
  EXPECT_TRUE(std::isinf(back.DaoB[1]) && back.DaoB[1] < 0);
  // The exact listing, set last, keeps NaN's sign.
  EXPECT_TRUE(std::isnan(back.DaoY[1]) && std::signbit(back.DaoY[1]));
  EXPECT_TRUE(std::isnan(back.DaoX[1]) && !std::signbit(back.DaoX[1]));
  // The structure's own values take these words too, here in mixed case.
  EXPECT_EQ(RunTool(dir, {"set", to, "dt=-Inf", "pair-distance=NaN", "--out", to}).status, 0);
  EXPECT_TRUE(std::isinf(LoadStructure(to).Dt));
  EXPECT_TRUE(std::isnan(LoadStructure(to).PairRemovalDistance));
}

// Each case gives the start of the message, enough to tell its reason from the others. The text
// for 1e4933x runs on to the line end, which rules out the wording about size: a word that is no
// number must not be reported as one too large.
TEST(Set, AWordThatDoesNotReadIsRefusedAndNothingIsWritten) {
  TempFolder dir;
  const std::string file = WriteOddSample(dir);
  const std::string out = dir / "changed.gwo";
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"set", file, "1.A=2"}, "set needs --out OUT.gwo"},
      {{"set", file, "--out", out}, "set needs at least one NAME=VALUE"},
      {{"set", "--out", out}, "set needs a structure file"},
      {{"set", file, "1.A=2", "--out"}, "--out needs a value"},
      {{"set", file, "1.A=2", "--out", out, "--out", out}, "--out is given twice"},
      {{"set", file, "1.A=2", "--fast", "--out", out}, "unknown option '--fast'"},
      {{"set", file, "1.A", "--out", out}, "'1.A' is not NAME=VALUE"},
      {{"set", file, "1.Q=2", "--out", out}, "'Q' in '1.Q=2' is not A, B, X, Y, Z, V, U, W"},
      {{"set", file, "49.A=2", "--out", out}, "'49.A=2' is not dt=, pair-rule="},
      {{"set", file, "0.A=2", "--out", out}, "'0.A=2' is not dt=, pair-rule="},
      {{"set", file, "A=2", "--out", out}, "'A=2' is not dt=, pair-rule="},
      {{"set", file, "1.A=1,5", "--out", out}, "1.A: '1,5' is not a number"},
      {{"set", file, "1.A=2", "dt=", "--out", out}, "dt: '' is not a number"},
      // A number, but none that an extended real holds: said so, not that it is no number.
      {{"set", file, "1.X=-1e4933", "--out", out},
       "1.X: '-1e4933' is not a number of at most 1.18973149535723E4932 in size"},
      {{"set", file, "dt=1" + std::string(5000, '0'), "--out", out},
       "dt: '1" + std::string(5000, '0') + "' is not a number of at most 1.18973149535723E4932"},
      {{"set", file, "pair-distance=1e4933x", "--out", out},
       "pair-distance: '1e4933x' is not a number\n"},
      {{"set", file, "1.A=infinity", "--out", out}, "1.A: 'infinity' is not a number"},
      {{"set", file, "1.A=+-inf", "--out", out}, "1.A: '+-inf' is not a number"},
      {{"set", file, "1.present=1", "--out", out}, "1.present: '1' is not yes or no"},
      {{"set", file, "pair-rule=on", "--out", out}, "pair-rule: 'on' is not yes or no"},
  };
  for (const auto& [args, why] : cases) {
    const ToolResult r = RunTool(dir, args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("orvendel-sim: " + why, 0), 0u) << r.err;
    // The usage must be that of set alone, starting on a line of its own after the reason.
    EXPECT_NE(r.err.find("\nusage: orvendel-sim set FILE NAME=VALUE... --out OUT.gwo\n"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(out)) << why;
  }
}

// An input that cannot be opened ends with status 2, an output that cannot be created with 1. The
// first run names the good file as its output, so the last check also shows that a failed read
// leaves the output untouched.
TEST(Set, FileErrorsAreSaidWithTheirStatus) {
  TempFolder dir;
  const std::string file = WriteOddSample(dir);
  const std::string before = ReadBytes(file);
  const ToolResult missing = RunTool(dir, {"set", dir / "none.gwo", "1.A=2", "--out", file});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("Cannot open file"), std::string::npos) << missing.err;
  const ToolResult unwritable =
      RunTool(dir, {"set", file, "1.A=2", "--out", dir / "no-folder/x.gwo"});
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_NE(unwritable.err.find("Cannot create file"), std::string::npos) << unwritable.err;
  EXPECT_EQ(ReadBytes(file), before);
}

// Under ulimit -f the system ends a program at a write past the limit: the tool ended half-way
// through its save and left the temporary file behind, with no word of what had failed.
TEST(Set, AStructureTheFileSizeLimitCannotTakeIsAFailedSaveThatLeavesTheOldFile) {
  TempFolder dir;
  const std::string file = WriteOddSample(dir);
  const std::string out = dir / "kept.gwo";
  WriteBytes(out, "old");
  // The 2048 bytes bound every file the tool writes, so the structure must be larger than that and
  // the message on standard error shorter for this case to work.
  const ToolResult r = RunTool(dir, {"set", file, "1.A=2", "--out", out}, {}, 2048);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "orvendel-sim: Cannot write file \"" + out + "\": File too large\n");
  EXPECT_EQ(ReadBytes(out), "old");
  // No fifth name may appear: the temporary file of the failed save has to be gone.
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"kept.gwo", "stderr", "stdout", "three.gwo"}));
}

}  // namespace
