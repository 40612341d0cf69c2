// Why orvendel-sim refuses a command line: one line that names the word at fault, before the
// usage.
#pragma once

#include <iosfwd>
#include <string>

std::string NeedsValue(const std::string& option);
std::string GivenTwice(const std::string& option);
// "--size: '0x0' is not WxH, each from 1 to 16384".
std::string BadValue(const std::string& option, const std::string& value,
                     const std::string& wanted);
// A word that no option of the verb takes: an unknown option, or a second file (always one
// when `operand`, a word after "--").
std::string Unexpected(const std::string& word, bool operand = false);

// For an output named "-", which other tools take for standard output: "--out: '-' would be a
// file named -, not standard output; give ./- for that file" (`folder` for a folder).
std::string DashOutput(const std::string& option, bool folder = false);

// For a file or folder option given an empty word: "--out: '' names no file" (`folder` for
// a folder).
std::string EmptyName(const std::string& option, bool folder = false);

// For a file option given a name that ends in "/": "--out: 'x.gwo/' ends in /, which names a
// folder, not a file". Such a name was tried and said "No such file or directory".
std::string FolderNotFile(const std::string& option, const std::string& name);

// Says "orvendel-sim: WHY" and the usage on err; returns ExitUsage.
int Refuse(std::ostream& err, const std::string& why);
// The same with the usage of that verb alone: "show" with no file listed every verb's.
int Refuse(std::ostream& err, const char* verb, const std::string& why);
