// Arbitrary bytes as a commentary file, read in a code page that the first byte chooses: the
// lines saved again in the encoding read give back the same bytes, every line break as CR LF.
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz_check.h"
#include "fuzz_file.h"
#include "model/code_page.h"
#include "model/commentary_file.h"
#include "model/file_error.h"

namespace {

// The bytes with every CR LF, lone CR and lone LF as CR LF.
std::string WithCrLf(const std::string& bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' || bytes[i] == '\n') {
      out += "\r\n";
      if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      out += bytes[i];
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const char* const codePages[] = {Latin1, "CP1251", "KOI8-R", "CP1252", "CP437", "CP866"};
  const char* const codePage = codePages[data[0] % 6];
  ++data;
  --size;
  const std::string path = FuzzFilePath("commentary.txt");
  if (!WriteFuzzFile(path, data, size)) return 0;
  const std::optional<Commentary> c = LoadCommentary(path, codePage);
  FUZZ_CHECK(c.has_value());
  FUZZ_CHECK(c->encoding == Utf8 || c->encoding == codePage || c->encoding == Latin1);
  for (const std::string& line : c->lines) {
    FUZZ_CHECK(IsUtf8(line));
    FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
  }
  const std::string saved = FuzzFilePath("saved.txt");
  SaveCommentary(saved, c->lines, c->encoding);
  const std::string input(reinterpret_cast<const char*>(data), size);
  FUZZ_CHECK(ReadFuzzFile(saved) == WithCrLf(input));
  const std::optional<Commentary> again = LoadCommentary(saved, codePage);
  FUZZ_CHECK(again.has_value() && *again == *c);
  return 0;
}
