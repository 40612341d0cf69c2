// The main window: how it is built from its panels, its menu, and the window events.
#include "ui/main_form.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QWindow>
#include <algorithm>

#include "ui/about_box.h"
#include "ui/drawing_area.h"
#include "ui/edit_dlg.h"
#include "ui/listing_view.h"
#include "ui/placement.h"
#include "ui/program_icon.h"
#include "ui/structure_panel.h"
#include "ui/text.h"
#include "ui/view_pad.h"
#include "ui/window_style.h"

namespace {

// The client area at its designed size: Pan is 182 high, Panel1 243 wide.
constexpr int DesignClientWidth = 596;
constexpr int DesignClientHeight = 378;
constexpr int PanHeight = 182;
constexpr int Panel1Width = 243;
constexpr int PanBorder = 1;

// The client area below the menu bar; a change of its size re-fits the window.
class ClientArea : public QWidget {
 public:
  explicit ClientArea(QWidget* parent) : QWidget(parent) {}
  std::function<void()> OnResize;

 protected:
  void resizeEvent(QResizeEvent*) override {
    if (OnResize) OnResize();
  }
};

}  // namespace

TMainForm::TMainForm(Model& m, QWidget* parent)
    : QMainWindow(parent),
      m_(m),
      canvas_(WindowFont()),
      person_(this, [this] { RequestFormPaint(); }),
      session_(m, canvas_, person_, *this, LocaleDecimalSeparator()),
      helpFolder_(DefaultHelpFolder()),
      manualPath_(DefaultManualPath()) {
  setObjectName("MainForm");
  setAcceptDrops(true);
  setWindowTitle("Orvendel");
  setWindowIcon(ProgramIcon());
  setFont(WindowFont());
  canvas_.SetFont(font());
  listing_.SetSeparator(LocaleDecimalSeparator());

  createActions();
  createMenus();
  createPanels();
  // Every command connects before FormCreate: loading the commentary there counts as a
  // change of the memo.
  connectCommands();
  sizeToDesign();
  centerOnScreen();
  session_.SetExamplesFolder(FromQt(DefaultExamplesFolder()));
  FormCreate();
}

TMainForm::~TMainForm() {
  if (watchingExposes_ && windowHandle()) windowHandle()->removeEventFilter(this);
  // Hiding the dying window moves the focus; the application's focus signal must not reach
  // handlers of a window that is no longer whole.
  QObject::disconnect(qApp, nullptr, this, nullptr);
  // The dialogs may be our children, destroyed after our members are gone.
  for (QWidget* dialog : coveringDialogs_) {
    dialog->removeEventFilter(this);
    QObject::disconnect(dialog, nullptr, this, nullptr);
  }
}

void TMainForm::SetAboutBox(TAboutBox* box) {
  aboutBox_ = box;
  repaintWhenClosed(box);
}

void TMainForm::SetEditDlg(TEditDlg* dlg) {
  editDlg_ = dlg;
  repaintWhenClosed(dlg);
}

void TMainForm::repaintWhenClosed(QWidget* dialog) {
  if (!dialog) return;
  dialog->installEventFilter(this);
  coveringDialogs_.push_back(dialog);
  connect(dialog, &QObject::destroyed, this, [this, dialog] {
    std::erase(coveringDialogs_, dialog);
    if (static_cast<QWidget*>(aboutBox_) == dialog) aboutBox_ = nullptr;
    if (static_cast<QWidget*>(editDlg_) == dialog) editDlg_ = nullptr;
  });
}

QString TMainForm::DefaultHelpFolder() {
  return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/orvendel");
}

QString TMainForm::DefaultExamplesFolder() {
  const QString installed = DefaultHelpFolder() + "/examples";
#ifdef ORVENDEL_SOURCE_EXAMPLES
  // Started from the build tree, before an install.
  if (!QFileInfo(installed).isDir() && QFileInfo(ORVENDEL_SOURCE_EXAMPLES).isDir())
    return ORVENDEL_SOURCE_EXAMPLES;
#endif
  return installed;
}

// --- Building the window -------------------------------------------------------------------

void TMainForm::createActions() {
  auto make = [this](QAction*& slot, const char* name, const QString& text, QKeySequence key) {
    slot = Named(new QAction(text, this), name);
    if (!key.isEmpty()) {
      slot->setShortcut(key);
      shortcutActions_.push_back(slot);
    }
    return slot;
  };
  make(ui_.New1, "New1", "New", Qt::Key_F2);
  make(ui_.Open1, "Open1", "Open", Qt::Key_F3);
  make(ui_.Save1, "Save1", "Save", Qt::CTRL | Qt::Key_S);
  make(ui_.Saveas1, "Saveas1", "Save As ...", {});
  make(ui_.Exit1, "Exit1", "Exit", Qt::ALT | Qt::Key_X);
  make(ui_.Daons1, "Daons1", "Taons", Qt::Key_F5);
  make(ui_.Spiral1, "Spiral1", "Spiral", {});
  make(ui_.ShowSpin, "ShowSpin", "ShowSpin", Qt::Key_F6)->setCheckable(true);
  make(ui_.ShowNumbersOfPoints, "ShowNumbersOfPoints", "Show Numbers of Points", Qt::Key_F7)
      ->setCheckable(true);
  make(ui_.MoveToCenter, "MoveToCenter", "Move to center", Qt::Key_F8);
  make(ui_.Left1, "Left1", "Left", Qt::CTRL | Qt::Key_Left);
  make(ui_.Right1, "Right1", "Right", Qt::CTRL | Qt::Key_Right);
  make(ui_.Up1, "Up1", "Up", Qt::CTRL | Qt::Key_Up);
  make(ui_.Down1, "Down1", "Down", Qt::CTRL | Qt::Key_Down);
  make(ui_.Help1, "Help1", "English Help", Qt::Key_F1);
  make(ui_.RusHelp, "RusHelp", "Russian Help", Qt::CTRL | Qt::Key_F1);
  make(ui_.PolHelp, "PolHelp", "Poland Help", Qt::SHIFT | Qt::Key_F1);
  make(ui_.About1, "About1", "About", {});
  createExportActions();
}

void TMainForm::createMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName("MainMenu");
  bar->setNativeMenuBar(false);

  QMenu* file = Named(bar->addMenu("File"), "File1");
  file->addActions({ui_.New1, ui_.Open1, ui_.Save1, ui_.Saveas1, ui_.ExportPicture1});
  file->addSeparator();
  file->addAction(ui_.Exit1);

  QMenu* view = Named(bar->addMenu("View"), "View1");
  ui_.ImagesMenu = Named(view->addMenu("Show Images"), "Images");
  ui_.Images = Named(ui_.ImagesMenu->menuAction(), "Images");
  ui_.ImagesMenu->addActions({ui_.Daons1, ui_.Spiral1});
  view->addActions({ui_.ShowSpin, ui_.ShowNumbersOfPoints, ui_.MoveToCenter});

  // Not in the menu bar: its items answer only their shortcuts.
  auto* manager = Named(new QMenu("Manager", this), "Manager1");
  manager->addActions({ui_.Left1, ui_.Right1, ui_.Up1, ui_.Down1});

  createRunMenu(bar);
  ui_.RunMenu->addAction(ui_.RecordTrajectory1);
  ui_.RecordEveryMenu = Named(ui_.RunMenu->addMenu("Record Every"), "RecordEvery");
  ui_.RecordEveryMenu->addActions(
      {ui_.RecordEvery1, ui_.RecordEvery10, ui_.RecordEvery100, ui_.RecordEvery1000});

  QMenu* help = Named(bar->addMenu("Help"), "Help2");
  help->addActions({ui_.Help1, ui_.RusHelp, ui_.PolHelp, ui_.About1, ui_.Manual1});

  // Shortcuts of the window, whatever menu their items are in (or none shown).
  addActions({ui_.New1, ui_.Open1, ui_.Save1, ui_.Saveas1, ui_.Exit1, ui_.Daons1, ui_.Spiral1,
              ui_.ShowSpin, ui_.ShowNumbersOfPoints, ui_.MoveToCenter, ui_.Left1, ui_.Right1,
              ui_.Up1, ui_.Down1, ui_.Help1, ui_.RusHelp, ui_.PolHelp, ui_.About1});
}

void TMainForm::createPanels() {
  auto* client = new ClientArea(this);
  client->setObjectName("Client");
  ui_.Client = client;
  setCentralWidget(client);

  ui_.Area = Named(new DrawingArea(canvas_, client), "DrawingArea");
  canvas_.SetOnChange([this] { ui_.Area->UpdateAtDisplayPace(); });

  ui_.Bevel = Named(new QFrame(client), "Bevel");
  ui_.Bevel->setGeometry(0, 0, 4, 4);
  ui_.Bevel->hide();

  // The check box lies over the top of the picture and hides what is drawn under it.
  ui_.Blockade = Named(new QCheckBox("* Blockade Y, Z in positions - 41 -:- 44  and  Blockade X, "
                                     "Y, Z in positions - 45 -:- 48 *",
                                     client),
                       "Blockade");
  ui_.Blockade->setGeometry(0, 0, 593, 17);
  ui_.Blockade->setChecked(true);
  ui_.Blockade->setAutoFillBackground(true);

  ui_.Pan = Named(new QFrame(client), "Pan");
  ui_.Pan->setFrameStyle(QFrame::Panel | QFrame::Raised);
  ui_.Pan->setLineWidth(PanBorder);
  ui_.Pan->setAutoFillBackground(true);
  CreateStructurePanel(ui_, listing_);

  ui_.Panel1 = Named(new QFrame(ui_.Pan), "Panel1");
  ui_.Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  ui_.Panel1->setLineWidth(1);
  runPanel_ = new RunPanel(ui_, this);
  CreateViewPad(ui_);

  ui_.Timer = Named(new QTimer(this), "Timer");
  ui_.Timer->setInterval(300);

  for (QWidget* editor :
       std::initializer_list<QWidget*>{ui_.FName, ui_.EditDT, ui_.Comment, ui_.DaonsTable})
    letShortcutsWin(editor);
  client->OnResize = [this] {
    alignPanels();
    FormResize();
  };
}

// Editors take Ctrl+arrows for themselves; the window's shortcuts come first, as menu
// shortcuts do on the classic desktop.
void TMainForm::letShortcutsWin(QWidget* editor) {
  editor->installEventFilter(this);
}

void TMainForm::alignPanels() {
  const int w = ui_.Client->width(), h = ui_.Client->height();
  ui_.Pan->setGeometry(0, h - PanHeight, w, PanHeight);
  ui_.Panel1->setGeometry(w - PanBorder - Panel1Width, PanBorder, Panel1Width,
                          PanHeight - 2 * PanBorder);
  ui_.Area->setGeometry(0, 0, w, std::max(0, h - PanHeight));
  ui_.Blockade->raise();
}

void TMainForm::sizeToDesign() {
  resize(DesignClientWidth, DesignClientHeight + menuBar()->sizeHint().height());
  if (layout()) layout()->activate();
  alignPanels();
  canvas_.Resize(ui_.Area->width(), ui_.Area->height(), palette().color(QPalette::Window));
}

void TMainForm::centerOnScreen() {
  CentreOnScreen(this);
}

// --- Shared services of the handlers -------------------------------------------------------

int TMainForm::OuterWidth() const {
  return frameGeometry().width();
}

int TMainForm::PanTop() const {
  return ui_.Pan->y();
}

void TMainForm::RedrawCurrentView() {
  RedrawView(m_, canvas_, View());
}

void TMainForm::RequestFormPaint() {
  if (!isVisible() || formPaintPending_) return;
  formPaintPending_ = true;
  QTimer::singleShot(0, this, [this] {
    // An expose that came first has repainted already.
    if (!formPaintPending_) return;
    formPaintPending_ = false;
    FormPaint();
  });
}

void TMainForm::ShowError(const QString& message) {
  person_.ShowError(FromQt(message));
}

void TMainForm::ShowInformation(const QString& message) {
  person_.Inform(FromQt(message));
}

void TMainForm::Guard(const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception& e) {
    person_.ShowError(e.what());
  } catch (...) {
    person_.ShowError("Unknown error.");
  }
}

// --- Window events -------------------------------------------------------------------------

void TMainForm::showEvent(QShowEvent* event) {
  // The window's repaint requests arrive as exposes of its native window, which exists now.
  if (!watchingExposes_ && windowHandle()) {
    windowHandle()->installEventFilter(this);
    watchingExposes_ = true;
  }
  QMainWindow::showEvent(event);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Expose && watched == windowHandle()) {
    // The system asks for the window's contents: that is a paint, unlike our own drawing.
    if (windowHandle()->isExposed()) {
      formPaintPending_ = false;
      FormPaint();
    }
    return false;
  }
  if (event->type() == QEvent::Hide && std::find(coveringDialogs_.begin(), coveringDialogs_.end(),
                                                 watched) != coveringDialogs_.end()) {
    RequestFormPaint();
    return false;
  }
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence pressed(key->keyCombination());
    for (const QAction* action : shortcutActions_)
      if (action->isEnabled() && action->shortcut() == pressed) return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void TMainForm::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  const bool escape = event->key() == Qt::Key_Escape;
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (plain && ui_.Go->isEnabled() && ui_.Go->isVisible() &&
      ((enter && GoKind() == ButtonKind::Ok) || (escape && GoKind() == ButtonKind::Cancel))) {
    event->accept();
    ui_.Go->click();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

void TMainForm::closeEvent(QCloseEvent* event) {
  if (goClicksRunning_ > 0) {
    closeDeferred_ = true;
    event->ignore();
    return;
  }
  try {
    askAboutTypedCommentary();
  } catch (const std::exception& e) {
    // The text is still in the memo; closing now would lose it.
    person_.ShowError(e.what());
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

void TMainForm::askAboutTypedCommentary() {
  if (session_.CommentChanged() && ui_.Comment->document()->isModified()) CommentExit();
}

namespace {

// The one local structure file that a drag carries, or nothing: a drop opens only what File >
// Open is for, so a file dropped by mistake is refused before it is let go. While a dialog
// holds the program, nothing.
QString DraggedStructure(const QMimeData* data) {
  if (QApplication::activeModalWidget() || !data) return {};
  const QList<QUrl> urls = data->urls();
  if (urls.size() != 1 || !urls.front().isLocalFile()) return {};
  const QString path = urls.front().toLocalFile();
  return path.endsWith(".gwo", Qt::CaseInsensitive) ? path : QString();
}

}  // namespace

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  if (!DraggedStructure(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
  const QString path = DraggedStructure(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  // After the drop has ended, so that an error box does not hold the program it came from.
  QTimer::singleShot(0, this, [this, path] {
    Guard([this, &path] {
      askAboutTypedCommentary();
      session_.OpenStructureFile(FromQt(path));
    });
  });
}

void TMainForm::pressGo() {
  ++goClicksRunning_;
  Guard([this] { GoClick(); });
  --goClicksRunning_;
  // The plot ends on the state the run stopped at.
  if (goClicksRunning_ == 0) samplePlot(true);
  if (goClicksRunning_ == 0 && closeDeferred_) {
    closeDeferred_ = false;
    close();
  }
}
