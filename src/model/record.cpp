// Copies between the model and its structure record.
#include "model/record.h"

#include "model/extended.h"

namespace {

// A flag byte read as, say, 2 goes back out as 2 while the flag keeps its truth.
void CaptureFlag(bool flag, std::uint8_t& byte) {
  // The byte changes only where its truth disagrees: false over 2 writes 0, true over 0 writes 1.
  if (flag != (byte != 0)) byte = flag ? 1 : 0;
}

}  // namespace

void CaptureRecord(Model& m) {
  TTaonFileRecord& r = m.RecordBuffer;
  EncodeExtended(m.PairRemovalDistance, r.PairRemovalDistance);
  EncodeExtended(m.Dt, r.Dt);
  CaptureFlag(m.PairRemoval, r.PairRemoval);
  // Model arrays count taons from 1 and record rows from 0, so taon 48 goes to row 47.
  for (int i = 1; i <= Model::TaonCount; ++i) CaptureFlag(m.DaoPresent[i], r.Present[i - 1]);
  for (const RecordColumn& column : RecordColumns)
    for (int i = 1; i <= Model::TaonCount; ++i)
      EncodeExtended((m.*column.values)[i], (r.*column.bytes)[i - 1]);
}

void ApplyRecord(Model& m) {
  const TTaonFileRecord& r = m.RecordBuffer;
  m.PairRemovalDistance = DecodeExtended(r.PairRemovalDistance);
  m.PairRemoval = r.PairRemoval != 0;
  m.Dt = DecodeExtended(r.Dt);
  for (int i = 1; i <= Model::TaonCount; ++i) m.DaoPresent[i] = r.Present[i - 1] != 0;
  for (const RecordColumn& column : RecordColumns)
    for (int i = 1; i <= Model::TaonCount; ++i)
      (m.*column.values)[i] = DecodeExtended((r.*column.bytes)[i - 1]);
  // Comes last because it copies from the Dao arrays filled above; run earlier, it would spread
  // the values from before the load.
  for (int i = 1; i <= Model::TaonCount; ++i) CopyTaonToWorkingAndShown(m, i);
}

void CopyTaonToWorkingAndShown(Model& m, int i) {
  m.ViewX[i] = m.NewX[i] = m.DaoX[i];
  m.ViewY[i] = m.NewY[i] = m.DaoY[i];
  m.ViewZ[i] = m.NewZ[i] = m.DaoZ[i];
  m.NewV[i] = m.DaoV[i];
  m.NewU[i] = m.DaoU[i];
  m.NewW[i] = m.DaoW[i];
}

// Setting flag and byte together means a later CaptureRecord finds them in agreement and leaves
// the byte alone.
void SetPresent(Model& m, int i, bool present) {
  m.DaoPresent[i] = present;
  m.RecordBuffer.Present[i - 1] = present ? 1 : 0;
}
