// The start file: the name of the last structure file, so the next start can load it again.
#include "model/start_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "model/file_error.h"
#include "model/file_io.h"
#include "model/file_names.h"

namespace {

namespace fs = std::filesystem;

// The nearest of the folder and the folders above it that is a link to nothing (dotfiles linked
// before their checkout is made); empty where the first of them that exists is no such link.
fs::path DanglingLinkAbove(fs::path folder) {
  for (; !folder.empty(); folder = folder.parent_path()) {
    std::error_code error;
    const fs::file_status own = fs::symlink_status(folder, error);
    if (own.type() == fs::file_type::not_found) {
      if (folder == folder.parent_path()) break;
      continue;
    }
    if (own.type() == fs::file_type::symlink &&
        fs::status(folder, error).type() == fs::file_type::not_found)
      return folder;
    break;
  }
  return {};
}

// The start file lives in a folder of its own, which a first start or a user tidying up may have
// left missing. Made here, a folder that cannot be made is named with its own cause: the write
// into it said only "No such file or directory" where the folder's parent refused it. A link to
// a missing folder is followed as a write follows one to a missing file, and the folder it names
// made where the folder that holds it exists; create_directories said "File exists" of the link.
void MakeStartFileFolder(const Model& m) {
  const std::string folder = FolderOf(m.StartFilePath);
  std::error_code error;
  fs::create_directories(folder, error);
  if (!error) return;
  const fs::path link = DanglingLinkAbove(folder);
  if (link.empty()) ThrowFileError("Cannot create folder", folder, error.value(), false);
  std::optional<struct stat> none;
  const std::string target = ResolveTarget(link, none);
  if (::mkdir(target.c_str(), 0777) != 0 && errno != EEXIST)
    throw FileError("Cannot create folder \"" + target + "\", which \"" + link.string() +
                        "\" links to: " + std::strerror(errno),
                    false);
  fs::create_directories(folder, error);
  if (error) ThrowFileError("Cannot create folder", folder, error.value(), false);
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
