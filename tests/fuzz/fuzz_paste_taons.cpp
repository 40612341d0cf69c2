// Arbitrary text pasted into the editor's table of an arbitrary structure: the paste is
// refused with a conversion error and changes nothing, or it sets at most every taon; the
// table copied afterwards and pasted back changes nothing, bit for bit.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "model/listing.h"
#include "model/real_text.h"
#include "model/record.h"
#include "session/editor_commands.h"

namespace {

// Everything a paste may change: the values in both modes and the presence, with its byte.
bool SameTaons(const Model& a, const Model& b) {
  for (const bool velocities : {false, true}) {
    const auto x = ListedValues(a, velocities);
    const auto y = ListedValues(b, velocities);
    for (int v = 0; v < ListedValueCount; ++v)
      if (std::memcmp(x[v]->data(), y[v]->data(), sizeof(Reals)) != 0) return false;
  }
  return a.DaoPresent == b.DaoPresent && std::memcmp(a.RecordBuffer.Present, b.RecordBuffer.Present,
                                                     sizeof a.RecordBuffer.Present) == 0;
}

std::string TableText(const Model& m, bool velocities, char separator) {
  std::string text;
  for (const EditorTableRow& row : EditorTable(m, velocities, separator)) {
    for (int c = 0; c < EditorTableColumns; ++c) {
      if (c > 0) text += '\t';
      text += row[c];
    }
    text += '\n';
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2 + StructureFileSize) return 0;
  const int first = data[0] % 52 - 1;  // 0 and 49, 50 as well: past the table's ends
  const bool velocities = data[1] & 1;
  const char separator = (data[1] & 2) ? ',' : '.';
  Model m;
  std::memcpy(&m.RecordBuffer, data + 2, StructureFileSize);
  ApplyRecord(m);
  const std::string text(reinterpret_cast<const char*>(data + 2 + StructureFileSize),
                         size - 2 - StructureFileSize);
  const Model before = m;
  try {
    const int set = PasteTaons(m, text, first, velocities, separator);
    FUZZ_CHECK(set >= 0 && set <= Model::TaonCount);
  } catch (const ConversionError&) {
    FUZZ_CHECK(SameTaons(m, before));
    return 0;
  }
  for (const bool shown : {false, true}) {
    const Model pasted = m;
    FUZZ_CHECK(PasteTaons(m, TableText(m, shown, separator), 1, !shown, separator) ==
               Model::TaonCount);
    FUZZ_CHECK(SameTaons(m, pasted));
  }
  return 0;
}
