// The main window's file commands: New, Open, Save, Save As, the "Taons" command, the velocity
// reset and the commentary memo.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include "figures/figures.h"
#include "model/commentary_file.h"
#include "model/file_error.h"
#include "model/real_text.h"
#include "model/record.h"
#include "model/start_file.h"
#include "model/structure_file.h"
#include "ui/edit_dlg.h"
#include "ui/main_form.h"
#include "view/taons_view.h"

namespace {

// The filters differ by one character, as they always have; both match *.gwo.
const QString OpenFilter = "Taons files (*.gwo)|*.gwo";
const QString SaveFilter = "Taons files (*gwo)|*.gwo";
const QString StructureExtension = "gwo";

std::string FromChosen(const QString& name) {
  return name.toLocal8Bit().toStdString();
}

}  // namespace

void TMainForm::connectFileCommands() {
  onTriggered(ui_.New1, &TMainForm::New1Click);
  onTriggered(ui_.Open1, &TMainForm::Open1Click);
  onTriggered(ui_.Save1, &TMainForm::Save1Click);
  onTriggered(ui_.Saveas1, &TMainForm::Saveas1Click);
  onTriggered(ui_.Daons1, &TMainForm::Daons1Click);
  connect(ui_.Null00, &QToolButton::clicked, this, [this] { Guard([this] { Null00Click(); }); });
  connect(ui_.Comment, &QPlainTextEdit::textChanged, this, [this] { CommentChange(); });
  // Only a move to another control of this window is an exit: the focus going to a dialog or
  // to another program comes back to the memo.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if (old == ui_.Comment && now && now->window() == this) Guard([this] { CommentExit(); });
  });
}

// The steps that New and Open share once a structure is in the model.
void TMainForm::switchToTaonsView() {
  m_.SpiralMode = false;
  ui_.Go->setEnabled(true);
  ui_.Null00->setEnabled(true);
}

void TMainForm::showLoadedStructure() {
  m_.Time = 0;
  ui_.LTime->setText("0");
  DrawTaons(m_, canvas_, View());
  RefreshListing();
  ui_.EditDT->setText(QString::fromStdString(FormatReal(m_.Dt, DecimalSeparator())));
}

void TMainForm::New1Click() {
  // The editor works on the live model; its OK has saved the structure and set both names.
  if (!editDlg_ || editDlg_->exec() != QDialog::Accepted) return;
  switchToTaonsView();
  ShowFileName();
  showLoadedStructure();
}

void TMainForm::Open1Click() {
  const auto chosen = ChooseOpenFile({OpenFilter, StructureExtension, openDialogName_});
  if (!chosen) return;
  openDialogName_ = *chosen;
  switchToTaonsView();
  m_.FileName = FromChosen(*chosen);
  ShowFileName();
  ReadStructureFile(m_, m_.FileName);
  m_.StartFileName = m_.FileName;
  WriteStartFile(m_);
  ApplyRecord(m_);
  showLoadedStructure();
  if (auto commentary = LoadCommentary(CommentaryName(m_.FileName))) ShowCommentary(*commentary);
}

void TMainForm::Save1Click() {
  if (m_.SpiralMode) return;
  WriteStructureFile(m_, m_.FileName);
}

void TMainForm::Saveas1Click() {
  if (m_.SpiralMode) return;
  SaveStructureAs();
}

void TMainForm::SaveStructureAs() {
  const auto chosen = ChooseSaveFile({SaveFilter, StructureExtension, saveDialogName_});
  if (!chosen) return;
  saveDialogName_ = *chosen;
  m_.FileName = FromChosen(*chosen);
  ShowFileName();
  WriteStructureFile(m_, m_.FileName);
  m_.StartFileName = m_.FileName;
  WriteStartFile(m_);
}

void TMainForm::Daons1Click() {
  switchToTaonsView();
  try {
    ReadStartFile(m_);
  } catch (const FileError& e) {
    if (!e.CannotOpen()) throw;
    ShowInformation("The start File not found.");
    return;
  }
  if (m_.StartFileName.empty()) {
    MakeFigure(m_);  // not in spiral mode: the easy square
    m_.FileName = "This is a stabil structur of taons";
    RefreshListing();
    ShowFileName();
    DrawTaons(m_, canvas_, View());
    return;
  }
  m_.FileName = m_.StartFileName;
  ShowFileName();
  try {
    ReadStructureFile(m_, m_.FileName);
  } catch (const FileError& e) {
    if (!e.CannotOpen()) throw;
    // The square shows at the next repaint; FName keeps the missing file's name.
    MakeFigure(m_);
    return;
  }
  ApplyRecord(m_);
  DrawTaons(m_, canvas_, View());
  RefreshListing();
}

void TMainForm::Null00Click() {
  // New and Open enable the button even during a run; this keeps it inert then.
  if (m_.SpiralMode || !m_.Stopped) return;
  for (int i = 1; i <= m_.TaonCount; ++i) {
    m_.DaoV[i] = m_.DaoU[i] = m_.DaoW[i] = 0;
    m_.NewV[i] = m_.NewU[i] = m_.NewW[i] = 0;
  }
  ui_.Null00->setText("Yes Null");
  QPalette maroon = ui_.Null00->palette();
  maroon.setColor(QPalette::ButtonText, QColor(128, 0, 0));
  maroon.setColor(QPalette::WindowText, QColor(128, 0, 0));
  ui_.Null00->setPalette(maroon);
  RefreshListing();
  SaveStructureAs();
}

void TMainForm::CommentChange() {
  commentChanged_ = true;
}

void TMainForm::CommentExit() {
  if (!commentChanged_) return;
  commentChanged_ = false;
  if (!Confirm("The text was changed. Save now?")) return;
  SaveCommentary(CommentaryName(m_.FileName), CommentaryLines(), m_.CommentaryEncoding);
}
