// The energy plot's saves: its samples as a CSV file and the window as a PNG picture.
#include <exception>
#include <string>

#include "image/picture_files.h"
#include "model/file_io.h"
#include "ui/energy_plot.h"

void EnergyPlot::SaveDataClick() {
  try {
    const auto name = ChooseDataFile ? ChooseDataFile(person_) : std::nullopt;
    if (!name) return;
    // Where the write fails, the old file stays.
    WriteFileAtomically(*name, DataAsCsv());
  } catch (const std::exception& e) {
    person_.ShowError(e.what());
  }
}

void EnergyPlot::SavePictureClick() {
  Flush();
  try {
    const auto name = ChoosePictureFile ? ChoosePictureFile(person_) : std::nullopt;
    if (!name) return;
    SavePng(grab().toImage(), *name);
  } catch (const std::exception& e) {
    person_.ShowError(e.what());
  }
}
