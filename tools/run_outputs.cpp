// The files one run writes, each its own: no two of them one file, and none but --out the
// structure file it runs, however they are spelled.
#include "run_outputs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <variant>

namespace {

using FileKey = std::variant<std::pair<dev_t, ino_t>, std::string>;

std::optional<FileKey> KeyOf(const struct stat& st) {
  if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return std::nullopt;
  return std::pair(st.st_dev, st.st_ino);
}

std::optional<FileKey> KeyOf(const RunOutput& o) {
  struct stat st;
  if (o.standardOutput) return ::fstat(STDOUT_FILENO, &st) == 0 ? KeyOf(st) : std::nullopt;
  if (::stat(o.name.c_str(), &st) == 0) return KeyOf(st);
  // An empty name is no file at all; the check before the run refuses it.
  if (o.name.empty()) return std::nullopt;
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(o.name, error);
  if (error) return std::nullopt;
  return path.lexically_normal().string();
}

std::string Said(const RunOutput& o) {
  return o.standardOutput ? o.option : o.option + " '" + o.name + "'";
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
  return "";
}
