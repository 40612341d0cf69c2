// Copies between the model and its structure record.
#include "model/record.h"

#include "model/extended.h"

namespace {

// A flag byte read as, say, 2 goes back out as 2 while the flag keeps its truth.
void CaptureFlag(bool flag, std::uint8_t& byte) {
  if (flag != (byte != 0)) byte = flag ? 1 : 0;
}

void CaptureColumn(const Reals& from, ExtendedColumn& to, int count) {
  for (int i = 1; i <= count; ++i) EncodeExtended(from[i], to[i - 1]);
}

void ApplyColumn(const ExtendedColumn& from, Reals& to, int count) {
  for (int i = 1; i <= count; ++i) to[i] = DecodeExtended(from[i - 1]);
}

}  // namespace

void CaptureRecord(Model& m) {
  TTaonFileRecord& r = m.RecordBuffer;
  EncodeExtended(m.PairRemovalDistance, r.PairRemovalDistance);
  EncodeExtended(m.Dt, r.Dt);
  CaptureFlag(m.PairRemoval, r.PairRemoval);
  const int n = m.TaonCount;
  for (int i = 1; i <= n; ++i) CaptureFlag(m.DaoPresent[i], r.Present[i - 1]);
  CaptureColumn(m.DaoA, r.A, n);
  CaptureColumn(m.DaoB, r.B, n);
  CaptureColumn(m.DaoX, r.X, n);
  CaptureColumn(m.DaoY, r.Y, n);
  CaptureColumn(m.DaoZ, r.Z, n);
  CaptureColumn(m.DaoV, r.V, n);
  CaptureColumn(m.DaoU, r.U, n);
  CaptureColumn(m.DaoW, r.W, n);
}

void ApplyRecord(Model& m) {
  const TTaonFileRecord& r = m.RecordBuffer;
  m.PairRemovalDistance = DecodeExtended(r.PairRemovalDistance);
  m.PairRemoval = r.PairRemoval != 0;
  m.Dt = DecodeExtended(r.Dt);
  const int n = m.TaonCount;
  for (int i = 1; i <= n; ++i) m.DaoPresent[i] = r.Present[i - 1] != 0;
  ApplyColumn(r.A, m.DaoA, n);
  ApplyColumn(r.B, m.DaoB, n);
  ApplyColumn(r.X, m.DaoX, n);
  ApplyColumn(r.Y, m.DaoY, n);
  ApplyColumn(r.Z, m.DaoZ, n);
  ApplyColumn(r.V, m.DaoV, n);
  ApplyColumn(r.U, m.DaoU, n);
  ApplyColumn(r.W, m.DaoW, n);
  for (int i = 1; i <= n; ++i) CopyTaonToWorkingAndShown(m, i);
}

void CopyTaonToWorkingAndShown(Model& m, int i) {
  m.ViewX[i] = m.NewX[i] = m.DaoX[i];
  m.ViewY[i] = m.NewY[i] = m.DaoY[i];
  m.ViewZ[i] = m.NewZ[i] = m.DaoZ[i];
  m.NewV[i] = m.DaoV[i];
  m.NewU[i] = m.DaoU[i];
  m.NewW[i] = m.DaoW[i];
}

void SetPresent(Model& m, int i, bool present) {
  m.DaoPresent[i] = present;
  m.RecordBuffer.Present[i - 1] = present ? 1 : 0;
}
