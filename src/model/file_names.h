// What a file's name reaches: the file a write lands in, through links and the names of the
// program's own descriptors, whether two names are one file, and a picture's kind by its name.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

// The system reads a name only up to its first NUL, so a name holding one (from a damaged start
// file) would reach another file: the structure's own, as its commentary. An empty name reaches
// none either.
bool NamesNoFile(const std::string& name);

// The folder of a path ("." for a bare name) and its last part.
std::string FolderOf(const std::string& path);
std::string LeafOf(const std::string& path);

// The path that a write really replaces: links followed to their end, so that a link to a
// structure file stays a link. A missing path is a new file. `existing` gets the target's stat.
// Throws FileError ("Cannot create file") for a folder, a loop, a name that reaches no file.
std::string ResolveTarget(const std::string& name, std::optional<struct stat>& existing);

// The descriptor that /dev/stdout, /dev/stderr, /dev/fd/N or /proc/self/fd/N stands for, or -1.
// Through its link the name reaches what the descriptor has open, and a regular file there (a
// shell's > or >>) would be replaced whole, where the shell's own file is to be written into.
int DescriptorNamed(const std::string& name);

// A device, FIFO or socket, named directly or through links. Such a thing can only be written
// into: a file renamed over it would take its place, which for root saving through a link to
// /dev/null replaces the system's device.
bool IsStream(const std::string& name);

// Whether the two names reach one file, through any link or spelling: the same device and inode
// where both are there, otherwise the same name.
bool SameFile(const std::string& a, const std::string& b);

// A picture file's kind by the ending of its name, whatever the case: "name.svg", "name.PNG".
// The ending alone names no file.
bool IsSvgName(const std::string& name);
bool IsPngName(const std::string& name);
