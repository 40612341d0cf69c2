// A file that grows by whole pieces: a trajectory's frames, a report's rows, each there entirely
// or not at all.
#pragma once

#include <string>
#include <string_view>

class GrowingFile {
 public:
  // Creates the file, or empties an existing one. Throws FileError.
  explicit GrowingFile(const std::string& name);
  GrowingFile(const GrowingFile&) = delete;
  GrowingFile& operator=(const GrowingFile&) = delete;
  ~GrowingFile();

  // Adds the bytes at the end in one write. A write that fails part-way is cut off again, and
  // the signals that end a program (interrupt, terminate, hang-up, quit) wait until the write is
  // done, so a run stopped by one leaves only whole pieces; only SIGKILL can cut a piece.
  // Throws FileError.
  void Append(std::string_view bytes);

  const std::string& Name() const { return name_; }
  long long Size() const { return size_; }

 private:
  std::string name_;
  int fd_ = -1;
  long long size_ = 0;
};
