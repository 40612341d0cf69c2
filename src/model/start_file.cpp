// The start file: the name of the last structure file, so the next start can load it again.
#include "model/start_file.h"

#include "model/file_io.h"

void ReadStartFile(Model& m) {
  // Far beyond the longest name a file can be opened by, so the name read is the same as far as
  // any file is concerned; a start file linked to /dev/zero would otherwise be read for ever.
  constexpr std::size_t MostRead = 1 << 20;
  const std::string bytes = ReadFileBytes(m.StartFilePath, MostRead);
  m.StartFileName = bytes.substr(0, bytes.find_first_of("\r\x1A"));
}

void WriteStartFile(Model& m) {
  WriteFileAtomically(m.StartFilePath, m.StartFileName);
}
