// Arbitrary bytes as a structure file: read, apply and list it. A short file is the one
// error; a failed read leaves the record buffer alone; every cell has a text.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "model/file_error.h"
#include "model/listing.h"
#include "model/record.h"
#include "model/structure_file.h"

namespace {

const std::string& InputPath() {
  static const std::string path = "/tmp/orvendel-fuzz-" + std::to_string(getpid()) + ".gwo";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (std::FILE* f = std::fopen(InputPath().c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    return 0;
  }
  Model m;
  std::memset(&m.RecordBuffer, 0xA5, sizeof m.RecordBuffer);
  const TTaonFileRecord before = m.RecordBuffer;
  try {
    ReadStructureFile(m, InputPath());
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
