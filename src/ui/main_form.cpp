// The main window: its construction, its dialogs and folders, the services its handlers share,
// and the window events.
#include "ui/main_form.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <algorithm>

#include "ui/about_box.h"
#include "ui/edit_dlg.h"
#include "ui/program_icon.h"
#include "ui/text.h"
#include "ui/window_style.h"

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
