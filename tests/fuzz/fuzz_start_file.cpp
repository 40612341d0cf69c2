// Arbitrary bytes as the start file: the name read is the bytes before the first CR or
// Ctrl-Z, and written and read again it is the same name.
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "fuzz_file.h"
#include "model/file_error.h"
#include "model/start_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Model m;
  m.StartFilePath = FuzzFilePath("start");
  if (!WriteFuzzFile(m.StartFilePath, data, size)) return 0;
  ReadStartFile(m);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  FUZZ_CHECK(m.StartFileName == bytes.substr(0, bytes.find_first_of("\r\x1A")));
  const std::string name = m.StartFileName;
  WriteStartFile(m);
  FUZZ_CHECK(ReadFuzzFile(m.StartFilePath) == name);
  m.StartFileName = "other";
  ReadStartFile(m);
  FUZZ_CHECK(m.StartFileName == name);
  return 0;
}
