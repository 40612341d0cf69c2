// The one error type of every file operation: a message that names the file and the cause.
#include "model/file_error.h"

#include <cstring>

void ThrowFileError(const char* what, const std::string& name, int error, bool cannotOpen) {
  std::string quoted = "\"";
  for (char c : name) quoted += c == '\0' ? std::string("\\0") : std::string(1, c);
  throw FileError(std::string(what) + " " + quoted + "\": " + std::strerror(error), cannotOpen);
}
