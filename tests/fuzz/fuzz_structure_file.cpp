// Arbitrary bytes as a structure file: read, apply and list it. A short file is the one
// error; a failed read leaves the record buffer alone; every cell has a text.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "fuzz_file.h"
#include "model/file_error.h"
#include "model/listing.h"
#include "model/record.h"
#include "model/structure_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = FuzzFilePath("structure.gwo");
  if (!WriteFuzzFile(path, data, size)) return 0;
  Model m;
  std::memset(&m.RecordBuffer, 0xA5, sizeof m.RecordBuffer);
  const TTaonFileRecord before = m.RecordBuffer;
  try {
    ReadStructureFile(m, path);
  } catch (const FileError&) {
    FUZZ_CHECK(size < StructureFileSize);
    FUZZ_CHECK(std::memcmp(&m.RecordBuffer, &before, sizeof before) == 0);
    return 0;
  }
  FUZZ_CHECK(size >= StructureFileSize);
  FUZZ_CHECK(std::memcmp(&m.RecordBuffer, data, StructureFileSize) == 0);
  ApplyRecord(m);
  ListingGrid grid;
  for (bool velocities : {false, true}) {
    FillListing(m, velocities, grid);
    for (int col = 0; col < ListingColumns; ++col)
      for (int row = 0; row < ListingRows; ++row) {
        const std::string text = ListingText(grid, col, row, ',');
        FUZZ_CHECK(text.size() <= 24);
      }
  }
  CaptureRecord(m);
  FUZZ_CHECK(std::memcmp(&m.RecordBuffer, data, StructureFileSize) == 0);
  return 0;
}
