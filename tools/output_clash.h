// Whether the files one run writes are each its own: no two of them one file, and none but --out
// the structure file it runs, however they are spelled.
#pragma once

#include <string>
#include <vector>

// A file the run writes, and what names it.
struct RunOutput {
  std::string option;           // "--report"; for standard output, how to say it
  std::string name;             // unused for standard output
  bool standardOutput = false;  // the listing, wherever the shell sent it
  bool mayBeTheInput = false;   // --out: a run continued in place
  bool film = false;            // --frames: a folder whose frame-NNNNNN.png are the run's too
};

// Why the outputs cannot go together: two of them are one file, one that may not be is the
// input, or one is among the film's pictures. Empty when they can. An existing file is known by
// its device and inode; a missing one by its folder's and its own name, after any dangling link
// it is reached through; so any spelling or link is seen through, as the system itself would
// resolve it. A device, FIFO or socket may take several outputs: /dev/null for all of them is
// fine.
std::string OutputClash(const std::string& input, const std::vector<RunOutput>& outputs);
