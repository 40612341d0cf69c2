// orvendel-sim show: the listing of a structure file, as the main window would show it.
#include <iostream>

#include "model/listing.h"
#include "refusals.h"
#include "structure_io.h"
#include "verbs.h"

int ShowVerb(const Words& args, std::ostream& out, std::ostream& err) {
  std::string file;
  bool velocities = false, exact = false;
  bool haveFile = false;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    if (!args.IsOption(k)) {
      if (haveFile) return Refuse(err, "show", Unexpected(a, true));
      file = a;
      haveFile = true;
    } else if (a == "--velocities" || a == "--exact") {
      bool& seen = a == "--exact" ? exact : velocities;
      if (seen) return Refuse(err, "show", GivenTwice(a));
      seen = true;
    } else {
      return Refuse(err, "show", Unexpected(a));
    }
  }
  if (!haveFile) return Refuse(err, "show", "show needs a structure file");

  Model m;
  if (!LoadSaying(file, m, err)) return ExitFileError;
  ListingGrid grid;
  FillListing(m, velocities, grid);
  out << (exact ? ListingAsExactText(grid) : ListingAsText(grid, '.')) << std::flush;
  if (!out) {
    err << "orvendel-sim: Cannot write the listing\n";
    return ExitOutputError;
  }
  return 0;
}
