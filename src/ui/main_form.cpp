// The main window: its construction, its dialogs and folders, and the services its handlers
// share.
#include "ui/main_form.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QTimer>
#include <QWindow>

#include "ui/about_box.h"
#include "ui/context_menu_key.h"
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
  new ContextMenuKey(this);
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
