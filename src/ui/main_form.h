// The main window: the drawing area, the listing, the run and view controls and the menu. Its
// handlers, under their classic names, forward to the session; its panels hold the widgets.
#pragma once

#include <QElapsedTimer>
#include <QIcon>
#include <QMainWindow>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "image/image_canvas.h"
#include "model/commentary_file.h"
#include "model/model.h"
#include "session/screen.h"
#include "session/session.h"
#include "simulation/run_step.h"
#include "ui/listing_model.h"
#include "ui/run_panel.h"
#include "ui/seams.h"
#include "ui/window_person.h"
#include "view/view_commands.h"
#include "view/view_state.h"

class DrawingArea;
class ListingView;
class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QTimer;
class QToolButton;
class RoundShape;
class EnergyPlot;
class TAboutBox;
class TEditDlg;

// Every control and menu item of the window, under the name it carries as its objectName.
struct MainFormControls {
  QWidget* Client = nullptr;  // the client area below the menu bar
  DrawingArea* Area = nullptr;
  QFrame* Bevel = nullptr;
  QCheckBox* Blockade = nullptr;
  QFrame* Pan = nullptr;
  QTabWidget* PageControl = nullptr;
  QWidget* TabSheet1 = nullptr;
  QWidget* TabSheet2 = nullptr;
  ListingView* DaonsTable = nullptr;
  QPlainTextEdit* Comment = nullptr;
  QLineEdit* FName = nullptr;
  QFrame* Panel1 = nullptr;
  QGroupBox* RadioGroup1 = nullptr;
  QRadioButton* PEGravons = nullptr;
  QRadioButton* EGravons = nullptr;
  QRadioButton* PESGravons = nullptr;
  QCheckBox* Contour = nullptr;
  QLabel* LTime = nullptr;
  QLabel* Label1 = nullptr;
  QCheckBox* ShowList = nullptr;
  QCheckBox* Cool = nullptr;
  QToolButton* Null00 = nullptr;
  QLabel* DtLabel = nullptr;
  QLineEdit* EditDT = nullptr;
  QSlider* TrackBar = nullptr;
  QToolButton* DaoBack = nullptr;
  QToolButton* DaoTeta = nullptr;
  QToolButton* DaoPsi = nullptr;
  QToolButton* DaoPhi = nullptr;
  QToolButton* DaoStop = nullptr;
  QToolButton* DaoPhi1 = nullptr;
  QToolButton* DaoForvard = nullptr;
  QToolButton* DaoTeta1 = nullptr;
  QToolButton* DaoPsi1 = nullptr;
  RoundShape* ShapeLime = nullptr;
  RoundShape* ShapeRed = nullptr;
  QPushButton* Go = nullptr;
  QTimer* Timer = nullptr;

  QAction* New1 = nullptr;
  QAction* Open1 = nullptr;
  QAction* Save1 = nullptr;
  QAction* Saveas1 = nullptr;
  QAction* Exit1 = nullptr;
  QMenu* ImagesMenu = nullptr;  // "Show Images"; its menu action is Images
  QAction* Images = nullptr;
  QAction* Daons1 = nullptr;
  QAction* Spiral1 = nullptr;
  QAction* ShowSpin = nullptr;
  QAction* ShowNumbersOfPoints = nullptr;
  QAction* MoveToCenter = nullptr;
  QAction* Left1 = nullptr;
  QAction* Right1 = nullptr;
  QAction* Up1 = nullptr;
  QAction* Down1 = nullptr;
  QAction* Help1 = nullptr;
  QAction* RusHelp = nullptr;
  QAction* PolHelp = nullptr;
  QAction* About1 = nullptr;

  // The "Run" menu, beside the classic ones.
  QMenu* RunMenu = nullptr;
  QMenu* FormulaMenu = nullptr;
  QAction* FormulaPE = nullptr;
  QAction* FormulaE = nullptr;
  QAction* FormulaPES = nullptr;
  QAction* Step1 = nullptr;
  QAction* EnergyPlot1 = nullptr;
  QAction* StopWhenSettled1 = nullptr;
  QAction* StopAfterSteps1 = nullptr;

  // What leaves the program: "File" > "Export Picture...", "Run" > "Record Trajectory...",
  // "Help" > "Manual".
  QAction* ExportPicture1 = nullptr;
  QAction* RecordTrajectory1 = nullptr;
  // Run > Record Every: how many steps apart the frames of the next recording are.
  QMenu* RecordEveryMenu = nullptr;
  QAction* RecordEvery1 = nullptr;
  QAction* RecordEvery10 = nullptr;
  QAction* RecordEvery100 = nullptr;
  QAction* RecordEvery1000 = nullptr;
  QAction* Manual1 = nullptr;
};

class TMainForm : public QMainWindow, private Screen {
  Q_OBJECT

 public:
  // Builds the window and runs FormCreate on `m`, which the window uses for its whole life.
  explicit TMainForm(Model& m, QWidget* parent = nullptr);
  ~TMainForm() override;

  // The dialogs are created after the window, as at program start. Closing either of them
  // repaints the window it covered (RequestFormPaint).
  void SetAboutBox(TAboutBox* box);
  void SetEditDlg(TEditDlg* dlg);
  TEditDlg* EditDlg() const { return editDlg_; }
  // Where "ZevHlpru.hlp" and "ZevHlppl.hlp" are looked for.
  void SetHelpFolder(const QString& folder) { helpFolder_ = folder; }
  const QString& HelpFolder() const { return helpFolder_; }
  // <program folder>/../share/orvendel
  static QString DefaultHelpFolder();
  // The manual that "Help" > "Manual" opens: the installed one, or the build's own.
  void SetManualPath(const QString& path) { manualPath_ = path; }
  const QString& ManualPath() const { return manualPath_; }
  static QString DefaultManualPath();
  // The example structures: installed beside the help files, or in the sources.
  static QString DefaultExamplesFolder();

  const MainFormControls& Ui() const { return ui_; }
  Model& TheModel() { return m_; }
  Session& TheSession() { return session_; }
  // The view state with its mirrors of the window brought up to date: use it for every drawing.
  ViewState& View() { return session_.View(); }
  Canvas& DrawingCanvas() { return canvas_; }
  const QImageCanvas& ImageCanvas() const { return canvas_; }
  // The current view, spiral or taons, drawn now.
  void RedrawCurrentView();
  // FillListing into the grid; the table repaints at the display's pace.
  void RefreshListing() override;
  ListingModel& Listing() { return listing_; }
  bool ShowVelocities() const { return session_.ListsVelocities(); }
  char DecimalSeparator() const { return listing_.Separator(); }
  // The window's outer width and the top of Pan in client coordinates: the drawing area's
  // right and bottom edges for the views, and the base of CenterX and CenterY.
  int OuterWidth() const;
  int PanTop() const;

  // A repaint of the window as the windowing system would ask for it, after the handler that
  // is running now. Several requests before it runs give one repaint; a hidden window gets none.
  void RequestFormPaint();

  // The seams, each followed by the repaint that a closing box or dialog brings.
  void ShowError(const QString& message);
  void ShowInformation(const QString& message);
  // Runs a handler's body; an exception ends it there and is shown in the error box.
  void Guard(const std::function<void()>& body);

  // OK: Enter presses Go (the classic default button); Cancel: Escape presses it.
  using ButtonKind = RunPanel::ButtonKind;
  ButtonKind GoKind() const { return runPanel_->GoKind(); }
  bool LiveTimeLabel() const { return runPanel_->LiveTime(); }
  // Set by every change of the memo's text, loads included; cleared only by CommentExit.
  bool CommentChanged() const { return session_.CommentChanged(); }

  // Handlers, each forwarding to the session (or to the window's own dialogs).
  void FormCreate();
  void FormPaint();
  void FormResize();
  void FormMouseDown(MouseButton button, int x, int y);
  void FormMouseUp(MouseButton button, int x, int y);
  void Exit1Click();
  void About1Click();
  void Help1Click();
  void RusHelpClick();
  void PolHelpClick();
  void DaonsTableDblClick();
  void Spiral1Click();
  void AngleClick(AngleButton button);
  void DaoStopClick();
  void DaoForvardClick();
  void DaoBackClick();
  void Left1Click();
  void Right1Click();
  void Up1Click();
  void Down1Click();
  void MoveToCenterClick();
  void ShowSpinClick();
  void ShowNumbersOfPointsClick();
  void TimerTimer();
  void TrackBarChange(int position);
  // Idle: the running state and the run loop, returning when the loop has ended. Running:
  // back to the idle state, which ends the loop after its delivery of events.
  void GoClick();
  // A rejected character becomes the Escape character, which the box does not insert.
  void EditDTKeyPress(QChar& key);
  void EditDTExit();
  void LTimeDblClick();
  void New1Click();
  void Open1Click();
  void Save1Click();
  void Saveas1Click();
  void Daons1Click();
  void Null00Click();
  void CommentChange();
  void CommentExit();
  // "Run" > "Step" (F9) and "Run" > "Energy Plot" (F10).
  void Step1Click();
  void EnergyPlot1Click();
  void StopWhenSettled1Click();
  void StopAfterSteps1Click();
  // "File" > "Export Picture...": the drawing area as PNG (its pixels) or SVG (its shapes).
  void ExportPicture1Click();
  // "Run" > "Record Trajectory...": starts a recording into a chosen file, or ends it.
  void RecordTrajectory1Click();
  // "Help" > "Manual": the manual in the user's browser, or where it is.
  void Manual1Click();
  // The plot beside the window, made by its first opening.
  EnergyPlot* Plot() const { return plot_; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Enter and Escape that no control took for itself press Go according to its kind.
  void keyPressEvent(QKeyEvent* event) override;
  // Closing during a run waits until the outermost GoClick has returned.
  void closeEvent(QCloseEvent* event) override;
  // A structure file dropped on the window opens as File > Open would open it.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // What the session shows and reads through the window.
  void ShowFileName(const std::string& text) override;
  void ShowTimeStep(const std::string& text) override;
  void ShowTime(int time) override;
  void EnableGo(bool enabled) override;
  void EnableNull(bool enabled) override;
  void ShowVelocitiesReset() override;
  void ShowRunning(bool running) override;
  void ShowCommentary(const std::vector<std::string>& lines) override;
  void StructureLoaded() override;
  RunControls CurrentRunControls() override;
  bool FrameDue() override;
  void AfterStep() override;
  void SyncView(ViewState& view) override;
  void ShowRecordingStopped(const std::string& why) override;
  void ShowStoppedItself(const std::string& message) override;

  void createActions();
  void createMenus();
  void createPanels();
  void connectCommands();
  void connectViewCommands();
  void connectFileCommands();
  void connectRunControls();
  void letShortcutsWin(QWidget* editor);
  // Aligns Pan to the bottom of the client area, Panel1 to the right of Pan, and the drawing
  // area above Pan.
  void alignPanels();
  void sizeToDesign();
  void centerOnScreen();
  void showHelpFile(const QString& fileName);
  void repaintWhenClosed(QWidget* dialog);
  // Connects an action or button to a handler run under Guard.
  void onTriggered(QAction* action, void (TMainForm::*handler)());
  // Go's click under Guard, counting the GoClicks in progress.
  void pressGo();
  // Text typed into the memo and not yet answered for: closing the window or loading another
  // commentary would lose it without a word, so the memo's question is asked first.
  void askAboutTypedCommentary();
  void createRunMenu(QMenuBar* bar);
  void createExportActions();
  void connectExportCommands();
  void connectRunMenu();
  // Step is there while Go is and no run goes on.
  void updateStepEnabled();
  void showStopsArmed();
  // A sample of the diagnostics for an open plot, at most as often as it costs little.
  void samplePlot(bool now);

  Model& m_;
  QImageCanvas canvas_;
  ListingModel listing_;
  MainFormControls ui_;
  WindowPerson person_;
  Session session_;
  RunPanel* runPanel_ = nullptr;
  std::vector<QAction*> shortcutActions_;
  TAboutBox* aboutBox_ = nullptr;
  TEditDlg* editDlg_ = nullptr;
  QString helpFolder_;
  QString manualPath_;
  // The names last chosen in the export dialogs since the last load.
  std::string pictureDialogName_, trajectoryDialogName_;
  bool formPaintPending_ = false;
  bool watchingExposes_ = false;
  std::vector<QWidget*> coveringDialogs_;
  int goClicksRunning_ = 0;
  bool closeDeferred_ = false;
  bool running_ = false;
  EnergyPlot* plot_ = nullptr;
  QElapsedTimer sinceSample_;
  qint64 sampleCostNs_ = 0;
};
