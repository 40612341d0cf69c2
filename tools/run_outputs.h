// The files one run writes, each its own: no two of them one file, and none but --out the
// structure file it runs, however they are spelled.
#pragma once

#include <string>
#include <vector>

// A file the run writes, and what names it.
struct RunOutput {
  std::string option;           // "--report"; for standard output, how to say it
  std::string name;             // unused for standard output
  bool standardOutput = false;  // the listing, wherever the shell sent it
  bool mayBeTheInput = false;   // --out: a run continued in place
};

// Why the outputs cannot go together: two of them are one file, or one that may not be is the
// input. Empty when they can. An existing file is known by its device and inode, through any
// link or spelling; a missing one by its absolute path with "." and ".." taken out. A device,
// FIFO or socket may take several outputs: /dev/null for all of them is fine.
std::string OutputClash(const std::string& input, const std::vector<RunOutput>& outputs);
