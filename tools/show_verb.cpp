// orvendel-sim show: the listing of a structure file, as the main window would show it.
#include <iostream>

#include "model/file_error.h"
#include "model/listing.h"
#include "model/structure_file.h"
#include "verbs.h"

int ShowVerb(const Words& args, std::ostream& out, std::ostream& err) {
  std::string file;
  bool velocities = false;
  bool haveFile = false;
  for (const std::string& a : args) {
    if (a == "--velocities" && !velocities) {
      velocities = true;
    } else if (!haveFile && !(a.size() > 1 && a.front() == '-')) {
      file = a;
      haveFile = true;
    } else {
      PrintUsage(err);
      return ExitUsage;
    }
  }
  if (!haveFile) {
    PrintUsage(err);
    return ExitUsage;
  }

  Model m;
  try {
    m = LoadStructure(file);
  } catch (const FileError& e) {
    err << "orvendel-sim: " << e.what() << '\n';
    return ExitFileError;
  }
  ListingGrid grid;
  FillListing(m, velocities, grid);
  out << ListingAsText(grid, '.') << std::flush;
  if (!out) {
    err << "orvendel-sim: cannot write the listing\n";
    return ExitOutputError;
  }
  return 0;
}
