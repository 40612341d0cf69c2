// A file of the fuzzer's own for a target whose input is read from a file: one per process,
// so that workers side by side do not write over each other's input.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

// Removed when the process ends: every replay of the suite left its files in /tmp.
inline std::string FuzzFilePath(const char* what) {
  struct Files {
    std::set<std::string> paths;
    ~Files() {
      for (const std::string& path : paths) std::remove(path.c_str());
    }
  };
  static Files files;
  const std::string path = "/tmp/orvendel-fuzz-" + std::to_string(getpid()) + "-" + what;
  files.paths.insert(path);
  return path;
}

// False when the file cannot be written, for the target to skip the input.
inline bool WriteFuzzFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool whole = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && whole;
}

inline std::string ReadFuzzFile(const std::string& path) {
  std::string bytes;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, n);
    std::fclose(f);
  }
  return bytes;
}
