// Whether the files one run writes are each its own: no two of them one file, and none but --out
// the structure file it runs, however they are spelled.
#include "output_clash.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <optional>
#include <regex>
#include <system_error>
#include <tuple>
#include <utility>
#include <variant>

#include "model/file_error.h"
#include "model/file_names.h"

namespace {

using Inode = std::pair<dev_t, ino_t>;
// A file that is there; a missing one in a folder that is; a missing one in a missing folder.
using FileKey = std::variant<Inode, std::pair<Inode, std::string>, std::string>;

std::string Lexical(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}

// Where a write to `name` lands when nothing is there: past every dangling link, as a save
// resolves it; the name itself where that ends at a folder or fails.
std::string MissingTarget(const std::string& name) {
  try {
    std::optional<struct stat> existing;
    return ResolveTarget(name, existing);
  } catch (const FileError&) {
    return name;
  }
}

// A folder by its inode when it is there, so that "s/../x" is where the system takes it.
std::variant<Inode, std::string> FolderKey(const std::filesystem::path& folder) {
  struct stat st;
  const std::string name = folder.empty() ? "." : folder.string();
  if (::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return Inode(st.st_dev, st.st_ino);
  return Lexical(name);
}

// The folder a name's file is (or would be) in, and its leaf there.
std::pair<std::variant<Inode, std::string>, std::string> PlaceOf(const std::string& name) {
  char resolved[PATH_MAX];
  const std::filesystem::path path =
      ::realpath(name.c_str(), resolved) ? std::string(resolved) : MissingTarget(name);
  return {FolderKey(path.parent_path()), path.filename().string()};
}

std::optional<FileKey> KeyOf(const RunOutput& o) {
  struct stat st;
  if (o.standardOutput || ::stat(o.name.c_str(), &st) == 0) {
    if (o.standardOutput && ::fstat(STDOUT_FILENO, &st) != 0) return std::nullopt;
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return std::nullopt;
    return Inode(st.st_dev, st.st_ino);
  }
  // An empty name is no file at all; the check before the run refuses it.
  if (o.name.empty()) return std::nullopt;
  auto [folder, leaf] = PlaceOf(o.name);
  if (leaf.empty() || leaf == "." || leaf == "..") return Lexical(o.name);
  if (const Inode* inode = std::get_if<Inode>(&folder)) return std::pair(*inode, leaf);
  return (std::filesystem::path(std::get<std::string>(folder)) / leaf).string();
}

std::string Said(const RunOutput& o) {
  return o.standardOutput ? o.option : o.option + " '" + o.name + "'";
}

// Whether the output is one of the pictures the film writes into its folder.
bool AmongTheFilm(const RunOutput& o, const RunOutput& film) {
  if (o.standardOutput || o.name.empty()) return false;
  static const std::regex frame("frame-[0-9]{6,}\\.png");
  const auto [folder, leaf] = PlaceOf(o.name);
  return std::regex_match(leaf, frame) && folder == FolderKey(MissingTarget(film.name));
}

}  // namespace

std::string OutputClash(const std::string& input, const std::vector<RunOutput>& outputs) {
  const std::optional<FileKey> in = KeyOf(RunOutput{"", input});
  std::vector<std::optional<FileKey>> keys;
  for (const RunOutput& o : outputs) {
    const std::optional<FileKey> key = KeyOf(o);
    if (key) {
      if (key == in && !o.mayBeTheInput)
        return Said(o) + " is the structure file it runs; only --out may write over that";
      for (std::size_t k = 0; k < keys.size(); ++k)
        if (keys[k] == key) return Said(outputs[k]) + " and " + Said(o) + " are one file";
    }
    keys.push_back(key);
  }
  for (const RunOutput& film : outputs)
    if (film.film)
      for (const RunOutput& o : outputs)
        if (!o.film && AmongTheFilm(o, film))
          return Said(o) + " is one of " + Said(film) + "'s pictures";
  return "";
}
