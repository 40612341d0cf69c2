// orvendel-sim show: the listing of a structure file, as the main window would show it, or the
// distances of its pairs.
#include <iostream>
#include <string>

#include "model/listing.h"
#include "model/real_text.h"
#include "refusals.h"
#include "simulation/diagnostics.h"
#include "structure_io.h"
#include "verbs.h"

namespace {

// The closest first: a settled structure's shape, which turning and moving it, or numbering its
// taons otherwise, leave alone.
std::string PairsText(const Model& m, bool exact) {
  std::string text = "i\tj\tdistance\n";
  for (const PairDistance& p : PairDistances(m))
    text += std::to_string(p.i) + '\t' + std::to_string(p.j) + '\t' +
            (exact ? ShortestText(p.distance) : FormatReal(p.distance, '.')) + '\n';
  return text;
}

}  // namespace

int ShowVerb(const Words& args, std::ostream& out, std::ostream& err) {
  std::string file;
  bool velocities = false, exact = false, pairs = false;
  bool haveFile = false;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    if (!args.IsOption(k)) {
      if (haveFile) return Refuse(err, "show", Unexpected(a, true));
      file = a;
      haveFile = true;
    } else if (a == "--velocities" || a == "--exact" || a == "--pairs") {
      bool& seen = a == "--exact" ? exact : a == "--pairs" ? pairs : velocities;
      if (seen) return Refuse(err, "show", GivenTwice(a));
      seen = true;
    } else {
      return Refuse(err, "show", Unexpected(a));
    }
  }
  if (!haveFile) return Refuse(err, "show", "show needs a structure file");
  if (pairs && velocities)
    return Refuse(err, "show",
                  "--pairs and --velocities: the distances have no velocities; give one of them");

  Model m;
  if (!LoadSaying(file, m, err)) return ExitFileError;
  if (pairs) {
    out << PairsText(m, exact) << std::flush;
  } else {
    ListingGrid grid;
    FillListing(m, velocities, grid);
    out << (exact ? ListingAsExactText(grid) : ListingAsText(grid, '.')) << std::flush;
  }
  if (!out) {
    err << "orvendel-sim: Cannot write the " << (pairs ? "distances" : "listing") << "\n";
    return ExitOutputError;
  }
  return 0;
}
