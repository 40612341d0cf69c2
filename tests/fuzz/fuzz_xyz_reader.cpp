// Arbitrary bytes as a trajectory, as `orvendel-sim frame` reads one: every frame is read or
// the file is refused with a format or file error; a frame read holds at most 48 taons in
// increasing number, and written again it reads back the same, bit for bit.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_file.h"
#include "model/file_error.h"
#include "model/xyz_file.h"

namespace {

bool SameBits(long double a, long double b) {
  return std::memcmp(&a, &b, 10) == 0;
}

// NaNs of any payload and sign as one: a text names only "nan" or "-nan".
bool SameValue(long double a, long double b) {
  return std::isnan(a) ? std::isnan(b) && std::signbit(a) == std::signbit(b) : SameBits(a, b);
}

std::vector<XyzFrameRead> ReadAll(const std::string& path, bool& refused) {
  std::vector<XyzFrameRead> frames;
  refused = false;
  try {
    XyzReader reader(path);
    while (std::optional<XyzFrameRead> frame = reader.Next()) frames.push_back(std::move(*frame));
  } catch (const XyzFormatError&) {
    refused = true;
  } catch (const FileError&) {
    refused = true;
  }
  return frames;
}

void CheckWrittenAgain(const XyzFrameRead& frame) {
  Model m;
  Reals* const columns[] = {&m.DaoX, &m.DaoY, &m.DaoZ, &m.DaoV, &m.DaoU, &m.DaoW, &m.DaoA, &m.DaoB};
  for (const XyzTaon& t : frame.taons) {
    m.DaoPresent[t.id] = true;
    for (int v = 0; v < 8; ++v) (*columns[v])[t.id] = t.values[v];
  }
  const std::string text = XyzFrame(m, frame.info);
  const std::string path = FuzzFilePath("again.xyz");
  FUZZ_CHECK(WriteFuzzFile(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  bool refused = false;
  const std::vector<XyzFrameRead> back = ReadAll(path, refused);
  FUZZ_CHECK(!refused && back.size() == 1);
  const XyzFrameRead& b = back[0];
  FUZZ_CHECK(b.exact && b.line == 1);
  FUZZ_CHECK(b.info.step == frame.info.step && b.info.formula == frame.info.formula);
  FUZZ_CHECK(b.info.cool == frame.info.cool && b.info.blockade == frame.info.blockade);
  FUZZ_CHECK(SameValue(b.info.time, frame.info.time) && SameValue(b.info.dt, frame.info.dt));
  FUZZ_CHECK(b.taons.size() == frame.taons.size());
  for (std::size_t k = 0; k < b.taons.size(); ++k) {
    FUZZ_CHECK(b.taons[k].id == frame.taons[k].id);
    for (int v = 0; v < 8; ++v)
      FUZZ_CHECK(SameValue(b.taons[k].values[v], frame.taons[k].values[v]));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = FuzzFilePath("input.xyz");
  if (!WriteFuzzFile(path, data, size)) return 0;
  bool refused = false;
  const std::vector<XyzFrameRead> frames = ReadAll(path, refused);
  long long line = 0;
  for (const XyzFrameRead& frame : frames) {
    FUZZ_CHECK(frame.line > line);
    line = frame.line + 1 + static_cast<long long>(frame.taons.size());
    FUZZ_CHECK(frame.info.step >= 0 && !frame.info.formula.empty());
    FUZZ_CHECK(frame.taons.size() <= static_cast<std::size_t>(Model::TaonCount));
    int last = 0;
    for (const XyzTaon& t : frame.taons) {
      FUZZ_CHECK(t.id > last && t.id <= Model::TaonCount);
      last = t.id;
    }
    CheckWrittenAgain(frame);
  }
  return 0;
}
