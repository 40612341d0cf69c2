// orvendel-sim show: the listing of a structure file, as the main window would show it.
#include <iostream>

#include "model/listing.h"
#include "model/real_text.h"
#include "refusals.h"
#include "structure_io.h"
#include "verbs.h"

namespace {

// The listing with every value as the shortest text that reads back to it exactly.
std::string ExactListing(const ListingGrid& grid) {
  std::string text;
  for (int row = 0; row < ListingRows; ++row) {
    for (int col = 0; col < ListingColumns; ++col) {
      if (col > 0) text += '\t';
      const ListingCell& cell = grid.at(col, row);
      text += cell.kind == ListingCell::Kind::Value ? ShortestText(cell.value)
                                                    : ListingText(grid, col, row, '.');
    }
    text += '\n';
  }
  return text;
}

}  // namespace

int ShowVerb(const Words& args, std::ostream& out, std::ostream& err) {
  std::string file;
  bool velocities = false, exact = false;
  bool haveFile = false;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    if (!args.IsOption(k)) {
      if (haveFile) return Refuse(err, Unexpected(a, true));
      file = a;
      haveFile = true;
    } else if (a == "--velocities" || a == "--exact") {
      bool& seen = a == "--exact" ? exact : velocities;
      if (seen) return Refuse(err, GivenTwice(a));
      seen = true;
    } else {
      return Refuse(err, Unexpected(a));
    }
  }
  if (!haveFile) return Refuse(err, "show needs a structure file");

  Model m;
  if (!LoadSaying(file, m, err)) return ExitFileError;
  ListingGrid grid;
  FillListing(m, velocities, grid);
  out << (exact ? ExactListing(grid) : ListingAsText(grid, '.')) << std::flush;
  if (!out) {
    err << "orvendel-sim: cannot write the listing\n";
    return ExitOutputError;
  }
  return 0;
}
