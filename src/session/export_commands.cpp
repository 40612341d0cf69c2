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
  const auto name = person_.ChooseFileToSave({.filter = "Pictures (*.png *.svg)|*.png *.svg",
                                              .defaultExtension = "png",
                                              .initial = OfferedExportName(pictureName_, ".png"),
                                              .title = "Export Picture"});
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
  const auto name = person_.ChooseFileToSave({.filter = "Extended XYZ trajectories (*.xyz)|*.xyz",
                                              .defaultExtension = "xyz",
                                              .initial = OfferedExportName(trajectoryName_, ".xyz"),
                                              .title = "Record Trajectory"});
  if (!name) return;
  trajectoryName_ = *name;
  StartRecording(*name, every);
}

std::optional<std::string> Session::ChoosePlotDataFile(Person& asker) {
  const auto name =
      asker.ChooseFileToSave({.filter = "Comma-separated values (*.csv)|*.csv",
                              .defaultExtension = "csv",
                              .initial = OfferedExportName(plotDataName_, "-energy.csv"),
                              .title = "Save Energy Plot Data"});
  if (name) plotDataName_ = *name;
  return name;
}

std::optional<std::string> Session::ChoosePlotPictureFile(Person& asker) {
  const auto name =
      asker.ChooseFileToSave({.filter = "PNG pictures (*.png)|*.png",
                              .defaultExtension = "png",
                              .initial = OfferedExportName(plotPictureName_, "-energy.png"),
                              .title = "Save Energy Plot Picture"});
  if (!name) return name;
  plotPictureName_ = *name;
  if (!IsPngName(*name))
    throw std::runtime_error("The energy plot's picture is saved as .png: " + *name);
  return name;
}
