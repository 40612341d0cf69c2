// The commentary file beside a structure: its name and its lines of text.
#include "model/commentary_file.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "model/code_page.h"
#include "model/file_error.h"
#include "model/file_io.h"

std::string CommentaryName(const std::string& name) {
  // Where each character starts; a byte that starts no UTF-8 character is one by itself.
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < name.size();
       i += std::max<std::size_t>(1, Utf8CharLength(std::string_view(name).substr(i))))
    starts.push_back(i);
  const std::size_t keep = starts.size() >= 4 ? starts[starts.size() - 4] : name.size();
  return name.substr(0, keep) + ".txt";
}

namespace {

// The code point of the well-formed UTF-8 character at the start of `text`, as U+XXXX.
std::string CodePointName(std::string_view text) {
  const std::size_t n = Utf8CharLength(text);
  char32_t c = static_cast<unsigned char>(text[0]);
  if (n > 1) {
    c &= 0x7F >> n;
    for (std::size_t i = 1; i < n; ++i) c = (c << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
  }
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
  return name;
}

}  // namespace

std::optional<Commentary> LoadCommentary(const std::string& name,
                                         const std::string& singleByteCodePage) {
  std::string bytes;
  try {
    bytes = ReadFileBytes(name, MostCommentaryBytes + 1);
  } catch (const FileError& e) {
    if (e.CannotOpen()) return std::nullopt;
    throw;
  }
  if (bytes.size() > MostCommentaryBytes)
    throw FileError("Cannot read file \"" + name + "\": it holds more than " +
                        std::to_string(MostCommentaryBytes >> 20) +
                        " MiB, too much for a commentary",
                    false);
  Commentary c{{}, Utf8};
  std::string text;
  if (IsUtf8(bytes)) {
    text = std::move(bytes);
  } else if (auto decoded = DecodeCodePage(bytes, singleByteCodePage)) {
    text = std::move(*decoded);
    c.encoding = singleByteCodePage;
  } else {
    text = *DecodeCodePage(bytes, Latin1);
    c.encoding = Latin1;
  }
  if (text.empty()) return c;
  std::size_t start = 0;
  for (;;) {
    const std::size_t brk = text.find_first_of("\r\n", start);
    c.lines.push_back(text.substr(start, brk - start));
    if (brk == std::string::npos) break;
    start = brk + 1;
    if (text[brk] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return c;
}

void SaveCommentary(const std::string& name, const std::vector<std::string>& lines,
                    const std::string& encoding) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  if (encoding == Utf8) return WriteFileAtomically(name, text);
  // A character dropped or turned into '?' would be lost without a word; the user can take it
  // out or write it another way.
  const Encoded encoded = EncodeCodePage(text, encoding);
  if (encoded.unmapped) {
    const std::string_view bad = std::string_view(text).substr(*encoded.unmapped);
    throw FileError("Cannot write file \"" + name + "\": the character \"" +
                        std::string(bad.substr(0, Utf8CharLength(bad))) + "\" (" +
                        CodePointName(bad) + ") has no byte in " + encoding +
                        ", the code page the commentary was read in",
                    false);
  }
  WriteFileAtomically(name, encoded.bytes);
}
