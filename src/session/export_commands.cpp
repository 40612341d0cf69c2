// A user's session: what leaves the window, the picture, the trajectory and the energy plot's
// files, and the names their dialogs offer.
#include <stdexcept>

#include "model/file_io.h"
#include "model/file_names.h"
#include "session/session.h"
#include "view/shown_view.h"

std::string Session::OfferedExportName(const std::string& chosen, const std::string& ending) const {
  if (!chosen.empty() || m_.SpiralMode || m_.FileName.empty()) return chosen;
  const std::string& name = m_.FileName;
  const bool gwo = name.size() > 4 && name.compare(name.size() - 4, 4, ".gwo") == 0;
  return name.substr(0, gwo ? name.size() - 4 : name.size()) + ending;
}

void Session::ExportPicture() {
  const auto name = person_.ChooseFileToSave(
      {"Pictures (*.png *.svg)|*.png *.svg", "png", OfferedExportName(pictureName_, ".png")});
  if (!name) return;
  pictureName_ = *name;
  if (IsSvgName(*name)) {
    SvgCanvas svg = screen_.ShownAsVectors();
    DrawShownView(m_, svg, View());
    WriteFileAtomically(*name, svg.Document());
  } else if (IsPngName(*name)) {
    screen_.SaveShownPixels(*name);
  } else {
    throw std::runtime_error("A picture is saved as .png or .svg: " + *name);
  }
}

void Session::ToggleRecording(int every) {
  if (Recording()) {
    StopRecording();
    return;
  }
  const auto name = person_.ChooseFileToSave({"Extended XYZ trajectories (*.xyz)|*.xyz", "xyz",
                                              OfferedExportName(trajectoryName_, ".xyz")});
  if (!name) return;
  trajectoryName_ = *name;
  StartRecording(*name, every);
}

std::optional<std::string> Session::ChoosePlotDataFile(Person& asker) {
  const auto name = asker.ChooseFileToSave({"Comma-separated values (*.csv)|*.csv", "csv",
                                            OfferedExportName(plotDataName_, "-energy.csv")});
  if (name) plotDataName_ = *name;
  return name;
}

std::optional<std::string> Session::ChoosePlotPictureFile(Person& asker) {
  const auto name = asker.ChooseFileToSave(
      {"PNG pictures (*.png)|*.png", "png", OfferedExportName(plotPictureName_, "-energy.png")});
  if (!name) return name;
  plotPictureName_ = *name;
  if (!IsPngName(*name))
    throw std::runtime_error("The energy plot's picture is saved as .png: " + *name);
  return name;
}
