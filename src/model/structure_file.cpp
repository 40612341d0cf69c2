// The structure file: the 3912 bytes of RecordBuffer, nothing before or after them.
#include "model/structure_file.h"

#include <cstring>

#include "model/file_error.h"
#include "model/file_io.h"
#include "model/record.h"

void ReadStructureFile(Model& m, const std::string& name) {
  const std::string bytes = ReadFileBytes(name, StructureFileSize);
  // Checked before the copy, which takes a fixed 3912 bytes: with 3911 it would read past the
  // text's own bytes.
  if (bytes.size() < StructureFileSize)
    throw FileError("Read beyond end of file: \"" + name + "\" has " +
                        std::to_string(bytes.size()) + " bytes, a structure needs " +
                        std::to_string(StructureFileSize),
                    false);
  std::memcpy(&m.RecordBuffer, bytes.data(), StructureFileSize);
}

Model LoadStructure(const std::string& name) {
  Model m;
  ReadStructureFile(m, name);
  // Reading fills only RecordBuffer; the model's reals and flags follow from it here.
  ApplyRecord(m);
  return m;
}

void WriteStructureFile(Model& m, const std::string& name) {
  // Must precede the write, which takes its bytes straight from RecordBuffer and would otherwise
  // save stale values.
  CaptureRecord(m);
  WriteFileAtomically(
      name, std::string_view(reinterpret_cast<const char*>(&m.RecordBuffer), StructureFileSize));
}
