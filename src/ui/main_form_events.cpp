// The main window's events: the system's exposes, shortcuts before the editors, Enter and Escape
// for Go (in the energy plot too), closing as the session allows, and structure files dropped on
// the window.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "ui/energy_plot.h"
#include "ui/main_form.h"
#include "ui/text.h"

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
  // Enter and Escape that nothing in the plot took are the window's.
  if (event->type() == QEvent::KeyPress && plot_ && watched == plot_ &&
      pressesGo(static_cast<QKeyEvent*>(event))) {
    event->accept();
    ui_.Go->click();
    return true;
  }
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence pressed(key->keyCombination());
    for (const QAction* action : shortcutActions_)
      if (action->isEnabled() && action->shortcut() == pressed) return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

bool TMainForm::pressesGo(const QKeyEvent* event) const {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  const bool escape = event->key() == Qt::Key_Escape;
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  return plain && ui_.Go->isEnabled() && ui_.Go->isVisible() &&
         ((enter && GoKind() == ButtonKind::Ok) || (escape && GoKind() == ButtonKind::Cancel));
}

void TMainForm::keyPressEvent(QKeyEvent* event) {
  if (pressesGo(event)) {
    event->accept();
    ui_.Go->click();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

void TMainForm::closeEvent(QCloseEvent* event) {
  if (!session_.MayClose()) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

namespace {

// The name of a local file as the bytes the system knows it by. toLocalFile reads the address
// as UTF-8, and a name in an 8-bit code page ("gr\xF6\xDFe.gwo" in Latin-1), which a file manager
// sends percent-encoded byte for byte, came back as another name that reached no file.
std::string LocalFileBytes(const QUrl& url) {
  std::string name =
      QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
  if (url.host().isEmpty()) return name;
  // As toLocalFile spells a file on another host.
  return "//" + FromQt(url.host()) + (name.empty() || name.front() == '/' ? "" : "/") + name;
}

// The one local structure file that a drag carries, or nothing: a drop opens only what File >
// Open is for, so a file dropped by mistake is refused before it is let go. While a dialog
// holds the program, nothing.
std::string DraggedStructure(const QMimeData* data) {
  if (QApplication::activeModalWidget() || !data) return {};
  const QList<QUrl> urls = data->urls();
  if (urls.size() != 1 || !urls.front().isLocalFile()) return {};
  const std::string path = LocalFileBytes(urls.front());
  // A folder that a file manager shows with the ending is no structure that Open could choose:
  // its drop left the spiral for a failed read and put the folder's name where Save writes.
  std::error_code failed;
  if (!ToQt(path).endsWith(".gwo", Qt::CaseInsensitive) ||
      std::filesystem::is_directory(path, failed))
    return {};
  return path;
}

}  // namespace

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  if (!DraggedStructure(event->mimeData()).empty()) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
  const std::string path = DraggedStructure(event->mimeData());
  if (path.empty()) return;
  event->acceptProposedAction();
  // After the drop has ended, so that an error box does not hold the program it came from.
  QTimer::singleShot(0, this,
                     [this, path] { Guard([this, &path] { session_.OpenStructureFile(path); }); });
}

void TMainForm::pressGo() {
  Guard([this] { GoClick(); });
  // A stop pressed on the last step asked for ends that stop as well, without its notice.
  showStopsArmed();
  if (session_.GoInProgress()) return;
  // The plot ends on the state the run stopped at.
  samplePlot(true);
  if (session_.CloseDueAfterGo()) close();
}
