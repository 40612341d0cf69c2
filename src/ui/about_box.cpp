// The About box: the program's name and version, and an OK button.
#include "ui/about_box.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>

#include "ui/placement.h"
#include "ui/program_icon.h"

namespace {

// The parent owns the label and deletes it, so callers use the returned pointer only for further
// settings; geometry counts from the parent's top left corner.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect geometry) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setGeometry(geometry);
  return label;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName("AboutBox");
  setWindowTitle("About");
  // No layout manages the children, so their fixed rectangles hold only at this size: the panel's
  // 8 + 327 leaves 8 pixels on the right, as on the left.
  setFixedSize(343, 222);
  CreateLabels();

  okButton_ = new QPushButton("OK", this);
  okButton_->setObjectName("OKButton");
  okButton_->setGeometry(135, 188, 75, 25);
  okButton_->setDefault(true);
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutBox::CreateLabels() {
  auto* panel = new QFrame(this);
  panel->setObjectName("Panel1");
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setGeometry(8, 8, 327, 169);

  auto* icon = new QLabel(panel);
  icon->setObjectName("ProgramIcon");
  icon->setPixmap(ProgramIconPixmap(48));
  icon->setGeometry(8, 8, 48, 48);
  icon->setAccessibleName("Orvendel's icon");

  // A changed copy of the dialog's font, so that only the product name gets it; sized in pixels to
  // fit its 20-pixel label.
  QFont big = font();
  big.setPixelSize(16);
  big.setBold(true);
  MakeLabel(panel, "ProductName", "Orvendel", QRect(72, 12, 240, 20))->setFont(big);
  // Joined at compile time, so ORVENDEL_VERSION must expand to a string literal.
  MakeLabel(panel, "Version", "Version " ORVENDEL_VERSION, QRect(72, 36, 240, 16));
  QLabel* autor =
      MakeLabel(panel, "Autor", "Written by the Orvendel developers", QRect(8, 72, 310, 16));
  autor->setToolTip("Who wrote this program");
  MakeLabel(panel, "MyHomePage", "Free software for the desktop", QRect(8, 96, 310, 16));
  QLabel* comments = MakeLabel(
      panel, "Comments", "Up to 48 taons in three dimensions, moved by one of three pair laws.",
      QRect(8, 120, 310, 40));
  comments->setWordWrap(true);
}

// Spontaneous show events come from the window system, as on restoring a minimised window;
// skipping them leaves a dialog the user has moved in place.
void TAboutBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog opens over its parent; this one belongs in the middle of the screen.
  if (!event->spontaneous()) CentreOnScreen(this);
}
