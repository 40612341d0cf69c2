/*
 * Checks trajectories of frames as text, from the writer through the file to the reader. XyzFrame
 * and AppendXyzFrame turn a model and its run settings into a count line, a comment line and one
 * line for each present taon. GrowingFile puts such pieces on disk whole or not at all, and
 * XyzReader takes the frames back, either in full with Next or by Skim followed by Read. The tests
 * demand extended values that return bit for bit, refusals that name the line, and recordings that
 * stay readable when joined after a cut one.
 */
#include "model/xyz_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "model/file_error.h"
#include "model/file_io.h"
#include "model/growing_file.h"
#include "model/real_text.h"
#include "temp_folder.h"

namespace {

// A taon's line holds X, then x, y, z, v, u, w, a, b and last its number. The number is needed
// because absent taons leave gaps: the second line here is taon 48, not taon 2.
TEST(XyzFrame, CountsPresentTaonsAndNamesEachByItsNumber) {
  Model m;
  m.DaoPresent[2] = m.DaoPresent[48] = true;
  m.DaoA[2] = 2;
  m.DaoB[2] = 0.5L;
  m.DaoX[2] = 0.1L;
  m.DaoY[2] = -1;
  m.DaoZ[2] = 1e15L;
  m.DaoV[2] = 0.25L;
  m.DaoU[2] = -0.5L;
  m.DaoW[2] = 3;
  // Taon 1 absent, with values of its own: not in the frame.
  m.DaoX[1] = 7;
  // The values are step, time, dt, formula, cool and blockade, in that order, as the expected
  // comment line shows.
  const XyzFrameInfo info{40, 0.4L, 0.01L, "E-Gravons", true, false};
  EXPECT_EQ(XyzFrame(m, info),
            "2\n"
            "Properties=species:S:1:pos:R:3:velo:R:3:A:R:1:B:R:1:id:I:1 step=40 time=0.4 "
            "dt=0.01 formula=E-Gravons cool=T blockade=F exact=T pbc=\"F F F\"\n"
            "X 0.1 -1 1e+15 0.25 -0.5 3 2 0.5 2\n"
            "X 0 0 0 0 0 0 0 0 48\n");
}

TEST(XyzFrame, AppendedAfterOtherTextIsTheSameFrame) {
  Model m;
  for (int i : {1, 17, 48}) {
    m.DaoPresent[i] = true;
    m.DaoX[i] = 1.0L / i;
    m.DaoW[i] = -1e-300L * i;
    m.DaoB[i] = 1e4000L;
  }
  // The step is the largest 32-bit int, and the time and B are far outside everyday sizes, so a
  // narrow number buffer or a fixed notation would fail here.
  const XyzFrameInfo info{2147483647, 1e300L, -0.125L, "PES-Gravons", false, true};
  std::string out = "earlier frame\n";
  AppendXyzFrame(out, m, info);
  EXPECT_EQ(out, "earlier frame\n" + XyzFrame(m, info));
  // The spaces at both ends make the search match whole fields, not the start or end of a longer
  // number.
  EXPECT_NE(out.find(" step=2147483647 time=1e+300 dt=-0.125 "), std::string::npos) << out;
  EXPECT_NE(out.find("X 1 0 0 0 0 -1e-300 0 1e+4000 1\n"), std::string::npos) << out;
}

// A frame of doubles could not be the state again: each text reads back to the very value.
TEST(XyzFrame, WritesTheExtendedValuesThemselves) {
  Model m;
  m.DaoPresent[1] = true;
  const long double values[] = {1.0L / 3,
                                -2.0L / 3 * 1e-4000L,
                                0.1L,
                                1e4000L,
                                std::numeric_limits<long double>::denorm_min(),
                                -std::numeric_limits<long double>::max(),
                                7.0L / 9,
                                10.0L / 3};
  // The columns stand in the order in which a frame writes them, so values[v] is the real at place
  // v in the taon's line.
  Reals* const columns[] = {&m.DaoX, &m.DaoY, &m.DaoZ, &m.DaoV, &m.DaoU, &m.DaoW, &m.DaoA, &m.DaoB};
  for (int v = 0; v < 8; ++v) (*columns[v])[1] = values[v];
  const std::string frame = XyzFrame(m, {3, 7.0L / 3, 1.0L / 7, "PE-Gravons", false, true});
  const char* at = frame.c_str() + frame.find("time=") + 5;
  EXPECT_EQ(std::strtold(at, nullptr), 7.0L / 3);
  at = frame.c_str() + frame.find("dt=") + 3;
  EXPECT_EQ(std::strtold(at, nullptr), 1.0L / 7);
  // Skips the line end, the X and the space to stand on the first real. The last match is the
  // taon's line, as the frame has only one.
  at = frame.c_str() + frame.rfind("\nX ") + 3;
  for (const long double want : values) {
    char* end = nullptr;
    EXPECT_EQ(std::strtold(at, &end), want) << at;
    // strtold leaves end just behind the number it read, and the next call skips the space there,
    // so the loop walks along the line.
    at = end;
  }
}

// Two line ends remain, those of the count line and the comment line; an empty frame still has
// both.
TEST(XyzFrame, NoTaonIsAnEmptyFrame) {
  const std::string frame = XyzFrame(Model{}, XyzFrameInfo{});
  EXPECT_EQ(frame.substr(0, 2), "0\n");
  EXPECT_EQ(std::count(frame.begin(), frame.end(), '\n'), 2);
}

// Compares bits because == would not do: it takes -0.0 for 0.0 and says that a NaN differs from
// itself.
bool SameBits(long double a, long double b) {
  // The 80 bits of the value, not the padding after them.
  return std::memcmp(&a, &b, 10) == 0;
}

// Values that no double holds, at the ends of the extended range and of both signs: a frame read
// back is the state it was written from, bit for bit, which a structure made of it needs.
TEST(XyzReader, ReadsBackTheVeryExtendedValuesOfEveryFrame) {
  TempFolder dir;
  const long double values[] = {1.0L / 3,
                                -0.0L,
                                0.1L,
                                1e-4000L,
                                std::numeric_limits<long double>::denorm_min(),
                                -std::numeric_limits<long double>::max(),
                                std::numeric_limits<long double>::infinity(),
                                -std::numeric_limits<long double>::quiet_NaN(),
                                2.0L / 3 * 1e300L};
  Model m;
  m.DaoPresent[3] = m.DaoPresent[47] = true;
  Reals* const columns[] = {&m.DaoX, &m.DaoY, &m.DaoZ, &m.DaoV, &m.DaoU, &m.DaoW, &m.DaoA, &m.DaoB};
  // Taon 3 gets values 0 to 7 and taon 47 gets 8 down to 1. Eight columns thus cover all nine
  // values, and nearly every value is tried in two different columns.
  for (int v = 0; v < 8; ++v) {
    (*columns[v])[3] = values[v];
    (*columns[v])[47] = values[8 - v];
  }
  {
    // The block ends the writer's life before the readers open the file.
    GrowingFile file(dir / "t.xyz");
    file.Append(XyzFrame(m, {0, 0, 1.0L / 3, "PE-Gravons", false, true}));
    file.Append(XyzFrame(m, {7, 7.0L / 3, 0.1L, "PES-Gravons", true, false}));
  }
  XyzReader reader(dir / "t.xyz");
  std::vector<XyzFrameRead> frames;
  while (auto frame = reader.Next()) frames.push_back(*frame);
  // Skimmed, then read: the same frames.
  XyzReader skimmer(dir / "t.xyz");
  for (std::size_t k = 0; k < 2; ++k) {
    // Skim gives the frame's settings without its reals; Read then fills them in. The second Skim
    // must still find the next frame, so a Read may not upset the place where the reader goes on.
    std::optional<XyzFrameRead> frame = skimmer.Skim();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->info.step, frames.at(k).info.step);
    skimmer.Read(*frame);
    frames.push_back(*frame);
  }
  // The end of the file right after a whole frame is an empty result, not an error.
  EXPECT_FALSE(skimmer.Skim());
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(frames[1].info.step, 7);
  EXPECT_TRUE(SameBits(frames[0].info.dt, 1.0L / 3));
  EXPECT_TRUE(SameBits(frames[1].info.time, 7.0L / 3));
  EXPECT_EQ(frames[1].info.formula, "PES-Gravons");
  EXPECT_TRUE(frames[1].info.cool);
  EXPECT_FALSE(frames[1].info.blockade);
  EXPECT_EQ(frames[1].line, 5);
  // Frames 2 and 3 are the skimmed ones, each compared with its counterpart from Next two places
  // earlier.
  for (std::size_t k = 2; k < 4; ++k) {
    EXPECT_EQ(frames[k].info.step, frames[k - 2].info.step);
    EXPECT_TRUE(SameBits(frames[k].info.time, frames[k - 2].info.time));
    EXPECT_TRUE(SameBits(frames[k].info.dt, frames[k - 2].info.dt));
    EXPECT_EQ(frames[k].info.formula, frames[k - 2].info.formula);
    EXPECT_EQ(frames[k].info.cool, frames[k - 2].info.cool);
    EXPECT_EQ(frames[k].info.blockade, frames[k - 2].info.blockade);
    EXPECT_EQ(frames[k].line, frames[k - 2].line);
  }
  for (const XyzFrameRead& frame : frames) {
    EXPECT_TRUE(frame.exact);
    ASSERT_EQ(frame.taons.size(), 2u);
    EXPECT_EQ(frame.taons[0].id, 3);
    EXPECT_EQ(frame.taons[1].id, 47);
    for (int v = 0; v < 8; ++v) {
      EXPECT_TRUE(SameBits(frame.taons[0].values[v], values[v])) << v;
      EXPECT_TRUE(SameBits(frame.taons[1].values[v], values[8 - v])) << v;
    }
  }
}

// One way to spoil a trajectory. The text is what follows a good frame in the file, and the
// description only names the case when a test fails.
struct BadTrajectory {
  const char* what;
  std::string text;
  const char* said;  // part of the message
};

const std::string Head =
    "Properties=species:S:1:pos:R:3:velo:R:3:A:R:1:B:R:1:id:I:1 step=4 time=0.4 dt=0.1 "
    "formula=PE-Gravons cool=F blockade=T exact=T pbc=\"F F F\"\n";
// The values are 1 to 8 and the taon's number is 9.
const std::string Taon = "X 1 2 3 4 5 6 7 8 9\n";

class XyzReaderRefuses : public ::testing::TestWithParam<BadTrajectory> {};

// Skim refuses as Next does, word for word, though it reads no real.
TEST_P(XyzReaderRefuses, SayingTheLine) {
  TempFolder dir;
  WriteBytes(dir / "t.xyz", "1\n" + Head + Taon + GetParam().text);
  // Indexed by the flag: 0 holds what Next said and 1 what Skim said.
  std::string said[2];
  for (const bool skim : {false, true}) {
    XyzReader reader(dir / "t.xyz");
    // The good frame is passed by the same method, so the call below is the first to meet the
    // fault.
    ASSERT_TRUE(skim ? reader.Skim() : reader.Next());
    try {
      skim ? reader.Skim() : reader.Next();
      ADD_FAILURE() << (skim ? "skimmed " : "read ") << GetParam().what;
    } catch (const XyzCutOffError& e) {
      // The prefix puts the kind of error into the text, so the last comparison also fails when
      // Next and Skim throw different types with the same message.
      said[skim] = std::string("cut off: ") + e.what();
    } catch (const XyzFormatError& e) {
      said[skim] = e.what();
    }
  }
  EXPECT_NE(said[0].find(GetParam().said), std::string::npos) << said[0];
  EXPECT_NE(said[0].find("\"" + (dir / "t.xyz") + "\""), std::string::npos) << said[0];
  EXPECT_EQ(said[1], said[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, XyzReaderRefuses,
    ::testing::Values(
        BadTrajectory{"a frame cut in its taons", "2\n" + Head + Taon + "X 1 2",
                      "ends inside the frame that begins on line 4"},
        BadTrajectory{"a frame cut after a whole line", "2\n" + Head + Taon,
                      "ends inside the frame that begins on line 4"},
        BadTrajectory{"a count without its line end", "1", "ends inside the frame"},
        BadTrajectory{"a comment line cut off", "1\nProperties=sp", "ends inside the frame"},
        BadTrajectory{"a count beyond 48", "49\n" + Head, "line 4: '49' is not the count"},
        // A line before a comment line that cannot hold the start of a cut line and the count of
        // the taons' lines after it is no sign of recordings joined after a cut one.
        BadTrajectory{"a stray line before a frame", "2\n" + Head + Taon + "Y 5\n" + Head + Taon,
                      "line 7: 'Y 5' is not a taon's line"},
        BadTrajectory{"a count not that of the lines after it",
                      "2\n" + Head + Taon + "X 1 2 33\n" + Head + Taon + "X 1 2 3 4 5 6 7 8 10\n",
                      "line 7: 'X 1 2 33' is not a taon's line"},
        BadTrajectory{"a blank line", "\n", "line 4: '' is not the count"},
        BadTrajectory{"another program's columns",
                      "1\nProperties=species:S:1:pos:R:3 pbc=\"F F F\"\nH 0 0 0\n",
                      "line 5: not the comment line"},
        BadTrajectory{"a step that is no number",
                      "1\n" + std::string(Head).replace(Head.find("step=4"), 6, "step=x") + Taon,
                      "'step=x' is not the step"},
        BadTrajectory{"a real that is no number", "1\n" + Head + "X 1 2 3 4 5 6 7 0x8 9\n",
                      "line 6: 'X 1 2 3 4 5 6 7 0x8 9' is not a taon's line"},
        BadTrajectory{"a real beyond the extended range",
                      "1\n" + Head + "X 1 2 3 1.18973149535723176509e4932 5 6 7 8 9\n",
                      "line 6: 'X 1 2 3 1.18973149535723176509e4932 5 6 7 8 9' is not a taon's"},
        BadTrajectory{"a time beyond the extended range",
                      "1\n" + std::string(Head).replace(Head.find("0.4"), 3, "1e5000") + Taon,
                      "line 5: 'time=1e5000' is not the time"},
        BadTrajectory{"a dt that is no number",
                      "1\n" + std::string(Head).replace(Head.find("0.1"), 3, "0.1.") + Taon,
                      "line 5: 'dt=0.1.' is not the dt"},
        BadTrajectory{"a taon's line of nine fields", "1\n" + Head + "X 1 2 3 4 5 6 7 8\n",
                      "line 6: 'X 1 2 3 4 5 6 7 8' is not a taon's line"},
        BadTrajectory{"a taon's line of eleven fields", "1\n" + Head + "X 1 2 3 4 5 6 7 8 9 9\n",
                      "line 6: 'X 1 2 3 4 5 6 7 8 9 9' is not a taon's line"},
        BadTrajectory{"a taon's number 0", "1\n" + Head + "X 1 2 3 4 5 6 7 8 0\n",
                      "is not a taon's line"},
        BadTrajectory{"taons out of order", "2\n" + Head + Taon + Taon,
                      "line 7: taon 9 comes after taon 9"},
        BadTrajectory{"lines with Windows line ends", "1\r\n", "is not the count"},
        BadTrajectory{"a structure file", std::string(3912, '\x01'), "line 4: '\\x01\\x01\\x01"},
        BadTrajectory{"a gzipped trajectory", "\x1f\x8b\x08\x08\n",
                      "line 4: '\\x1f\\x8b\\x08\\x08' is"},
        BadTrajectory{"a long file without line ends", std::string(100000, '1'),
                      "line 4: a line longer than any"}));

// A run killed part-way through a frame leaves the start of a line at its end, and a recording
// joined after it into one file (cat a.xyz b.xyz) continues that line with its first count.
// Wherever the cut, the frames of both are read and the cut one is passed over, with a note;
// only a cut in the count line itself takes the joined recording's first frame with it.
TEST(XyzReader, AFrameCutBeforeAJoinedRecordingIsPassedOver) {
  TempFolder dir;
  Model a;
  a.DaoPresent[3] = a.DaoPresent[12] = true;
  a.DaoX[3] = 1.0L / 3;
  a.DaoB[12] = -2.5e-7L;
  Model b = a;
  b.DaoPresent[47] = true;
  b.DaoW[47] = 0.1L;
  const std::string whole = XyzFrame(a, {0, 0, 0.1L, "PE-Gravons", false, true}) +
                            XyzFrame(a, {5, 0.5L, 0.1L, "PE-Gravons", false, true});
  const std::string cut = XyzFrame(a, {10, 1, 0.1L, "PE-Gravons", false, true});
  // Three taons instead of two, a different dt and a different formula make these frames easy to
  // tell from those of the first recording.
  const std::string joined = XyzFrame(b, {0, 1, 0.01L, "E-Gravons", true, false}) +
                             XyzFrame(b, {5, 1.05L, 0.01L, "E-Gravons", true, false});
  // Tries every cut from the first character alone up to a frame that lacks only its last line
  // end. A cut of length 0 or of the full length would leave no broken frame.
  for (std::size_t at = 1; at < cut.size(); ++at) {
    WriteBytes(dir / "t.xyz", whole + cut.substr(0, at) + joined);
    XyzReader reader(dir / "t.xyz");
    std::vector<int> steps;
    std::vector<std::size_t> taons;
    std::optional<XyzFrameRead> last;
    // The move runs only after a pass through the body, so the empty result that ends the loop
    // never reaches last, which keeps the final frame.
    for (std::optional<XyzFrameRead> frame; (frame = reader.Skim()); last = std::move(frame)) {
      steps.push_back(frame->info.step);
      taons.push_back(frame->taons.size());
    }
    // The count line is "2" and its line end is at index 1, so this is the cut after one
    // character. The 2 then runs together with the joined count 3 into "23", and the joined frame
    // of step 0 loses its own count and cannot be told from the cut one.
    if (at <= cut.find('\n')) {
      EXPECT_EQ(steps, (std::vector<int>{0, 5, 5})) << at;
      EXPECT_EQ(taons, (std::vector<std::size_t>{2, 2, 3})) << at;
    } else {
      // From the second character on, the cut frame's count line is whole, and both joined frames
      // come through.
      EXPECT_EQ(steps, (std::vector<int>{0, 5, 0, 5})) << at;
      EXPECT_EQ(taons, (std::vector<std::size_t>{2, 2, 3, 3})) << at;
    }
    ASSERT_TRUE(last) << at;
    // The whole file has been skimmed by now, so Read has to go back to where this frame stands.
    reader.Read(*last);
    // The third taon is number 47, and place 5 is its w, set to 0.1 above.
    EXPECT_TRUE(SameBits(last->taons.at(2).values[5], 0.1L)) << at;
    EXPECT_EQ(last->info.formula, "E-Gravons") << at;
    ASSERT_EQ(reader.PassedOver().size(), 1u) << at;
    EXPECT_NE(reader.PassedOver()[0].find("\" line 9: the frame that begins there is cut off"),
              std::string::npos)
        << at << ": " << reader.PassedOver()[0];
  }
}

// A line taken for a cut one is only a guess: a file refused after it, for a fault further on, is
// refused for that line, the first fault, as a reader that guesses nothing refuses it.
TEST(XyzReader, AFileRefusedAfterALineTakenForACutOneIsRefusedForThatLine) {
  TempFolder dir;
  WriteBytes(dir / "t.xyz", "1\n" + Head + Taon + "51\n" + Head + Taon + "1\n" + Head + "Y\n");
  for (const bool skim : {false, true}) {
    XyzReader reader(dir / "t.xyz");
    try {
      // The loop is needed because calls may still succeed after the guess; the refusal comes only
      // when the later fault is met.
      while (skim ? reader.Skim() : reader.Next()) {
      }
      ADD_FAILURE() << "read";
    } catch (const XyzFormatError& e) {
      EXPECT_NE(std::string(e.what()).find("line 4: '51' is not the count"), std::string::npos)
          << e.what();
    }
  }
}

TEST(XyzReader, FramesOfDoublesSayTheyAreNotExact) {
  TempFolder dir;
  std::string head = Head;
  // Takes out the 8 characters of the mark with the space before it. Such a frame is still read,
  // but its reals are not claimed to be the very values of the run.
  head.erase(head.find(" exact=T"), 8);
  WriteBytes(dir / "t.xyz", "1\n" + head + Taon);
  XyzReader reader(dir / "t.xyz");
  const auto frame = reader.Next();
  ASSERT_TRUE(frame);
  EXPECT_FALSE(frame->exact);
  // Place 7 is b, the last real before the taon's number.
  EXPECT_EQ(frame->taons.at(0).values[7], 8);
  EXPECT_FALSE(reader.Next());
}

TEST(GrowingFile, AFailedPieceIsTakenBackAndTheNextGoesAfterTheLastWholeOne) {
  TempFolder dir;
  WriteBytes(dir / "t.xyz", "old contents");
  GrowingFile file(dir / "t.xyz");
  // Opening empties a file that already exists, before anything is appended.
  EXPECT_EQ(ReadBytes(dir / "t.xyz"), "");
  file.Append("frame 1\n");
  // The fault comes inside the 8 bytes of the piece, so the start of it may already be in the file
  // and has to be removed again.
  SetWriteFaultAfter(3);
  EXPECT_THROW(file.Append("frame 2\n"), FileError);
  SetWriteFaultAfter(std::nullopt);
  EXPECT_EQ(ReadBytes(dir / "t.xyz"), "frame 1\n");
  file.Append("frame 3\n");
  EXPECT_EQ(ReadBytes(dir / "t.xyz"), "frame 1\nframe 3\n");
  // Two whole pieces of 8 bytes; the failed one must not be counted in the size.
  EXPECT_EQ(file.Size(), 16);
}

TEST(GrowingFile, ErrorsNameTheFileAndTheCause) {
  TempFolder dir;
  try {
    GrowingFile file(dir / "none/t.xyz");
    FAIL() << "made a file in a missing folder";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Cannot create file \"" + (dir / "none/t.xyz") + "\": No such file or directory");
  }
  // This device can be opened but refuses each write for lack of space, so the error comes from
  // Append and speaks of writing, not of creating.
  GrowingFile full("/dev/full");
  try {
    full.Append("frame\n");
    FAIL() << "wrote to a full device";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot write file \"/dev/full\": No space left on device");
  }
  // A FIFO that nobody reads: at once, not when a reader comes.
  const std::string fifo = dir / "pipe.xyz";
  // Opening a FIFO for writing normally waits for a reader. The expected message is that of an
  // open which does not wait; a waiting one would hang the test here.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  try {
    GrowingFile file(fifo);
    FAIL() << "opened a FIFO nobody reads";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Cannot create file \"" + fifo + "\": No such device or address");
  }
}

}  // namespace
