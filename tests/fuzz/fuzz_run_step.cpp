// One run step of an arbitrary structure under each law: it completes or raises the fault
// exception, and a completed step never leaves a value it wrote non-finite.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "fuzz_check.h"
#include "model/record.h"
#include "simulation/fault.h"
#include "simulation/run_step.h"

namespace {

bool SameBits(long double a, long double b) {
  return std::memcmp(&a, &b, 10) == 0;
}

// A value the step changed and left non-finite.
bool NewlyNonFinite(const Reals& before, const Reals& after, int i) {
  return !std::isfinite(after[i]) && !SameBits(before[i], after[i]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t flags = data[0];
  Model m;
  std::memcpy(&m.RecordBuffer, data + 1, std::min(size - 1, StructureFileSize));
  ApplyRecord(m);

  static constexpr Formula formulas[] = {Formula::PE, Formula::E, Formula::PES};
  const RunControls controls{formulas[(flags & 3) % 3], (flags & 4) != 0, (flags & 8) != 0};
  const Model before = m;
  int count = 7;
  try {
    RunStep(m, count, controls);
  } catch (const FloatingPointFault&) {
    FUZZ_CHECK(m.Time == before.Time);
    return 0;
  }
  FUZZ_CHECK(m.Time == 8);
  const Reals Model::*written[] = {&Model::DaoX,  &Model::DaoY,  &Model::DaoZ, &Model::DaoV,
                                   &Model::DaoU,  &Model::DaoW,  &Model::NewX, &Model::NewY,
                                   &Model::NewZ,  &Model::NewV,  &Model::NewU, &Model::NewW,
                                   &Model::ViewX, &Model::ViewY, &Model::ViewZ};
  for (const auto family : written)
    for (int i = 1; i <= MaxTaons; ++i) FUZZ_CHECK(!NewlyNonFinite(before.*family, m.*family, i));
  return 0;
}
