// The commentary file beside a structure: its name and its lines of text.
#include "model/commentary_file.h"

#include <algorithm>
#include <limits>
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

std::optional<std::vector<std::string>> LoadCommentary(const std::string& name) {
  std::string text;
  try {
    text = ReadFileBytes(name, std::numeric_limits<std::size_t>::max());
  } catch (const FileError& e) {
    if (e.CannotOpen()) return std::nullopt;
    throw;
  }
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t brk = text.find_first_of("\r\n", start);
    lines.push_back(text.substr(start, brk - start));
    if (brk == std::string::npos) break;
    start = brk + 1;
    if (text[brk] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

void SaveCommentary(const std::string& name, const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  WriteFileAtomically(name, text);
}
