/*
 * Runs orvendel-sim as a separate process with lists of words and compares its exit status,
 * standard output, standard error and the files it leaves with what is expected. Each test works
 * in a TempFolder of its own, into which WriteSample or WriteStructureFile puts a structure where
 * one is needed. Tables of cases hold the words and the expected text, and a loop passes them to
 * RunTool. Status 0 stands for success, 2 for bad usage or an input that cannot be read, and 1 for
 * output that cannot be written. RunToolIntoAFullDisk takes RunTool's place where standard output
 * has to fail.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "model/file_io.h"
#include "model/real_text.h"
#include "model/structure_file.h"
#include "run_tool.h"
#include "structures.h"
#include "temp_folder.h"

namespace {

using Result = ToolResult;

// Cuts the text at each newline and drops the newline itself. Empty lines in the middle are kept,
// so "a\n\nb" gives "a", "" and "b", while an empty text gives no line at all.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(text.substr(start, nl - start));
  // Text after the last newline still counts as a line. For "a\n" start is 2, the size of the
  // text, so a closing newline adds no empty line.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Taon 1 present, taon 2 absent with values of its own, taon 48 present; pair removal on.
std::string WriteSample(const TempFolder& dir) {
  // A row holds the taon's number, A, B, the three coordinates, the three velocities and whether
  // it is present; what is left out is zero velocity and present. Taon 1's values try the number
  // format: 1/3 is cut to 15 digits, 1e15 prints as 1E15 and 0.00001 as 1E-5. Taon 2's sevens
  // would show up in a listing that ignored its absence.
  Model m = StructureOf(0, {
                               {1, 1, -0.212L, 0.5L, 1.0L / 3, 1e15L, 0.00001L, -1.5e-7L, 120},
                               {2, 7, 0, 7, 0, 0, 7, 0, 0, false},
                               {48, 2.5L, 0, 0, 0, 0},
                           });
  m.PairRemoval = true;
  // The tests that list the folder's entries at their end expect this very name.
  const std::string path = dir / "ring.gwo";
  WriteStructureFile(m, path);
  return path;
}

// One way of listing the sample: the words that choose it and the three lines that differ with it.
struct ModeCase {
  // Ends the name of the generated test, so it must be unique among the cases and made of letters,
  // digits or underscores, as GoogleTest demands.
  const char* label;
  std::vector<std::string> flags;
  std::string header, row1, row48;
};

class ShowListing : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ShowListing, PrintsTheFortyNineRowsOfTheChosenMode) {
  TempFolder dir;
  const std::string file = WriteSample(dir);
  std::vector<std::string> args{"show", file};
  // The flags go after the file here; TheFlagMayComeBeforeTheFile tries the other order.
  args.insert(args.end(), GetParam().flags.begin(), GetParam().flags.end());
  const Result r = RunTool(dir, args);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const auto lines = LinesOf(r.out);
  // A header and 48 taons make 49 lines. This has to be an ASSERT, since the checks below index up
  // to lines[48] and would read past the end of a shorter listing.
  ASSERT_EQ(lines.size(), 49u);
  // LinesOf gives 49 lines with or without a closing newline, so the newline needs a check of its
  // own.
  EXPECT_EQ(r.out.back(), '\n');
  EXPECT_EQ(lines[0], GetParam().header);
  EXPECT_EQ(lines[1], GetParam().row1);
  // An absent taon keeps its row, with its number and five empty cells. Taon 2 has stored values
  // that must not appear, while taon 47 was never placed.
  EXPECT_EQ(lines[2], "2\t\t\t\t\t");
  EXPECT_EQ(lines[47], "47\t\t\t\t\t");
  EXPECT_EQ(lines[48], GetParam().row48);
}

// Both cases read the same sample, so taon 1 differs only in its last three columns: 0.5, 1/3 and
// 1e15 as the position, 1E-5, -1.5E-7 and 120 as the velocity.
INSTANTIATE_TEST_SUITE_P(Modes, ShowListing,
                         ::testing::Values(ModeCase{"Positions",
                                                    {},
                                                    "=A= true\tA\tB\tX\tY\tZ",
                                                    "1\t1\t-0.212\t0.5\t0.333333333333333\t1E15",
                                                    "48\t2.5\t0\t0\t0\t0"},
                                           ModeCase{"Velocities",
                                                    {"--velocities"},
                                                    "=A= true\tA\tB\tu(x)\tu(y)\tu(z)",
                                                    "1\t1\t-0.212\t1E-5\t-1.5E-7\t120",
                                                    "48\t2.5\t0\t0\t0\t0"}),
                         [](const auto& info) { return std::string(info.param.label); });

// The distances of the present pairs, the closest first, as a settled structure's shape: in the
// listing's 15 digits or, with --exact, in as many as read back to the same value.
TEST(Show, PairsListsThePresentPairsClosestFirst) {
  TempFolder dir;
  // Four present taons make six pairs. Taon 2 is absent but lies only 0.1 from taon 1, so it would
  // head the list if absent taons were counted.
  Model m = StructureOf(0.01L, {{1, 1, 1.5L, 0, 0, 0},
                                {2, 1, 1.5L, 0.1L, 0, 0, 0, 0, 0, false},
                                {3, 1, 1.5L, 3, 0, 0},
                                {5, 1, 1.5L, 0, 4, 0},
                                {7, 1, 1.5L, 1.0L / 3, 0, 0}});
  const std::string file = dir / "corner.gwo";
  WriteStructureFile(m, file);
  const Result r = RunTool(dir, {"show", file, "--pairs"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Taons 3 and 5 lie at 3 and 4 along two axes, hence their distance of 5. Taon 7 at 1/3 on the
  // first axis is 3 - 1/3 = 2.666... from taon 3 and sqrt(16 + 1/9) = 4.0138... from taon 5. The
  // smaller number comes first in a row, whichever taon is nearer the origin.
  EXPECT_EQ(r.out,
            "i\tj\tdistance\n"
            "1\t7\t0.333333333333333\n"
            "3\t7\t2.66666666666667\n"
            "1\t3\t3\n"
            "1\t5\t4\n"
            "5\t7\t4.01386485959743\n"
            "3\t5\t5\n");
  const Result exact = RunTool(dir, {"show", "--exact", "--pairs", file});
  EXPECT_EQ(exact.status, 0) << exact.err;
  const auto lines = LinesOf(exact.out);
  // The header and the six pairs; the indexing below relies on it.
  ASSERT_EQ(lines.size(), 7u);
  // A third needs more than 15 digits to read back to the same long double, whereas the distance 3
  // stays a plain "3" even with --exact.
  EXPECT_EQ(lines[1], "1\t7\t" + ShortestText(1.0L / 3));
  EXPECT_EQ(lines[3], "1\t3\t3");

  // One taon has no pair; the refusal of what does not go with it.
  Model one = StructureOf(0.01L, {{4, 1, 1.5L, 1, 2, 3}});
  WriteStructureFile(one, dir / "one.gwo");
  // With no pair to list, the header still appears.
  EXPECT_EQ(RunTool(dir, {"show", dir / "one.gwo", "--pairs"}).out, "i\tj\tdistance\n");
  for (const auto& args : {std::vector<std::string>{"show", file, "--pairs", "--velocities"},
                           std::vector<std::string>{"show", file, "--pairs", "--pairs"}}) {
    const Result refused = RunTool(dir, args);
    EXPECT_EQ(refused.status, 2) << args.back();
    // The words are refused before anything is listed, so not even the header reaches standard
    // output.
    EXPECT_EQ(refused.out, "") << args.back();
  }
}

TEST(Show, TheFlagMayComeBeforeTheFile) {
  TempFolder dir;
  const std::string file = WriteSample(dir);
  const Result before = RunTool(dir, {"show", "--velocities", file});
  const Result after = RunTool(dir, {"show", file, "--velocities"});
  EXPECT_EQ(before.status, 0);
  // Only the order of the words differs, so the two listings must agree to the byte.
  EXPECT_EQ(before.out, after.out);
}

// A file named with a leading dash read as an unknown option, and "--", which ends the options
// of other commands, was one as well.
TEST(OrvendelSim, WordsAfterTwoDashesAreFilesEvenWithALeadingDash) {
  TempFolder dir;
  // WriteSample returns the path it wrote, which is the old name for the rename.
  std::filesystem::rename(WriteSample(dir), dir / "-x.gwo");
  // A path built with dir would begin with the folder and not with a dash, so the tool must run
  // inside the folder and get the bare name. The working directory belongs to the whole test
  // process and is therefore put back once the runs are done.
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  const Result shown = RunTool(dir, {"show", "--velocities", "--", "-x.gwo"});
  const Result plain = RunTool(dir, {"show", "./-x.gwo", "--velocities"});
  // The word after --out is its value even though it starts with a dash. After "--" the set verb
  // still tells the file from the assignment that follows it. The next run reads the -y.gwo
  // written here, so these two must stay in this order.
  const Result set = RunTool(dir, {"set", "--out", "-y.gwo", "--", "-x.gwo", "1.A=2"});
  const Result ran = RunTool(dir, {"run", "--steps", "1", "--", "-y.gwo"});
  // The same name without "--" is still taken for an option.
  const Result refused = RunTool(dir, {"show", "-x.gwo"});
  std::filesystem::current_path(cwd);
  EXPECT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(shown.out, plain.out);
  EXPECT_EQ(set.status, 0) << set.err;
  // Taon 1's A is 1 in the sample, so a 2 proves that the assignment was applied and that the
  // result went to the file named by --out.
  EXPECT_EQ(LoadStructure(dir / "-y.gwo").DaoA[1], 2);
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("unknown option '-x.gwo'"), std::string::npos) << refused.err;
}

// A file after "--" is named as the user gave it: the messages said "./-x.gwo" of "-x.gwo". A
// word there is a file even where it spells an option of the verb.
TEST(OrvendelSim, AFileAfterTwoDashesIsNamedAsGiven) {
  TempFolder dir;
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  // None of these files exists, so the complaint shows which name the tool tried to open. In the
  // last case the file before "--" and the one after it count together, and the second is refused
  // before either is opened.
  const struct {
    std::vector<std::string> words;
    std::string message;
  } cases[] = {
      {{"show", "--", "-x.gwo"}, "orvendel-sim: Cannot open file \"-x.gwo\": No such file"},
      {{"show", "--", "--exact"}, "orvendel-sim: Cannot open file \"--exact\": No such file"},
      {{"run", "--steps", "1", "--", "--cool"},
       "orvendel-sim: Cannot open file \"--cool\": No such file"},
      {{"picture", "--out", "p.png", "--", "-x.gwo"},
       "orvendel-sim: Cannot open file \"-x.gwo\": No such file"},
      {{"set", "--out", "y.gwo", "--", "-x.gwo", "1.A=2"},
       "orvendel-sim: Cannot open file \"-x.gwo\": No such file"},
      {{"show", "a.gwo", "--", "-x.gwo"}, "orvendel-sim: one file only, not also '-x.gwo'\n"},
  };
  // The results are kept in the order of the cases, so that the checks can run after the old
  // working directory is back.
  std::vector<Result> results;
  for (const auto& c : cases) results.push_back(RunTool(dir, c.words));
  std::filesystem::current_path(cwd);
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    EXPECT_EQ(results[k].status, 2) << cases[k].words.back();
    // Only the beginning is compared, as more text may follow, such as the rest of the system's
    // reason or the usage.
    EXPECT_TRUE(results[k].err.starts_with(cases[k].message)) << results[k].err;
  }
}
// "--steps=10" was an unknown option: a value may follow its option's "=" as well as come as
// the next word, whatever it begins with.
TEST(OrvendelSim, AnOptionsValueMayFollowAnEqualsSign) {
  TempFolder dir;
  const std::string file = WriteSample(dir);
  // Each case gives the same command twice, with the values as separate words and after "=".
  // Values such as -0.01 and -3,4 begin with a dash and must not be read as options in either
  // form. The last case also moves --out to the front and puts "--" before the file.
  const struct {
    std::vector<std::string> apart, joined;
    std::string spacedOut, joinedOut;  // files the two write, to be the same bytes
  } cases[] = {
      {{"run", file, "--steps", "3", "--dt", "-0.01", "--formula", "E", "--threads", "2"},
       {"run", file, "--steps=3", "--dt=-0.01", "--formula=E", "--threads=2"},
       "",
       ""},
      {{"run", file, "--steps", "2", "--out", dir / "a.gwo", "--save-every", "1"},
       {"run", file, "--steps=2", "--out=" + (dir / "b.gwo"), "--save-every=1"},
       dir / "a.gwo",
       dir / "b.gwo"},
      {{"picture", "--spiral", "--out", dir / "a.svg", "--shift", "-3,4", "--size", "50x40"},
       {"picture", "--spiral", "--out=" + (dir / "b.svg"), "--shift=-3,4", "--size=50x40"},
       dir / "a.svg",
       dir / "b.svg"},
      {{"set", file, "1.A=2", "--out", dir / "c.gwo"},
       {"set", "--out=" + (dir / "d.gwo"), "--", file, "1.A=2"},
       dir / "c.gwo",
       dir / "d.gwo"},
  };
  for (const auto& c : cases) {
    // The spaced form runs first and its output serves as the expected result for the joined one.
    const Result apart = RunTool(dir, c.apart), joined = RunTool(dir, c.joined);
    EXPECT_EQ(joined.status, 0) << c.joined[1] << ": " << joined.err;
    // The two commands write to files of different names, so these comparisons also require that
    // neither stream mentions the file written.
    EXPECT_EQ(joined.out, apart.out);
    EXPECT_EQ(joined.err, apart.err);
    // The first case has no --out, so there are no files to compare.
    if (!c.spacedOut.empty()) {
      EXPECT_EQ(ReadBytes(c.joinedOut), ReadBytes(c.spacedOut));
    }
  }
}

// "--steps +5" was refused while "--dt +0.5" was taken: a whole number takes a "+" as a real does.
TEST(OrvendelSim, AWholeNumberMayHaveAPlusSign) {
  TempFolder dir;
  const std::string file = WriteSample(dir);
  // Pairs of commands that differ in the plus signs and the output name alone. They cover single
  // counts, both halves of a size, which turns 40x30 into +40x+30, and both numbers of a centre.
  const struct {
    // The trailing underscore is there because signed is a C++ keyword.
    std::vector<std::string> plain, signed_;
    std::string plainOut, signedOut;
  } cases[] = {
      {{"run", file, "--steps", "3", "--threads", "2"},
       {"run", file, "--steps", "+3", "--threads", "+2"},
       "",
       ""},
      {{"run", file, "--steps", "4", "--every", "2", "--report", dir / "a.csv"},
       {"run", file, "--steps", "+4", "--every", "+2", "--report", dir / "b.csv"},
       dir / "a.csv",
       dir / "b.csv"},
      {{"run", file, "--steps", "2", "--save-every", "1", "--out", dir / "a.gwo"},
       {"run", file, "--steps", "+2", "--save-every", "+1", "--out", dir / "b.gwo"},
       dir / "a.gwo",
       dir / "b.gwo"},
      {{"picture", file, "--out", dir / "a.svg", "--size", "40x30", "--center", "5,6"},
       {"picture", file, "--out", dir / "b.svg", "--size", "+40x+30", "--center", "+5,+6"},
       dir / "a.svg",
       dir / "b.svg"},
  };
  for (const auto& c : cases) {
    const Result plain = RunTool(dir, c.plain), withSign = RunTool(dir, c.signed_);
    EXPECT_EQ(withSign.status, 0) << withSign.err;
    EXPECT_EQ(withSign.out, plain.out);
    if (!c.plainOut.empty()) {
      EXPECT_EQ(ReadBytes(c.signedOut), ReadBytes(c.plainOut));
    }
  }
  // One sign at most, and only in front of digits: two signs, a sign alone and a sign after the
  // number are all refused.
  for (const char* bad : {"++3", "+-3", "+", "3+"}) {
    const Result r = RunTool(dir, {"run", file, "--steps", bad});
    EXPECT_EQ(r.status, 2) << bad;
    // rfind with position 0 can match at the very start only, so a result of 0 means that the
    // message begins with this text. Other tests in the file use the same idiom.
    EXPECT_EQ(r.err.rfind(std::string("orvendel-sim: --steps: '") + bad + "' is not a whole", 0),
              0u)
        << r.err;
  }
}

TEST(OrvendelSim, AFlagGivenAValueIsRefused) {
  TempFolder dir;
  const std::string file = WriteSample(dir);
  // A flag the verb knows is told that it takes no value, but an unknown word is quoted whole,
  // "=1" included. "--steps=" does give a value, an empty one, and so fails as a number. After
  // "--" the same "--exact=1" is a file name. The upper bound 2147483647 is the largest 32-bit
  // signed integer.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"run", file, "--steps=1", "--cool=yes"}, "--cool takes no value, not '--cool=yes'"},
      {{"show", file, "--exact=1"}, "--exact takes no value, not '--exact=1'"},
      {{"picture", "--spiral=no", "--out=a.png"}, "--spiral takes no value, not '--spiral=no'"},
      {{"run", file, "--steps=1", "--fast=1"}, "unknown option '--fast=1'"},
      {{"run", file, "--steps="}, "--steps: '' is not a whole number from 0 to 2147483647"},
      {{"show", "--", "--exact=1"}, "Cannot open file \"--exact=1\""},
  };
  for (const auto& [args, why] : cases) {
    const Result r = RunTool(dir, args);
    EXPECT_EQ(r.status, 2) << args.back();
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("orvendel-sim: " + why, 0), 0u) << r.err;
  }
}

TEST(Show, AFileErrorGoesToStandardErrorWithStatusTwo) {
  TempFolder dir;
  // One byte short of the 3912 a structure needs, the smallest shortfall there can be.
  WriteBytes(dir / "short.gwo", std::string(3911, '\0'));
  const struct {
    std::string file, message;
  } cases[] = {
      {dir / "short.gwo", "Read beyond end of file: \"" + (dir / "short.gwo") +
                              "\" has 3911 bytes, a structure needs 3912"},
      {dir / "none.gwo",
       "Cannot open file \"" + (dir / "none.gwo") + "\": No such file or directory"},
  };
  for (const auto& c : cases) {
    const Result r = RunTool(dir, {"show", c.file});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST(OrvendelSim, VersionSaysTheProgramsVersion) {
  TempFolder dir;
  const Result r = RunTool(dir, {"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, std::string("orvendel-sim ") + ORVENDEL_VERSION + "\n");
  EXPECT_EQ(r.err, "");
  // Even one extra word turns the answer into a usage error.
  EXPECT_EQ(RunTool(dir, {"--version", "x"}).status, 2);
}

// As GNU tools do, the first of --help and --version is answered: "--help --version" said
// "unknown verb '--version'".
TEST(OrvendelSim, TheFirstOfHelpAndVersionIsAnswered) {
  TempFolder dir;
  // The expected texts come from the tool itself, so this test fixes which answer is given and not
  // its wording.
  const std::string help = RunTool(dir, {"--help"}).out,
                    runHelp = RunTool(dir, {"help", "run"}).out,
                    version = RunTool(dir, {"--version"}).out;
  // If both texts were the same, for instance both empty, the table below could not tell one
  // answer from the other.
  ASSERT_NE(help, version);
  // A verb between the two words still counts: "--help run --version" gives the help of run, not
  // the whole help.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--help", "--version"}, help},       {{"-h", "--version"}, help},
      {{"help", "--version"}, help},         {{"--help", "run", "--version"}, runHelp},
      {{"--version", "--help"}, version},    {{"--version", "-h"}, version},
      {{"--version", "--version"}, version}, {{"--version", "help"}, version},
  };
  for (const auto& [args, out] : cases) {
    const Result r = RunTool(dir, args);
    EXPECT_EQ(r.status, 0) << args[0] << ' ' << args[1];
    EXPECT_EQ(r.out, out) << args[0] << ' ' << args[1];
    EXPECT_EQ(r.err, "") << args[0] << ' ' << args[1];
  }
}

// "help shw" printed the whole help with status 0, and "--version x" said that --version is an
// unknown verb.
TEST(OrvendelSim, HelpAndVersionRefuseWhatTheyDoNotTake) {
  TempFolder dir;
  // A --help after --version is passed over, so the word complained about in the last case is the
  // x behind it.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"help", "shw"}, "unknown verb 'shw'"},
      {{"-h", "shw"}, "unknown verb 'shw'"},
      {{"help", "run", "set"}, "help takes one verb, not also 'set'"},
      {{"--version", "x"}, "--version takes nothing after it, not 'x'"},
      {{"--version", "--help", "x"}, "--version takes nothing after it, not 'x'"},
  };
  for (const auto& [args, why] : cases) {
    const Result r = RunTool(dir, args);
    EXPECT_EQ(r.status, 2) << why;
    EXPECT_EQ(r.out, "");
    // The usage has to follow on the line right after the reason.
    EXPECT_EQ(r.err.rfind("orvendel-sim: " + why + "\nusage: ", 0), 0u) << r.err;
  }
}

TEST(OrvendelSim, AVerbsHelpPrintsItsPartOfTheUsage) {
  TempFolder dir;
  const Result all = RunTool(dir, {"--help"});
  ASSERT_EQ(all.status, 0);
  // The file x.gwo does not exist, so that case also shows that a request for help is answered
  // without opening the file.
  const std::vector<std::vector<std::string>> cases = {
      {"show", "--help"},
      {"run", "-h"},
      {"picture", "--help"},
      {"set", "-h"},
      {"run", "x.gwo", "--steps", "3", "--help"},
      {"help", "run"},
      // "--help run" printed the whole help, as "-h shw" did.
      {"--help", "run"},
      {"help", "set", "-h"},
  };
  for (const auto& args : cases) {
    // When help comes first the verb is the second word, otherwise it is the first: "help set -h"
    // gives set and "run -h" gives run.
    const bool helpFirst = args[0] == "help" || args[0] == "--help";
    const std::string verb = helpFirst ? args[1] : args[0];
    std::string line, summary;
    for (const std::string& l : LinesOf(all.out)) {
      // The verb's line is taken from the whole help without its first seven characters, the
      // length of "usage: ". Every verb's usage line must therefore have a prefix of that width.
      // The space after the verb keeps a longer word with the same beginning from matching.
      if (l.find("orvendel-sim " + verb + " ") != std::string::npos) line = l.substr(7);
      // The summary is the line that starts with two spaces and the verb, and it keeps that
      // indentation in the verb's own help.
      if (l.rfind("  " + verb + " ", 0) == 0) summary = l;
    }
    // Without both lines the expected text below would be built from nothing, so the test stops
    // here.
    ASSERT_FALSE(line.empty()) << verb;
    ASSERT_FALSE(summary.empty()) << verb;
    const Result r = RunTool(dir, args);
    EXPECT_EQ(r.status, 0) << verb;
    // Built from the lines of the whole help, so a change to a verb's usage or summary has to
    // appear in both places.
    EXPECT_EQ(r.out,
              "usage: " + line + "\n\n" + summary +
                  "\n\nEvery option is described in the manual page: man orvendel-sim (in the "
                  "sources: man docs/orvendel-sim.1)\n");
    EXPECT_EQ(r.err, "");
  }
}

// Standard output a file that takes no byte, as on a full disk; standard error a pipe, which
// the limit does not touch.
Result RunToolIntoAFullDisk(const TempFolder& dir, const std::vector<std::string>& args) {
  // The pipe's read end is errors[0], kept here; the tool gets errors[1] as its standard error.
  int errors[2];
  if (pipe(errors) != 0) return {};
  // The 0 is the limit on the size of files the tool writes. The parent closes its own copy of the
  // write end straight after the start, because read reports the end of the data only when no
  // writer is left, and the loop below would otherwise wait for ever.
  const pid_t pid = StartTool(dir, args, {}, 0, errors[1]);
  ::close(errors[1]);
  std::string said;
  char buffer[4096];
  // Reads until the tool has closed its end, and only then is its exit awaited. In the other order
  // a tool with more to say than the pipe holds would block while writing and never exit.
  for (ssize_t n; (n = ::read(errors[0], buffer, sizeof buffer)) > 0;) said.append(buffer, n);
  ::close(errors[0]);
  Result r = FinishTool(dir, pid);
  // Standard error went through the pipe, so the text collected here replaces what FinishTool
  // found.
  r.err = said;
  return r;
}

TEST(OrvendelSim, WhatCannotBeWrittenToStandardOutputFailsWithStatusOne) {
  TempFolder dir;
  const std::string file = WriteSample(dir);
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--help"}, "Cannot write the usage"},
      {{"-h"}, "Cannot write the usage"},
      {{"run", "-h"}, "Cannot write the usage"},
      {{"--version"}, "Cannot write the version"},
      {{"show", file}, "Cannot write the listing"},
      {{"show", file, "--pairs"}, "Cannot write the distances"},
  };
  for (const auto& [args, why] : cases) {
    const Result r = RunToolIntoAFullDisk(dir, args);
    EXPECT_EQ(r.status, 1) << args[0];
    // The whole text is compared: a failed write is no usage error, so no usage follows the
    // message.
    EXPECT_EQ(r.err, "orvendel-sim: " + why + "\n") << args[0];
  }
}

TEST(OrvendelSim, DashHAloneIsTheWholeUsage) {
  TempFolder dir;
  const Result help = RunTool(dir, {"--help"}), h = RunTool(dir, {"-h"});
  EXPECT_EQ(h.status, 0);
  EXPECT_EQ(h.out, help.out);
  EXPECT_EQ(h.err, "");
}

TEST(Show, BadUsagePrintsTheUsageWithStatusTwo) {
  TempFolder dir;
  const std::string file = WriteSample(dir);
  // Covers no words at all, a missing file, a second file, an unknown option, an unknown verb and
  // a repeated flag.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, ""},
      {{"show"}, "orvendel-sim: show needs a structure file"},
      {{"show", file, file}, "orvendel-sim: one file only, not also '" + file + "'"},
      {{"show", file, "--fast"}, "orvendel-sim: unknown option '--fast'"},
      {{"shine", file}, "orvendel-sim: unknown verb 'shine'"},
      {{"show", "--velocities", "--velocities", file},
       "orvendel-sim: --velocities is given twice"}};
  for (const auto& [args, why] : cases) {
    const Result r = RunTool(dir, args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind(why, 0), 0u) << r.err;
    EXPECT_NE(r.err.find("usage: orvendel-sim show FILE [--velocities|--pairs]"), std::string::npos)
        << r.err;
    // A refusal of show's words is about show: its usage alone, not every verb's.
    const bool showsWords = !args.empty() && args[0] == "show";
    // Compares two truths, so it checks both ways: the usage of run must be missing when the first
    // word is show, and must be there for an unknown verb or no words.
    EXPECT_EQ(r.err.find("orvendel-sim run ") == std::string::npos, showsWords) << r.err;
  }
}

// "help --help" said "unknown verb '--help'", and "help help" "unknown verb 'help'".
TEST(OrvendelSim, HelpAboutHelpIsTheWholeHelp) {
  TempFolder dir;
  const Result all = RunTool(dir, {"--help"});
  // The first list spells out its type because the loop deduces the element type from it; the bare
  // braces after it take the same type.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"help", "--help"},
                                               {"help", "-h"},
                                               {"help"},
                                               {"help", "help"},
                                               {"--help", "help"}}) {
    const Result r = RunTool(dir, args);
    EXPECT_EQ(r.status, 0) << args.back();
    EXPECT_EQ(r.out, all.out) << args.back();
    EXPECT_EQ(r.err, "") << args.back();
  }
}

// "--out=" was taken for a file named "" and failed as a write, "Cannot create file """ with
// status 1, as if the disk had refused it.
TEST(OrvendelSim, AnEmptyFileOrFolderNameIsBadUsage) {
  TempFolder dir;
  const std::string file = WriteSample(dir);
  const std::string out = dir / "out.gwo";
  // Both spellings of an empty value are tried, "--out=" and a separate empty word. Only --frames
  // speaks of a folder. The file t.xyz does not exist, so the name is refused before the input is
  // opened.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"run", file, "--steps", "1", "--out="}, "--out: '' names no file"},
      {{"run", file, "--steps", "1", "--report", ""}, "--report: '' names no file"},
      {{"run", file, "--steps", "1", "--trajectory="}, "--trajectory: '' names no file"},
      {{"run", file, "--steps", "1", "--frames", ""}, "--frames: '' names no folder"},
      {{"set", file, "dt=1", "--out", ""}, "--out: '' names no file"},
      {{"picture", file, "--out="}, "--out: '' names no file"},
      {{"frame", dir / "t.xyz", "--last", "--base=", "--out", out}, "--base: '' names no file"},
      {{"frame", dir / "t.xyz", "--last", "--base", file, "--out="}, "--out: '' names no file"},
  };
  for (const auto& [args, why] : cases) {
    const Result r = RunTool(dir, args);
    EXPECT_EQ(r.status, 2) << why;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("orvendel-sim: " + why + "\nusage: orvendel-sim " + args[0] + " ", 0), 0u)
        << r.err;
  }
  // The sample and the two captured streams are all there is, so no refused command left a file
  // behind.
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"ring.gwo", "stdout", "stderr"}));
}

// "--out x.gwo/" was tried and said "No such file or directory", as if a folder were missing; a
// folder that is there said "Is a directory" with status 1. --frames takes a folder's name.
TEST(OrvendelSim, AFileNameEndingInASlashIsBadUsage) {
  TempFolder dir;
  const std::string file = WriteSample(dir);
  // The slash stays in the string, and the message must quote it as given.
  const std::string there = dir / "there/";
  std::filesystem::create_directory(there);
  // A name that does not exist and a folder that does get the same answer, since the slash alone
  // decides.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"run", file, "--steps", "1", "--out", "x.gwo/"}, "--out: 'x.gwo/'"},
      {{"run", file, "--steps", "1", "--out", there}, "--out: '" + there + "'"},
      {{"run", file, "--steps", "1", "--report", "r.csv/"}, "--report: 'r.csv/'"},
      {{"run", file, "--steps", "1", "--trajectory", "t.xyz/"}, "--trajectory: 't.xyz/'"},
      {{"set", file, "dt=1", "--out", "x.gwo/"}, "--out: 'x.gwo/'"},
      {{"frame", dir / "t.xyz", "--last", "--base", file, "--out", "x.gwo/"}, "--out: 'x.gwo/'"},
  };
  for (const auto& [args, why] : cases) {
    const Result r = RunTool(dir, args);
    EXPECT_EQ(r.status, 2) << why;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("orvendel-sim: " + why +
                              " ends in /, which names a folder, not a file\nusage: orvendel-sim " +
                              args[0] + " ",
                          0),
              0u)
        << r.err;
  }
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"ring.gwo", "there", "stdout", "stderr"}));
  // The counterpart: the same ending is accepted where a folder is wanted. This run comes after
  // the check of the entries because it may add some.
  EXPECT_EQ(RunTool(dir, {"run", file, "--steps", "1", "--frames", dir / "film/"}).status, 0);
}

}  // namespace
