/*
 * Checks the copy in both directions between a model's fields and its RecordBuffer. CaptureRecord
 * fills the buffer from the fields, and ApplyRecord fills the fields from the buffer. Each capture
 * or apply test sets up one side, makes the copy and looks at the other. Bytes that hold more than
 * a flag's truth, such as a presence byte of 2 or the fill, must survive a load and a capture
 * while the flag is left alone. Everything stays in memory.
 */
#include "model/record.h"

#include <gtest/gtest.h>

#include <cstring>

#include "model/extended.h"

namespace {

Model FreshModel() {
  Model m;
  return m;
}

// A fresh model is the program before start-up: the spiral to come, idle, no taon, no file.
TEST(Model, StartsAsAFreshProgram) {
  const Model m;
  EXPECT_EQ(m.TaonCount, 48);
  EXPECT_TRUE(m.SpiralMode);
  EXPECT_TRUE(m.Stopped);
  EXPECT_EQ(m.Scale, 120);
  EXPECT_EQ(m.Dt, 0);
  // Taons are numbered from 1, so 48 is the last one and the arrays need a slot at that index.
  EXPECT_FALSE(m.DaoPresent[48]);
  EXPECT_EQ(m.DaoX[48], 0);
  EXPECT_TRUE(m.FileName.empty());
  const TTaonFileRecord zero{};
  EXPECT_EQ(std::memcmp(&m.RecordBuffer, &zero, sizeof zero), 0);
}

// The offsets follow from reals of 10 bytes: two settings at 0 and 10, a flag at 20 with three
// fill bytes, eight families of 48 reals from 24, then the presence bytes from 24 + 8 * 480 =
// 3864.
TEST(Record, CaptureWritesEveryFieldAtItsOffset) {
  Model m = FreshModel();
  m.PairRemovalDistance = 0.25L;
  m.Dt = 0.01L;
  m.PairRemoval = true;
  m.DaoPresent[2] = true;
  m.DaoA[1] = 1;
  m.DaoW[48] = -7;
  CaptureRecord(m);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&m.RecordBuffer);
  EXPECT_EQ(DecodeExtended(bytes + 0), 0.25L);
  EXPECT_EQ(DecodeExtended(bytes + 10), 0.01L);
  EXPECT_EQ(bytes[20], 1);
  EXPECT_EQ(DecodeExtended(bytes + 24), 1.0L);
  // The eighth family starts at 24 + 7 * 480 = 3384, and taon 48 lies 47 * 10 = 470 bytes into it.
  EXPECT_EQ(DecodeExtended(bytes + 3384 + 470), -7.0L);
  EXPECT_EQ(bytes[3864], 0);
  EXPECT_EQ(bytes[3865], 1);
}

TEST(Record, ApplyCopiesIntoEveryFamilyAlsoForAbsentTaons) {
  Model source = FreshModel();
  source.Dt = 0.5L;
  source.PairRemovalDistance = 0.1L;
  source.PairRemoval = true;
  source.DaoPresent[3] = true;
  // Every family gets values of its own, so a swapped family or an index off by one gives a wrong
  // number.
  for (int i = 1; i <= 48; ++i) {
    source.DaoA[i] = i;
    source.DaoB[i] = -i;
    source.DaoX[i] = i + 0.1L;
    source.DaoY[i] = i + 0.2L;
    source.DaoZ[i] = i + 0.3L;
    source.DaoV[i] = i + 0.4L;
    source.DaoU[i] = i + 0.5L;
    source.DaoW[i] = i + 0.6L;
  }
  CaptureRecord(source);

  Model m = FreshModel();
  m.RecordBuffer = source.RecordBuffer;
  // Time has no place in the record, so 17 must still be there after the apply.
  m.Time = 17;
  m.Scale = 120;
  ApplyRecord(m);
  EXPECT_EQ(m.Dt, 0.5L);
  EXPECT_EQ(m.PairRemovalDistance, 0.1L);
  EXPECT_TRUE(m.PairRemoval);
  EXPECT_TRUE(m.DaoPresent[3]);
  EXPECT_FALSE(m.DaoPresent[4]);
  for (int i = 1; i <= 48; ++i) {
    EXPECT_EQ(m.DaoA[i], source.DaoA[i]);
    EXPECT_EQ(m.DaoB[i], source.DaoB[i]);
    EXPECT_EQ(m.ViewX[i], source.DaoX[i]);
    EXPECT_EQ(m.NewX[i], source.DaoX[i]);
    EXPECT_EQ(m.NewY[i], source.DaoY[i]);
    EXPECT_EQ(m.ViewZ[i], source.DaoZ[i]);
    EXPECT_EQ(m.NewV[i], source.DaoV[i]);
    EXPECT_EQ(m.NewU[i], source.DaoU[i]);
    EXPECT_EQ(m.NewW[i], source.DaoW[i]);
  }
  EXPECT_EQ(m.Time, 17);
  EXPECT_EQ(m.Scale, 120);
}

TEST(Record, ApplyThenCaptureGivesBackTheSameBytes) {
  Model m = FreshModel();
  auto* bytes = reinterpret_cast<std::uint8_t*>(&m.RecordBuffer);
  // No multiple of 256 lies between 3864 and 3911, so the pattern makes no presence byte 0; taon 2
  // is absent only through the explicit 0 below.
  for (std::size_t i = 0; i < sizeof m.RecordBuffer; ++i)
    bytes[i] = static_cast<std::uint8_t>(i * 7);
  bytes[3864] = 2;  // a presence byte of 2 reads as present...
  bytes[3865] = 0;
  bytes[20] = 0xD7;  // so does a PairRemoval byte that is not 1
  // The capture writes into the buffer that was loaded, so the comparison needs a copy.
  const TTaonFileRecord loaded = m.RecordBuffer;
  ApplyRecord(m);
  EXPECT_TRUE(m.DaoPresent[1]);
  EXPECT_TRUE(m.PairRemoval);
  CaptureRecord(m);
  // ...and goes back out as 2; the fill bytes keep what the load left.
  EXPECT_EQ(std::memcmp(&m.RecordBuffer, &loaded, sizeof loaded), 0);
}

// A loaded byte lasts only while it agrees with the flag: 2 with a cleared flag becomes 0, and 0
// with a set flag becomes 1.
TEST(Record, PresenceChangesAreWrittenAsZeroAndOne) {
  Model m = FreshModel();
  m.RecordBuffer.Present[0] = 2;
  m.RecordBuffer.Present[1] = 0;
  ApplyRecord(m);
  m.DaoPresent[1] = false;
  m.DaoPresent[2] = true;
  CaptureRecord(m);
  EXPECT_EQ(m.RecordBuffer.Present[0], 0);
  EXPECT_EQ(m.RecordBuffer.Present[1], 1);
}

// Taon 1 was loaded as 2, lost its presence (as by the pair rule) and was set present again.
TEST(Record, APresenceSetAfreshIsWrittenAsOne) {
  Model m = FreshModel();
  m.RecordBuffer.Present[0] = 2;
  m.RecordBuffer.Present[1] = 9;
  ApplyRecord(m);
  m.DaoPresent[1] = false;
  SetPresent(m, 1, true);
  // Taon 2 was present all along, yet setting it again still replaces its loaded 9 with 1.
  SetPresent(m, 2, true);
  CaptureRecord(m);
  EXPECT_EQ(m.RecordBuffer.Present[0], 1);
  EXPECT_EQ(m.RecordBuffer.Present[1], 1);
}

TEST(Record, ACaptureBeforeAnyLoadHasZeroSettingsAndFill) {
  Model m = FreshModel();
  CaptureRecord(m);
  EXPECT_EQ(m.RecordBuffer.PairRemoval, 0);
  EXPECT_EQ(DecodeExtended(m.RecordBuffer.PairRemovalDistance), 0.0L);
  EXPECT_EQ(m.RecordBuffer.Fill[0] | m.RecordBuffer.Fill[1] | m.RecordBuffer.Fill[2], 0);
}

}  // namespace
