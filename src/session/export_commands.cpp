// A user's session: what leaves the window, the picture, the trajectory and the energy plot's
// files, and the names their dialogs offer.
#include <iterator>
#include <stdexcept>

#include "model/file_io.h"
#include "model/file_names.h"
#include "session/session.h"
#include "view/shown_view.h"

namespace {

// What the dialog of each kind of export offers, by Session::Export.
struct ExportOffer {
  const char* filter;
  const char* extension;
  const char* ending;  // after the structure's name without ".gwo"
  const char* title;   // of the dialog, which a screen reader says first
};
// Rows stand in the order of the Export enumerators, because ChooseExportFile indexes by the
// enumerator's value. Its static_assert checks the count alone: two swapped rows would still
// compile and offer the wrong filter and ending.
constexpr ExportOffer ExportOffers[] = {
    {"Pictures (*.png *.svg)|*.png *.svg", "png", ".png", "Export Picture"},
    {"Extended XYZ trajectories (*.xyz)|*.xyz", "xyz", ".xyz", "Record Trajectory"},
    {"Comma-separated values (*.csv)|*.csv", "csv", "-energy.csv", "Save Energy Plot Data"},
    {"PNG pictures (*.png)|*.png", "png", "-energy.png", "Save Energy Plot Picture"},
};

}  // namespace

// A name chosen earlier wins, even in spiral mode. Otherwise the structure's name is the base:
// "a/b.gwo" with "-energy.csv" offers "a/b-energy.csv". In spiral mode or with no structure name
// the result is empty.
std::string Session::OfferedExportName(const std::string& chosen, const std::string& ending) const {
  if (!chosen.empty() || m_.SpiralMode || m_.FileName.empty()) return chosen;
  const std::string& name = m_.FileName;
  // The match is case-sensitive, so "b.GWO" is kept whole and offers "b.GWO.png"; a name that is
  // just ".gwo" is kept too, as cutting it would leave no base.
  const bool gwo = name.size() > 4 && name.compare(name.size() - 4, 4, ".gwo") == 0;
  return name.substr(0, gwo ? name.size() - 4 : name.size()) + ending;
}

std::optional<std::string> Session::ChooseExportFile(Person& asker, Export kind) {
  static_assert(std::size(ExportOffers) == ExportKinds, "an offer for every kind");
  const ExportOffer& offer = ExportOffers[static_cast<int>(kind)];
  // A reference, so that the assignment below is remembered for this kind until StructureReplaced
  // clears it; a cancelled dialog leaves the earlier name.
  std::string& chosen = exportNames_[static_cast<int>(kind)];
  const auto name = asker.ChooseFileToSave({.filter = offer.filter,
                                            .defaultExtension = offer.extension,
                                            .initial = OfferedExportName(chosen, offer.ending),
                                            .title = offer.title});
  if (name) chosen = *name;
  return name;
}

void Session::ExportPicture() {
  const auto name = ChooseExportFile(person_, Export::Picture);
  if (!name) return;
  if (IsSvgName(*name)) {
    SvgCanvas svg = screen_.ShownAsVectors();
    // SVG needs the view drawn anew as vectors, while PNG takes the pixels already shown.
    DrawShownView(m_, svg, View());
    WriteFileAtomically(*name, svg.Document());
  } else if (IsPngName(*name)) {
    screen_.SaveShownPixels(*name);
  } else {
    throw std::runtime_error("A picture is saved as .png or .svg: " + *name);
  }
}

// `every` matters only when a recording starts; a cancelled dialog starts none.
void Session::ToggleRecording(int every) {
  if (Recording()) {
    StopRecording();
    return;
  }
  const auto name = ChooseExportFile(person_, Export::Trajectory);
  if (name) StartRecording(*name, every);
}

std::optional<std::string> Session::ChoosePlotDataFile(Person& asker) {
  return ChooseExportFile(asker, Export::PlotData);
}

std::optional<std::string> Session::ChoosePlotPictureFile(Person& asker) {
  const auto name = ChooseExportFile(asker, Export::PlotPicture);
  if (name && !IsPngName(*name))
    throw std::runtime_error("The energy plot's picture is saved as .png: " + *name);
  return name;
}
