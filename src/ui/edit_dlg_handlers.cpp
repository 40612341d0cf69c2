// The gravon editor's handlers: the table's clicks, "&Yes", OK, Save As, paste and copy, each
// forwarding to the editor's commands, and the repaint of every field from the model.
#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <exception>
#include <optional>
#include <string>

#include "model/real_text.h"
#include "session/editor_commands.h"
#include "ui/edit_dlg.h"
#include "ui/seams.h"
#include "ui/text.h"

namespace {

// Uses the locale's decimal separator, the same one that the handlers pass along when box texts go
// back to the model.
QString TextOf(long double x) {
  return ToQt(FormatReal(x, LocaleDecimalSeparator()));
}

// A box shows a new value from its start, as a freshly loaded field does.
void Show(QLineEdit* box, const QString& text) {
  // setText leaves the cursor at the end, which would scroll a long number to its last digits.
  box->setText(text);
  box->setCursorPosition(0);
}

}  // namespace

// Row 0 of the text table goes into the widget's header, so taon r lands in widget row r - 1: taon
// 1 in row 0. The header items and cells must exist already, as they are changed in place.
void TEditDlg::FillEditTable() {
  const auto table = EditorTable(m_, editVeloMode_, LocaleDecimalSeparator());
  for (int c = 0; c < TableColumns; ++c)
    daonsTable_->horizontalHeaderItem(c)->setText(ToQt(table[0][c]));
  for (int r = 1; r <= Model::TaonCount; ++r)
    for (int c = 0; c < TableColumns; ++c) daonsTable_->item(r - 1, c)->setText(ToQt(table[r][c]));
}

void TEditDlg::ShowSelectedGravon() {
  const int r = CurrentTaon();
  // Remembered apart from the table's current row, so that SubmitClick stores into the taon whose
  // values the boxes hold.
  shownTaon_ = r;
  numberOfTaon_->setText(QString::number(r));
  numberOfTaon_->adjustSize();
  ExposeGravonNumber();
  const TaonTexts texts = TaonTextsOf(m_, r, LocaleDecimalSeparator());
  // This order must match that of TaonTexts, and SubmitClick gathers the boxes in the same one. V
  // comes before U.
  QLineEdit* const boxes[] = {editA_, editB_, editX_, editY_, editZ_, editV_, editU_, editW_};
  for (std::size_t k = 0; k < texts.size(); ++k) Show(boxes[k], ToQt(texts[k]));
  daoTrue_->setChecked(m_.DaoPresent[r]);
}

// If one step throws, the fields after it keep what they showed.
void TEditDlg::FormPaint() {
  try {
    Show(editFileName_, NameToQt(m_.FileName));
    ShowSelectedGravon();
    Show(editDT_, TextOf(m_.Dt));
    FillEditTable();
  } catch (const std::exception& e) {
    ShowFailure(e);
  }
}

void TEditDlg::DaonsTableClick() {
  try {
    ShowSelectedGravon();
    FillEditTable();
  } catch (const std::exception& e) {
    ShowFailure(e);
  }
}

void TEditDlg::DaonsTableDblClick() {
  try {
    // Flipped before the fill, which reads it to choose between positions and velocities. The
    // boxes show both and need no reload.
    editVeloMode_ = !editVeloMode_;
    FillEditTable();
  } catch (const std::exception& e) {
    ShowFailure(e);
  }
}

void TEditDlg::SubmitClick() {
  try {
    const TaonTexts texts = {FromQt(editA_->text()), FromQt(editB_->text()), FromQt(editX_->text()),
                             FromQt(editY_->text()), FromQt(editZ_->text()), FromQt(editV_->text()),
                             FromQt(editU_->text()), FromQt(editW_->text())};
    // The time step is not stored here: the text of EditDT is passed on only by OK and Save As.
    StoreTaon(m_, shownTaon_, texts, daoTrue_->isChecked(), LocaleDecimalSeparator());
    FillEditTable();
  } catch (const std::exception& e) {
    ShowFailure(e);
  }
}

void TEditDlg::OKBtnClick() {
  try {
    const QString chosen = ChooseStructureFile();
    if (!chosen.isEmpty())
      SaveEditedStructure(m_, FromQt(chosen), FromQt(editDT_->text()), LocaleDecimalSeparator());
  } catch (const std::exception& e) {
    ShowFailure(e);
  }
  // OK ends the dialog with OK whatever happened above.
  accept();
}

void TEditDlg::SaveasClick() {
  try {
    const QString chosen = ChooseStructureFile();
    if (chosen.isEmpty()) return;
    // This name lasts until the next FormPaint, which shows the model's FileName again.
    Show(editFileName_, chosen);
    WriteEditedStructure(m_, FromQt(chosen), FromQt(editDT_->text()), LocaleDecimalSeparator());
  } catch (const std::exception& e) {
    ShowFailure(e);
  }
}

void TEditDlg::PasteClick() {
  try {
    // The block starts from the current taon and is read as positions or velocities, whichever the
    // table lists. The boxes and the table are then reloaded to show what the model now holds.
    PasteTaons(m_, FromQt(QGuiApplication::clipboard()->text()), CurrentTaon(), editVeloMode_,
               LocaleDecimalSeparator());
    ShowSelectedGravon();
    FillEditTable();
  } catch (const std::exception& e) {
    ShowFailure(e);
  }
}

void TEditDlg::CopyTableClick() {
  QGuiApplication::clipboard()->setText(TableText());
}

// A cancelled dialog and an empty name both come back as an empty text, and neither changes the
// remembered folder.
QString TEditDlg::ChooseStructureFile() {
  const std::optional<std::string> chosen =
      person_.ChooseFileToSave(EditedStructureOffer(m_, FromQt(lastChosenFolder_)));
  if (!chosen || chosen->empty()) return {};
  lastChosenFolder_ = QFileInfo(ToQt(*chosen)).absolutePath();
  return ToQt(*chosen);
}

void TEditDlg::ShowFailure(const std::exception& e) {
  Seams().ShowError(this, MessageToQt(e.what()));
  RepaintAfterCover();
}

void TEditDlg::RepaintAfterCover() {
  // A zero timer fires once control is back in the event loop, and with this as its context it is
  // dropped if the dialog is destroyed first. When OK fails, accept() has hidden the dialog before
  // the repaint queued by ShowFailure runs, so that one does nothing.
  QTimer::singleShot(0, this, [this] {
    if (isVisible()) FormPaint();
  });
}
