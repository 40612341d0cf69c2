// A structure file's bytes as its record and back, for the tests that compare them.
#pragma once

#include <cstring>
#include <string>

#include "model/taon_record.h"

inline TTaonFileRecord RecordOf(const std::string& bytes) {
  TTaonFileRecord r;
  std::memcpy(&r, bytes.data(), sizeof r);
  return r;
}

inline std::string BytesOf(const TTaonFileRecord& r) {
  return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}
