/*
 * Checks structure files on disk: a write captures the model into its RecordBuffer and stores
 * those 3912 bytes, and a read fills only the buffer, so ApplyRecord must follow before the fields
 * hold the loaded values. The tests compare whole files and buffers byte by byte, and the model
 * field by field. Reads that fail must leave the buffer as it was, and a write that fails must
 * leave the old file. Each test works in a temporary folder of its own.
 */
#include "model/structure_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "model/extended.h"
#include "model/file_error.h"
#include "model/file_io.h"
#include "model/record.h"
#include "temp_folder.h"

namespace {

Model FreshModel() {
  Model m;
  return m;
}

// A structure with every field distinct, some taons absent.
Model SampleModel() {
  // The reals include values that no double can hold, such as 1e-4000 and the full extended digits
  // of i / 7, so a detour through double would show. Every third taon is absent but still has
  // values, which the file must keep too.
  Model m = FreshModel();
  m.Dt = 0.001L;
  m.PairRemoval = true;
  m.PairRemovalDistance = 0.05L;
  for (int i = 1; i <= 48; ++i) {
    m.DaoPresent[i] = i % 3 != 0;
    m.DaoA[i] = i / 7.0L;
    m.DaoB[i] = -i * 1e-9L;
    m.DaoX[i] = i + 0.1L;
    m.DaoY[i] = -i - 0.2L;
    m.DaoZ[i] = 1e300L * i;
    m.DaoV[i] = i * 0.5L;
    m.DaoU[i] = -1.0L / i;
    m.DaoW[i] = i * 1e-4000L;
  }
  return m;
}

// The buffer seen as the bytes of a file, for comparison with what ReadBytes returns.
std::string RecordBytes(const Model& m) {
  return std::string(reinterpret_cast<const char*>(&m.RecordBuffer), StructureFileSize);
}

// Bytes no writer of ours would produce: stray fill, presence bytes other than 0 and 1, and
// random bit patterns for every real.
std::string OddFileBytes() {
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(1234);
  std::string bytes(StructureFileSize, '\0');
  for (auto& b : bytes) b = static_cast<char>(random());
  bytes[20] = 1;  // the writer stores a bool as 0 or 1, so only those come back unchanged
  bytes[21] = '\xAB';
  bytes[22] = '\xCD';
  bytes[23] = '\xEF';
  const char presence[] = {0, 1, 2, '\xFF'};
  // The four values repeat from taon 1 on: taon 1 gets 0, taon 2 gets 1, taon 3 gets 2 and taon 4
  // gets 255.
  for (std::size_t i = 0; i < RecordTaons; ++i) bytes[3864 + i] = presence[i % 4];
  return bytes;
}

TEST(StructureFile, WriteReadWriteGivesIdenticalFilesAndTheSameModel) {
  TempFolder dir;
  Model first = SampleModel();
  WriteStructureFile(first, dir / "a.gwo");

  Model second = FreshModel();
  ReadStructureFile(second, dir / "a.gwo");
  // Without this step the write below would capture the fields of a fresh model over the record
  // just read.
  ApplyRecord(second);
  WriteStructureFile(second, dir / "b.gwo");

  const std::string a = ReadBytes(dir / "a.gwo");
  EXPECT_EQ(a.size(), StructureFileSize);
  EXPECT_EQ(a, ReadBytes(dir / "b.gwo"));
  EXPECT_EQ(second.Dt, first.Dt);
  EXPECT_EQ(second.PairRemoval, true);
  EXPECT_EQ(second.PairRemovalDistance, first.PairRemovalDistance);
  for (int i = 1; i <= 48; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(second.DaoPresent[i], first.DaoPresent[i]);
    EXPECT_EQ(second.DaoA[i], first.DaoA[i]);
    EXPECT_EQ(second.DaoB[i], first.DaoB[i]);
    EXPECT_EQ(second.DaoX[i], first.DaoX[i]);
    EXPECT_EQ(second.DaoY[i], first.DaoY[i]);
    EXPECT_EQ(second.DaoZ[i], first.DaoZ[i]);
    EXPECT_EQ(second.DaoV[i], first.DaoV[i]);
    EXPECT_EQ(second.DaoU[i], first.DaoU[i]);
    EXPECT_EQ(second.DaoW[i], first.DaoW[i]);
  }
}

// The random reals may be any bit pattern, so the load and the save have to carry the bits
// themselves and not only equal numbers.
TEST(StructureFile, LoadThenSaveGivesBackTheFileByteForByte) {
  TempFolder dir;
  const std::string original = OddFileBytes();
  WriteBytes(dir / "odd.gwo", original);
  Model m = FreshModel();
  ReadStructureFile(m, dir / "odd.gwo");
  ApplyRecord(m);
  EXPECT_TRUE(m.DaoPresent[3]);  // presence byte 2
  EXPECT_TRUE(m.DaoPresent[4]);  // presence byte 255
  EXPECT_FALSE(m.DaoPresent[1]);
  WriteStructureFile(m, dir / "odd.gwo");
  EXPECT_EQ(ReadBytes(dir / "odd.gwo"), original);
}

TEST(StructureFile, SavedBeforeAnyLoadHasNoPairRemovalAndZeroFill) {
  TempFolder dir;
  Model m = FreshModel();
  m.Dt = 0.01L;
  m.DaoPresent[1] = true;
  WriteStructureFile(m, dir / "new.gwo");
  const std::string bytes = ReadBytes(dir / "new.gwo");
  // A shorter string must stop the test here, because the substr and index below reach up to byte
  // 3864.
  ASSERT_EQ(bytes.size(), StructureFileSize);
  EXPECT_EQ(bytes.substr(0, 10), std::string(10, '\0'));  // distance 0
  EXPECT_EQ(bytes.substr(20, 4), std::string(4, '\0'));   // false, then the fill
  EXPECT_EQ(bytes[3864], 1);
}

TEST(StructureFile, WriteTakesTheModelAsItIsNow) {
  TempFolder dir;
  Model m = SampleModel();
  // Changed with no CaptureRecord after it: the write has to make the capture itself.
  m.DaoX[5] = 42;
  WriteStructureFile(m, dir / "s.gwo");
  Model back = FreshModel();
  ReadStructureFile(back, dir / "s.gwo");
  ApplyRecord(back);
  EXPECT_EQ(back.DaoX[5], 42);
  // The write also leaves the buffer equal to the file it made.
  EXPECT_EQ(RecordBytes(m), ReadBytes(dir / "s.gwo"));
}

TEST(StructureFile, ALongerFileReadsItsFirstRecordOnly) {
  TempFolder dir;
  std::string bytes = OddFileBytes();
  // 88 bytes of 0x77 follow the 3912 of the record; none of them may reach the buffer.
  WriteBytes(dir / "long.gwo", bytes + std::string(4000 - StructureFileSize, '\x77'));
  Model m = FreshModel();
  ReadStructureFile(m, dir / "long.gwo");
  EXPECT_EQ(RecordBytes(m), bytes);
}

class ShortStructureFile : public ::testing::TestWithParam<std::size_t> {};

// The parameter is the file's size in bytes: empty, a single byte, and one byte short of a whole
// record.
TEST_P(ShortStructureFile, IsAnErrorAndLeavesTheBufferAlone) {
  TempFolder dir;
  const std::size_t size = GetParam();
  WriteBytes(dir / "short.gwo", std::string(size, '\x11'));
  Model m = SampleModel();
  // Fills the buffer with known contents first, so that a partial read into it would be seen.
  CaptureRecord(m);
  const std::string before = RecordBytes(m);
  try {
    ReadStructureFile(m, dir / "short.gwo");
    FAIL() << "read succeeded";
  } catch (const FileError& e) {
    // The file did open, so callers can tell a short file from one that cannot be opened.
    EXPECT_FALSE(e.CannotOpen());
    EXPECT_EQ(std::string(e.what()), "Read beyond end of file: \"" + (dir / "short.gwo") +
                                         "\" has " + std::to_string(size) +
                                         " bytes, a structure needs 3912");
  }
  EXPECT_EQ(RecordBytes(m), before);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShortStructureFile, ::testing::Values(0, 1, 3911));

TEST(StructureFile, AMissingFileCannotBeOpenedAndLeavesTheBufferAlone) {
  TempFolder dir;
  Model m = SampleModel();
  CaptureRecord(m);
  const std::string before = RecordBytes(m);
  try {
    ReadStructureFile(m, dir / "ring.gwo");
    FAIL() << "read succeeded";
  } catch (const FileError& e) {
    EXPECT_TRUE(e.CannotOpen());
    EXPECT_EQ(std::string(e.what()),
              "Cannot open file \"" + (dir / "ring.gwo") + "\": No such file or directory");
  }
  EXPECT_EQ(RecordBytes(m), before);
}

TEST(StructureFile, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  TempFolder dir;
  const std::string original = OddFileBytes();
  WriteBytes(dir / "ring.gwo", original);
  Model m = SampleModel();
  // The limit of 2000 falls inside the 3912 bytes, so the write fails part-way and not at its
  // start.
  SetWriteFaultAfter(2000);
  EXPECT_THROW(WriteStructureFile(m, dir / "ring.gwo"), FileError);
  // The fault is set for no particular file, so it must be cleared or later writes would meet it
  // too.
  SetWriteFaultAfter(std::nullopt);
  EXPECT_EQ(ReadBytes(dir / "ring.gwo"), original);
  // The old file must be the only entry: a temporary left by the failed write would be listed
  // here.
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"ring.gwo"}));
}

}  // namespace
