// The main window's handlers under their classic names, each forwarding to the session, and
// what the session shows and reads through the window.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "model/listing.h"
#include "ui/about_box.h"
#include "ui/bottom_layout.h"
#include "ui/drawing_area.h"
#include "ui/edit_dlg.h"
#include "ui/listing_view.h"
#include "ui/main_form.h"
#include "ui/seams.h"
#include "ui/structure_panel.h"
#include "ui/text.h"

// --- Connections ---------------------------------------------------------------------------

void TMainForm::onTriggered(QAction* action, void (TMainForm::*handler)()) {
  connect(action, &QAction::triggered, this,
          [this, handler] { Guard([this, handler] { (this->*handler)(); }); });
}

void TMainForm::connectCommands() {
  connectViewCommands();
  connectFileCommands();
  connectRunControls();
  connectRunMenu();
  connectExportCommands();
}

void TMainForm::connectViewCommands() {
  onTriggered(ui_.Exit1, &TMainForm::Exit1Click);
  onTriggered(ui_.About1, &TMainForm::About1Click);
  onTriggered(ui_.Help1, &TMainForm::Help1Click);
  onTriggered(ui_.RusHelp, &TMainForm::RusHelpClick);
  onTriggered(ui_.PolHelp, &TMainForm::PolHelpClick);
  onTriggered(ui_.Spiral1, &TMainForm::Spiral1Click);
  onTriggered(ui_.ShowSpin, &TMainForm::ShowSpinClick);
  onTriggered(ui_.ShowNumbersOfPoints, &TMainForm::ShowNumbersOfPointsClick);
  onTriggered(ui_.MoveToCenter, &TMainForm::MoveToCenterClick);
  onTriggered(ui_.Left1, &TMainForm::Left1Click);
  onTriggered(ui_.Right1, &TMainForm::Right1Click);
  onTriggered(ui_.Up1, &TMainForm::Up1Click);
  onTriggered(ui_.Down1, &TMainForm::Down1Click);

  const std::pair<QToolButton*, AngleButton> angles[] = {
      {ui_.DaoTeta, AngleButton::DaoTeta}, {ui_.DaoTeta1, AngleButton::DaoTeta1},
      {ui_.DaoPsi, AngleButton::DaoPsi},   {ui_.DaoPsi1, AngleButton::DaoPsi1},
      {ui_.DaoPhi, AngleButton::DaoPhi},   {ui_.DaoPhi1, AngleButton::DaoPhi1},
  };
  for (auto [button, angle] : angles)
    connect(button, &QToolButton::clicked, this,
            [this, angle = angle] { Guard([this, angle] { AngleClick(angle); }); });
  const std::pair<QToolButton*, void (TMainForm::*)()> others[] = {
      {ui_.DaoStop, &TMainForm::DaoStopClick},
      {ui_.DaoForvard, &TMainForm::DaoForvardClick},
      {ui_.DaoBack, &TMainForm::DaoBackClick},
  };
  for (auto [button, handler] : others)
    connect(button, &QToolButton::clicked, this,
            [this, handler = handler] { Guard([this, handler] { (this->*handler)(); }); });

  connect(ui_.TrackBar, &QSlider::valueChanged, this,
          [this](int position) { Guard([this, position] { TrackBarChange(position); }); });
  connect(ui_.Timer, &QTimer::timeout, this, [this] { Guard([this] { TimerTimer(); }); });
  ui_.Area->OnMouseDown = [this](MouseButton b, int x, int y) { FormMouseDown(b, x, y); };
  ui_.Area->OnMouseUp = [this](MouseButton b, int x, int y) { FormMouseUp(b, x, y); };
  ui_.DaonsTable->OnDoubleClick = [this] { Guard([this] { DaonsTableDblClick(); }); };
  ui_.Timer->start();
}

void TMainForm::connectFileCommands() {
  onTriggered(ui_.New1, &TMainForm::New1Click);
  onTriggered(ui_.Open1, &TMainForm::Open1Click);
  onTriggered(ui_.Save1, &TMainForm::Save1Click);
  onTriggered(ui_.Saveas1, &TMainForm::Saveas1Click);
  onTriggered(ui_.Daons1, &TMainForm::Daons1Click);
  connect(ui_.Null00, &QToolButton::clicked, this, [this] { Guard([this] { Null00Click(); }); });
  connectCommentary();
}

void TMainForm::connectRunControls() {
  connect(ui_.Go, &QPushButton::clicked, this, [this] { pressGo(); });
  runPanel_->OnTimeStepKey = [this](QChar& key) { EditDTKeyPress(key); };
  runPanel_->OnTimeDoubleClick = [this] { Guard([this] { LTimeDblClick(); }); };
  // Only a move to another control of this window leaves the box: a dialog or another
  // program taking the focus gives it back to the box.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if (old == ui_.EditDT && now && now->window() == this) Guard([this] { EditDTExit(); });
  });
}

// --- Start-up, paint, resize and the mouse -------------------------------------------------

void TMainForm::FormCreate() {
  session_.StartUp(OuterWidth(), PanTop());
}

void TMainForm::FormPaint() {
  Guard([this] { session_.Repaint(OuterWidth(), PanTop()); });
}

void TMainForm::FormResize() {
  Guard([this] {
    const BottomLayout fit = FitBottomControls(ui_.Panel1->x(), ui_.PageControl->height());
    ui_.FName->resize(fit.FNameWidth, ui_.FName->height());
    ui_.Comment->resize(fit.CommentWidth, fit.CommentHeight);
    ui_.PageControl->resize(fit.PageControlWidth, ui_.PageControl->height());
    ui_.DaonsTable->resize(fit.TableWidth, ui_.DaonsTable->height());
    ui_.DaonsTable->SetColumnWidth(fit.ColumnWidth);
    canvas_.Resize(ui_.Area->width(), ui_.Area->height(), palette().color(QPalette::Window));
    session_.Resize(OuterWidth(), PanTop());
  });
}

void TMainForm::FormMouseDown(MouseButton button, int x, int y) {
  session_.StartDrag(button, x, y);
}

void TMainForm::FormMouseUp(MouseButton button, int x, int y) {
  Guard([&] { session_.EndDrag(button, x, y); });
}

// --- The window's own commands -------------------------------------------------------------

void TMainForm::Exit1Click() {
  close();
}

void TMainForm::About1Click() {
  if (aboutBox_) aboutBox_->exec();
}

void TMainForm::Help1Click() {}

void TMainForm::RusHelpClick() {
  showHelpFile("ZevHlpru.hlp");
}

void TMainForm::PolHelpClick() {
  showHelpFile("ZevHlppl.hlp");
}

void TMainForm::showHelpFile(const QString& fileName) {
  const QString path = QDir(helpFolder_).filePath(fileName);
  if (!QFileInfo(path).isFile()) {
    ShowInformation(QString("The help file %1 was not found in %2.")
                        .arg(fileName, QDir::toNativeSeparators(helpFolder_)));
    return;
  }
  if (!Seams().OpenHelpFile(path))
    ShowInformation(
        QString("The help file %1 could not be shown.").arg(QDir::toNativeSeparators(path)));
}

void TMainForm::New1Click() {
  // The editor works on the live model; its OK has saved the structure and set both names.
  if (editDlg_ && editDlg_->exec() == QDialog::Accepted) session_.ShowNewStructure();
}

// --- Forwards to the session ---------------------------------------------------------------

void TMainForm::DaonsTableDblClick() {
  session_.ToggleListedVelocities();
}
void TMainForm::Spiral1Click() {
  session_.ShowSpiral();
}
void TMainForm::AngleClick(AngleButton button) {
  session_.Turn(button);
}
void TMainForm::DaoStopClick() {
  session_.StopTurning();
}
void TMainForm::DaoForvardClick() {
  session_.ZoomIn();
}
void TMainForm::DaoBackClick() {
  session_.ZoomOut();
}
void TMainForm::Left1Click() {
  session_.Shift(ShiftDirection::Left);
}
void TMainForm::Right1Click() {
  session_.Shift(ShiftDirection::Right);
}
void TMainForm::Up1Click() {
  session_.Shift(ShiftDirection::Up);
}
void TMainForm::Down1Click() {
  session_.Shift(ShiftDirection::Down);
}
void TMainForm::MoveToCenterClick() {
  session_.MoveToCentre();
}
void TMainForm::TimerTimer() {
  session_.SpinTick();
}
void TMainForm::TrackBarChange(int position) {
  session_.SetStepsFromSlider(position);
}
void TMainForm::GoClick() {
  session_.PressGo();
}
void TMainForm::EditDTExit() {
  session_.CommitTimeStep(FromQt(ui_.EditDT->text()));
}
void TMainForm::LTimeDblClick() {
  runPanel_->ToggleLiveTime();
}
void TMainForm::Open1Click() {
  askAboutTypedCommentary();
  session_.OpenStructure();
}
void TMainForm::Save1Click() {
  session_.SaveStructure();
}
void TMainForm::Saveas1Click() {
  session_.SaveStructureAs();
}
void TMainForm::Daons1Click() {
  session_.ReloadStartStructure();
}
void TMainForm::Null00Click() {
  session_.ResetVelocities();
}

void TMainForm::ShowSpinClick() {
  session_.ToggleSpin();
  ui_.ShowSpin->setChecked(session_.View().ShowSpinFlag);
}

void TMainForm::ShowNumbersOfPointsClick() {
  session_.ToggleNumbers();
  ui_.ShowNumbersOfPoints->setChecked(session_.View().ShowNumbersFlag);
}

void TMainForm::EditDTKeyPress(QChar& key) {
  const char16_t c = key.unicode();
  const bool passes = (c >= '0' && c <= '9') || c == 8 || c == ',' || c == '-' || c == '.';
  if (!passes) key = QChar(27);
}

// --- What the session shows and reads ------------------------------------------------------

void TMainForm::RefreshListing() {
  FillListing(m_, session_.ListsVelocities(), listing_.Grid());
  listing_.Refilled();
}

void TMainForm::ShowFileName(const std::string& text) {
  ui_.FName->setText(ToQt(text));
}
void TMainForm::ShowTimeStep(const std::string& text) {
  ui_.EditDT->setText(ToQt(text));
}
void TMainForm::ShowTime(int time) {
  ui_.LTime->setText(QString::number(time));
}
void TMainForm::EnableGo(bool enabled) {
  runPanel_->EnableGo(enabled);
  updateStepEnabled();
}
void TMainForm::EnableNull(bool enabled) {
  ui_.Null00->setEnabled(enabled);
}
void TMainForm::ShowVelocitiesReset() {
  runPanel_->ShowVelocitiesReset();
}
void TMainForm::ShowRunning(bool running) {
  running_ = running;
  runPanel_->ShowRunning(running);
  updateStepEnabled();
}
RunControls TMainForm::CurrentRunControls() {
  return runPanel_->Controls();
}

bool TMainForm::FrameDue() {
  return ui_.Area->FrameDue();
}

void TMainForm::AfterStep() {
  if (runPanel_->LiveTime()) ShowTime(m_.Time);
  if (ui_.ShowList->isChecked()) {
    FillListing(m_, session_.ListsVelocities(), listing_.Grid());
    listing_.RefilledAtDisplayPace();
  }
  samplePlot(false);
  QCoreApplication::processEvents();
}

void TMainForm::SyncView(ViewState& view) {
  view.Contour = ui_.Contour->isChecked();
  view.AreaRight = OuterWidth();
  view.AreaBottom = PanTop();
}
