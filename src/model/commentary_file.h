// The commentary file beside a structure: its name and its lines of text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "model/code_page.h"

// Drops the last four characters whatever they are ("ring.gwo" -> "ring.txt", "ThetraSpiral"
// -> "ThetraSp.txt"); a name of three characters or fewer is kept whole. Then appends ".txt".
// Characters are those of UTF-8 ("данные" -> "да.txt"); a byte that starts none counts as one.
std::string CommentaryName(const std::string& name);

// A commentary as read: its lines in UTF-8 and the code page its bytes were in.
struct Commentary {
  std::vector<std::string> lines;
  std::string encoding;
  bool operator==(const Commentary&) const = default;
};

// The file's text split into lines: CR LF, a lone CR and a lone LF each end a line, and the text
// after the last break is the last line, so "a\r\n" is {"a", ""} and an empty file has no lines.
// Bytes that are well-formed UTF-8 are read as UTF-8; any others in `singleByteCodePage` when
// it maps each of their bytes, else in Latin-1, which maps every byte. Either way saving the
// lines in the returned encoding gives back the same bytes (line breaks as CR LF).
// Nothing when the file cannot be opened; other failures throw FileError, among them a file of
// more than MostCommentaryBytes, which the memo could not take in without freezing the window.
inline constexpr std::size_t MostCommentaryBytes = 16 << 20;
std::optional<Commentary> LoadCommentary(
    const std::string& name, const std::string& singleByteCodePage = LocaleSingleByteCodePage());

// The lines joined with CR LF, nothing after the last one, in `encoding` (Utf8 or a code page
// that LoadCommentary returned); replaces the file or leaves it alone. A character that the code
// page has no byte for is refused with a FileError that names it, before the file is touched.
void SaveCommentary(const std::string& name, const std::vector<std::string>& lines,
                    const std::string& encoding);
