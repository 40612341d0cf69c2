// The gravon editor: a modal dialog that edits one taon at a time and the time step of the live
// model, lists every taon, and saves the structure.
#pragma once

#include <QDialog>
#include <QString>

#include "model/model.h"
#include "session/editor_commands.h"
#include "ui/window_person.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TEditDlg : public QDialog {
  Q_OBJECT

 public:
  // Works on `m` directly: what "&Yes" stores stays in the model even if the dialog is cancelled.
  explicit TEditDlg(Model& m, QWidget* parent = nullptr);

  // The table: header row, then row r for taon r; column 0 holds the numbers.
  void FillEditTable();
  // The number, the eight boxes and "There is Gravon" from the taon of the current row.
  void ShowSelectedGravon();
  // Reloads every field from the model, dropping whatever was typed and not stored.
  void FormPaint();

  void DaonsTableClick();
  void DaonsTableDblClick();
  void SubmitClick();
  void OKBtnClick();
  void SaveasClick();
  // The clipboard's block of taons into the model, as "&Yes" stores one (PasteTaons): from
  // the table's menu or Ctrl+V on it.
  void PasteClick();
  // The whole table onto the clipboard, as TableText: from the table's menu.
  void CopyTableClick();

  // False: the table lists positions; true: velocities. Kept from one showing to the next.
  bool EditVeloMode() const { return editVeloMode_; }
  // The taon being edited, 1 to 48.
  int CurrentTaon() const;
  // A cell of the table in its own coordinates: row 0 is the header row.
  QString CellText(int col, int row) const;
  // The whole table, header row first, as lines of tab-separated cells: what Copy Table copies
  // and Paste Taons takes back.
  QString TableText() const;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The number column, then A, B and the three coordinates or the three velocities.
  static constexpr int TableColumns = EditorTableColumns;

  void CreateControls();
  void CreateTable();
  void SetTabOrder();
  void ExposeNames();
  void ExposeGravonNumber();
  QLineEdit* CreateNumberBox(const char* name, int left, int top, const QString& text);
  QLabel* CreateLabel(const char* name, int left, int top, const QString& caption);

  // Runs the save dialog in the folder chosen last time; empty when cancelled.
  QString ChooseStructureFile();
  void ShowFailure(const std::exception& e);
  // What a repaint does once a box or file dialog that covered the dialog has gone: queued, so
  // the handler that opened it finishes with the fields as they were.
  void RepaintAfterCover();

  Model& m_;
  // Asks for the structure's file; the fields are repainted once its dialog has gone.
  WindowPerson person_;
  bool editVeloMode_ = false;
  QString lastChosenFolder_;

  // The taon whose values the boxes hold, which NumberOfTaon shows and Yes stores into.
  int shownTaon_ = 1;
  QLabel* numberOfTaon_ = nullptr;
  QLineEdit* editDT_ = nullptr;
  QLineEdit* editA_ = nullptr;
  QLineEdit* editB_ = nullptr;
  QLineEdit* editX_ = nullptr;
  QLineEdit* editY_ = nullptr;
  QLineEdit* editZ_ = nullptr;
  QLineEdit* editV_ = nullptr;
  QLineEdit* editU_ = nullptr;
  QLineEdit* editW_ = nullptr;
  QCheckBox* daoTrue_ = nullptr;
  QPushButton* submit_ = nullptr;
  QPushButton* saveas_ = nullptr;
  QTableWidget* daonsTable_ = nullptr;
  QLineEdit* editFileName_ = nullptr;
  QPushButton* okBtn_ = nullptr;
  QPushButton* cancelBtn_ = nullptr;
  QObject* keyFilter_ = nullptr;
};
