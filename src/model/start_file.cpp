// The start file: the name of the last structure file, so the next start can load it again.
#include "model/start_file.h"

#include "model/file_error.h"
#include "model/file_io.h"
#include "model/file_names.h"

namespace {

// The start file lives in a folder of its own, which a first start or a user tidying up may have
// left missing. Made here, a folder that cannot be made is named with its own cause: the write
// into it said only "No such file or directory" where the folder's parent refused it.
void MakeStartFileFolder(const Model& m) {
  MakeFolders(FolderOf(m.StartFilePath));
}

}  // namespace

void ReadStartFile(Model& m) {
  // Far beyond the longest name a file can be opened by, so the name read is the same as far as
  // any file is concerned; a start file linked to /dev/zero would otherwise be read for ever.
  constexpr std::size_t MostRead = 1 << 20;
  const std::string bytes = ReadFileBytes(m.StartFilePath, MostRead);
  m.StartFileName = bytes.substr(0, bytes.find_first_of("\r\x1A"));
}

void WriteStartFile(Model& m) {
  MakeStartFileFolder(m);
  WriteFileAtomically(m.StartFilePath, m.StartFileName);
}

void CreateEmptyStartFile(const Model& m) {
  MakeStartFileFolder(m);
  WriteFileAtomically(m.StartFilePath, "");
}
