// The one error type of every file operation: a message that names the file and the cause.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

class FileError : public std::runtime_error {
 public:
  FileError(std::string message, bool cannotOpen)
      : std::runtime_error(std::move(message)), cannotOpen_(cannotOpen) {}

  // The file could not be opened at all (missing, a folder, a link loop...): the few callers
  // that take another path when an open fails ask this.
  bool CannotOpen() const { return cannotOpen_; }

 private:
  bool cannotOpen_;
};

// Throws the FileError "WHAT "NAME": the system's reason for `error`", the name as written, a NUL
// in it as \0 (the message would end there where it is shown).
[[noreturn]] void ThrowFileError(const char* what, const std::string& name, int error,
                                 bool cannotOpen);
