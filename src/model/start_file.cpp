// The start file: the name of the last structure file, so the next start can load it again.
#include "model/start_file.h"

#include <limits>

#include "model/file_io.h"

void ReadStartFile(Model& m) {
  const std::string bytes = ReadFileBytes(m.StartFilePath, std::numeric_limits<std::size_t>::max());
  m.StartFileName = bytes.substr(0, bytes.find_first_of("\r\x1A"));
}

void WriteStartFile(Model& m) {
  WriteFileAtomically(m.StartFilePath, m.StartFileName);
}
