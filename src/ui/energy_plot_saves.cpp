// The energy plot's saves: its samples as a CSV file and the window as a PNG picture.
#include <QByteArray>
#include <exception>
#include <string_view>

#include "image/picture_files.h"
#include "model/file_io.h"
#include "model/file_names.h"
#include "ui/energy_plot.h"
#include "ui/seams.h"
#include "ui/text.h"

namespace {

// Where a write fails, the error box says so and the old file stays.
void WriteOrShow(QWidget* parent, const QString& name, const QByteArray& bytes) {
  try {
    WriteFileAtomically(FromQt(name), std::string_view(bytes.constData(), bytes.size()));
  } catch (const std::exception& e) {
    Seams().ShowError(parent, MessageToQt(e.what()));
  }
}

}  // namespace

QString EnergyPlot::Offered(const QString& chosen, const std::string& ending) const {
  return OfferName ? ToQt(OfferName(FromQt(chosen), ending)) : chosen;
}

void EnergyPlot::SaveDataClick() {
  const auto name = Seams().ChooseSaveFile(
      this, {"Comma-separated values (*.csv)|*.csv", "csv", Offered(dataName_, "-energy.csv")});
  if (!name) return;
  dataName_ = *name;
  const std::string csv = DataAsCsv();
  WriteOrShow(this, *name, QByteArray(csv.data(), static_cast<qsizetype>(csv.size())));
}

void EnergyPlot::SavePictureClick() {
  Flush();
  const auto name = Seams().ChooseSaveFile(
      this, {"PNG pictures (*.png)|*.png", "png", Offered(pictureName_, "-energy.png")});
  if (!name) return;
  pictureName_ = *name;
  // PNG bytes under another kind's name, such as .svg, are a file its readers refuse.
  if (!IsPngName(FromQt(*name))) {
    Seams().ShowError(this, "The energy plot's picture is saved as .png: " + *name);
    return;
  }
  try {
    SavePng(grab().toImage(), FromQt(*name));
  } catch (const std::exception& e) {
    Seams().ShowError(this, MessageToQt(e.what()));
  }
}
