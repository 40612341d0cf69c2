// The main window: the drawing area, the listing, the run and view controls and the menu. Its
// handlers, under their classic names, forward to the session; its panels hold the widgets.
#pragma once

#include <QElapsedTimer>
#include <QKeySequence>
#include <QMainWindow>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "image/image_canvas.h"
#include "model/model.h"
#include "session/plot_samples.h"
#include "session/screen.h"
#include "session/session.h"
#include "simulation/run_step.h"
#include "ui/listing_model.h"
#include "ui/main_form_controls.h"
#include "ui/run_panel.h"
#include "ui/window_person.h"
#include "view/view_commands.h"
#include "view/view_state.h"

class EnergyPlot;
class QKeyEvent;
class QMenu;
class QMenuBar;
class TAboutBox;
class TEditDlg;

class TMainForm : public QMainWindow, private Screen {
  Q_OBJECT

 public:
  // Builds the window and runs FormCreate on `m`, which the window uses for its whole life.
  explicit TMainForm(Model& m, QWidget* parent = nullptr);
  ~TMainForm() override;

  // --- Its dialogs and files ---
  // The dialogs are created after the window, as at program start. Closing either of them
  // repaints the window it covered (RequestFormPaint).
  void SetAboutBox(TAboutBox* box);
  void SetEditDlg(TEditDlg* dlg);
  TEditDlg* EditDlg() const { return editDlg_; }
  // Where "ZevHlpru.hlp" and "ZevHlppl.hlp" are looked for.
  void SetHelpFolder(const QString& folder) { helpFolder_ = folder; }
  // <program folder>/../share/orvendel
  static QString DefaultHelpFolder();
  // The manual that "Tools" > "Manual" opens: the installed one, or the build's own.
  void SetManualPath(const QString& path) { manualPath_ = path; }
  static QString DefaultManualPath();
  // The example structures: installed beside the help files, or in the sources.
  static QString DefaultExamplesFolder();

  // --- What it shows ---
  const MainFormControls& Ui() const { return ui_; }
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
  // The window's outer width and the top of Pan in client coordinates: the drawing area's
  // right and bottom edges for the views, and the base of CenterX and CenterY.
  int OuterWidth() const;
  int PanTop() const;
  // OK: Enter presses Go (the classic default button); Cancel: Escape presses it.
  using ButtonKind = RunPanel::ButtonKind;
  ButtonKind GoKind() const { return runPanel_->GoKind(); }
  bool LiveTimeLabel() const { return runPanel_->LiveTime(); }
  // Set by every change of the memo's text, loads included; cleared only by CommentExit.
  bool CommentChanged() const { return session_.CommentChanged(); }
  // The plot beside the window, made by its first opening.
  EnergyPlot* Plot() const { return plot_; }

  // --- Services of the handlers ---
  // A repaint of the window as the windowing system would ask for it, after the handler that
  // is running now. Several requests before it runs give one repaint; a hidden window gets none.
  void RequestFormPaint();
  // The seams, each followed by the repaint that a closing box or dialog brings.
  void ShowError(const QString& message);
  void ShowInformation(const QString& message);
  // Runs a handler's body; an exception ends it there and is shown in the error box.
  void Guard(const std::function<void()>& body);

  // --- Handlers, each forwarding to the session (or to the window's own dialogs) ---
  void FormCreate();
  void FormPaint();
  void FormResize();
  void FormMouseDown(MouseButton button, int x, int y);
  void FormMouseUp(MouseButton button, int x, int y);
  // The view.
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
  // The run.
  void TrackBarChange(int position);
  // Idle: the running state and the run loop, returning when the loop has ended. Running:
  // back to the idle state, which ends the loop after its delivery of events.
  void GoClick();
  // A rejected character becomes the Escape character, which the box does not insert.
  void EditDTKeyPress(QChar& key);
  void EditDTExit();
  void LTimeDblClick();
  // "Run" > "Step" (F9) and "Run" > "Energy Plot" (F10).
  void Step1Click();
  void EnergyPlot1Click();
  void StopWhenSettled1Click();
  void StopAfterSteps1Click();
  // The structure and its commentary.
  void New1Click();
  void Open1Click();
  void Save1Click();
  void Saveas1Click();
  void Daons1Click();
  void Null00Click();
  void CommentChange();
  void CommentExit();
  // "Tools" > "Export Picture...": the drawing area as PNG (its pixels) or SVG (its shapes).
  void ExportPicture1Click();
  // "Run" > "Record Trajectory...": starts a recording into a chosen file, or ends it.
  void RecordTrajectory1Click();
  // The window's own commands.
  void Exit1Click();
  void About1Click();
  void Help1Click();
  void RusHelpClick();
  void PolHelpClick();
  // "Tools" > "Manual": the manual in the user's browser, or where it is.
  void Manual1Click();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Enter and Escape that no control took for itself press Go according to its kind.
  void keyPressEvent(QKeyEvent* event) override;
  // Closing during a run waits until Go has returned (Session::MayClose).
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
  std::optional<std::vector<std::string>> TypedCommentary() override;
  void StructureLoaded() override;
  RunControls CurrentRunControls() override;
  bool FrameDue() override;
  void BeforeRunStep() override;
  void AfterStep() override;
  void SyncView(ViewState& view) override;
  SvgCanvas ShownAsVectors() override;
  void SaveShownPixels(const std::string& name) override;
  void ShowRecordingStopped(const std::string& message, bool failed) override;
  void ShowStoppedItself(const std::string& message) override;
  void ShowNotice(const std::string& message) override;

  // Building the window.
  // A menu item under its objectName; with a shortcut, one of the window's, which also works in
  // the energy plot and before an editor's own keys (shortcutActions_).
  QAction* makeAction(QAction*& slot, const char* name, const QString& text,
                      const QKeySequence& key = {});
  // A menu of the menu bar, which Alt and `letter` opens, in the energy plot as well.
  QMenu* addTopMenu(QMenuBar* bar, const QString& title, const char* name, Qt::Key letter);
  void createActions();
  void createExportActions();
  void createMenus();
  void createRunMenu(QMenuBar* bar);
  void createPanels();
  void letShortcutsWin(QWidget* editor);
  // Aligns Pan to the bottom of the client area, Panel1 to the right of Pan, and the drawing
  // area above Pan.
  void alignPanels();
  void sizeToDesign();
  void centerOnScreen();
  void repaintWhenClosed(QWidget* dialog);

  // Connecting the controls to the handlers.
  void connectCommands();
  void connectViewCommands();
  void connectButtonKeys();
  void connectFileCommands();
  void connectCommentary();
  void connectRunControls();
  void connectRunMenu();
  void connectExportCommands();
  // Connects an action or button to a handler run under Guard.
  void onTriggered(QAction* action, void (TMainForm::*handler)());

  // Helpers of the handlers.
  void showHelpFile(const QString& fileName);
  // Enter while Go is of the OK kind, Escape while it is of the Cancel kind, with no modifier.
  bool pressesGo(const QKeyEvent* event) const;
  // Go's click under Guard; once Go has returned, the plot's last sample and a close that waited.
  void pressGo();
  // The menu items a run disables: Step, there while Go is and no run goes on, and Show Images
  // with its items.
  void updateRunCommands();
  void showStopsArmed();
  // A sample of the diagnostics for an open plot, at most as often as it costs little.
  void samplePlot(bool now);
  // The plot's sample of a structure loaded, once the load is done, if none was taken since.
  void sampleLoaded();

  Model& m_;
  QImageCanvas canvas_;
  ListingModel listing_;
  MainFormControls ui_;
  WindowPerson person_;
  Session session_;
  RunPanel* runPanel_ = nullptr;
  std::vector<QAction*> shortcutActions_;
  // Alt and a title's letter, which open the menus of the menu bar (addTopMenu).
  std::vector<QAction*> menuOpeners_;
  TAboutBox* aboutBox_ = nullptr;
  TEditDlg* editDlg_ = nullptr;
  QString helpFolder_;
  QString manualPath_;
  // Repaints: one asked for and not yet made; the native window's exposes watched; the
  // dialogs whose closing repaints the window.
  bool formPaintPending_ = false;
  bool watchingExposes_ = false;
  std::vector<QWidget*> coveringDialogs_;
  // Whether the run loop runs.
  bool running_ = false;
  // The energy plot and the pace of its samples.
  EnergyPlot* plot_ = nullptr;
  QElapsedTimer sinceSample_;
  SamplePace samplePace_;
  // A structure was loaded and the plot has not sampled it yet.
  bool loadedSampleDue_ = false;
};
