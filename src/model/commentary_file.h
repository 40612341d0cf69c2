// The commentary file beside a structure: its name and its lines of text.
#pragma once

#include <optional>
#include <string>
#include <vector>

// Drops the last four characters whatever they are ("ring.gwo" -> "ring.txt", "ThetraSpiral"
// -> "ThetraSp.txt"); a name of three characters or fewer is kept whole. Then appends ".txt".
// Characters are those of UTF-8 ("данные" -> "да.txt"); a byte that starts none counts as one.
std::string CommentaryName(const std::string& name);

// The file's text split into lines: CR LF, a lone CR and a lone LF each end a line, and the text
// after the last break is the last line, so "a\r\n" is {"a", ""} and an empty file has no lines.
// Nothing when the file cannot be opened; other failures throw FileError.
std::optional<std::vector<std::string>> LoadCommentary(const std::string& name);

// The lines joined with CR LF, nothing after the last one; replaces the file or leaves it alone.
void SaveCommentary(const std::string& name, const std::vector<std::string>& lines);
