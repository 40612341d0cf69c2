// The taons and spiral views of an arbitrary structure at an arbitrary scale, shift and
// orientation: every pixel lands inside the image (the sanitizers watch the buffer), and
// no screen point is left undefined.
#include <cstdint>
#include <cstring>

#include "fuzz_check.h"
#include "memory_canvas.h"
#include "model/extended.h"
#include "model/record.h"
#include "view/spiral_view.h"
#include "view/taons_view.h"
#include "view/view_matrix.h"

namespace {

constexpr std::size_t ViewBytes = 7 * ExtendedBytes + 3;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < ViewBytes) return 0;
  Model m;
  long double* const targets[] = {&m.Scale,   &m.ShiftX,  &m.ShiftY, &m.ViewTeta,
                                  &m.ViewPsi, &m.ViewPhi, &m.Teta};
  for (std::size_t k = 0; k < 7; ++k) *targets[k] = DecodeExtended(data + k * ExtendedBytes);
  const std::uint8_t flags = data[7 * ExtendedBytes];
  m.CenterX = static_cast<std::int8_t>(data[7 * ExtendedBytes + 1]) * 4;
  m.CenterY = static_cast<std::int8_t>(data[7 * ExtendedBytes + 2]) * 4;
  data += ViewBytes;
  size -= ViewBytes;
  std::memcpy(&m.RecordBuffer, data, size < StructureFileSize ? size : StructureFileSize);
  ApplyRecord(m);
  m.FigureKind = 1;

  ViewState v;
  v.Contour = flags & 1;
  v.ShowNumbersFlag = flags & 2;
  v.AreaRight = 596;
  v.AreaBottom = 196;
  MemoryCanvas canvas(120, 80, Colors::White);
  if (flags & 4) {
    m.SpiralMode = true;
    DrawSpiral(m, canvas, v);
  } else {
    DrawTaons(m, canvas, v);
    for (int i = 1; i <= MaxTaons; ++i) {
      FUZZ_CHECK(m.ScreenX[i] >= -ScreenLimit && m.ScreenX[i] <= ScreenLimit);
      FUZZ_CHECK(m.ScreenY[i] >= -ScreenLimit && m.ScreenY[i] <= ScreenLimit);
    }
  }
  return 0;
}
