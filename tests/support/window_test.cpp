// The fixture of the main window's tests.
#include "window_test.h"

#include <QAction>
#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>

#include "model/structure_file.h"
#include "ui/edit_dlg.h"

// Drives the main window without a person. SetUp replaces the dialogs' seams with lambdas that
// record each question and take the reply from the fixture's queues through Next. A test then
// writes its files, calls ShowWindow, and acts through Trigger or the controls. TearDown undoes
// the set-up, and the helpers that use form_ need ShowWindow to have run first.
int CountOf(const QImage& image, QRgb color) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == color;
  return n;
}

namespace {

// The next scripted answer; none left is a cancel or a No.
template <class T>
T Next(std::deque<T>& answers) {
  // Value-initialised, so an empty queue yields nullopt for the optional answers and false for the
  // bool ones.
  T answer{};
  if (!answers.empty()) {
    std::swap(answer, answers.front());
    answers.pop_front();
  }
  return answer;
}

}  // namespace

void WindowTest::SetUp() {
  savedLocale_ = QLocale();
  QLocale::setDefault(QLocale::c());
  m_.StartFilePath = Path("Start.gwom");
  Seams().ChooseOpenFile = [this](QWidget*, const FileChoice& c) {
    openChoices_.push_back(c);
    return Next(opens_);
  };
  Seams().ChooseSaveFile = [this](QWidget*, const FileChoice& c) {
    saveChoices_.push_back(c);
    return Next(saves_);
  };
  Seams().AskText = [this](QWidget*, const QString& q, const QString&) {
    textQuestions_ << q;
    return Next(texts_);
  };
  Seams().Confirm = [this](QWidget*, const QString& q) {
    questions_ << q;
    return Next(confirms_);
  };
  Seams().ShowError = [this](QWidget*, const QString& s) { errors_ << s; };
  Seams().ShowInformation = [this](QWidget*, const QString& s) { infos_ << s; };
  Seams().ShowNotice = [this](QWidget*, const QString& s, bool warning, bool) {
    notices_ << s;
    noticeWarnings_ << warning;
  };
  Seams().OpenHelpFile = [this](const QString& path) {
    helps_ << path;
    return true;
  };
}

void WindowTest::TearDown() {
  // The window goes first, while the seams it may call still answer. The seams' lambdas hold this
  // fixture's pointer, so they must be reset before it dies.
  form_.reset();
  ResetSeams();
  QLocale::setDefault(savedLocale_);
}

void WindowTest::WriteStructure(const std::string& leaf, Model s) {
  WriteStructureFile(s, Path(leaf));
}

void WindowTest::WriteRing(Model s) {
  WriteStructure("ring.gwo", s);
  WriteStart(Path("ring.gwo"));
}

TMainForm& WindowTest::ShowWindow() {
  form_ = std::make_unique<TMainForm>(m_);
  form_->SetEditDlg(new TEditDlg(m_, form_.get()));
  form_->SetHelpFolder(QPath("help"));
  form_->SetManualPath(QPath("doc/manual.html"));
  form_->show();
  // EXPECT and not ASSERT, since a fatal assertion returns without a value and this function
  // returns a reference.
  EXPECT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  QCoreApplication::processEvents();
  return *form_;
}

void WindowTest::Activate() {
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
}

void WindowTest::Trigger(const char* action) {
  QAction* a = form_->findChild<QAction*>(action);
  ASSERT_NE(a, nullptr) << action;
  a->trigger();
}

void WindowTest::StopAfter(int steps) {
  // The window owns the timer, so a run that never gets that far leaves nothing behind.
  auto* stopper = new QTimer(form_.get());
  stopper->setInterval(0);
  QObject::connect(stopper, &QTimer::timeout, [this, steps, stopper] {
    // Tested at each timeout, which needs events to be processed during the run. With steps = 3,
    // Time 0, 1 and 2 return here, and 3 clicks Go.
    if (m_.Time < steps) return;
    // Deferred, because this code runs inside the timer's own signal.
    stopper->deleteLater();
    Ui().Go->click();
  });
  stopper->start();
}

void WindowTest::Settle() {
  // Handling one batch of events can post more, so a single pass might leave a follow-up repaint
  // waiting.
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

int WindowTest::RowsWithValues() const {
  int rows = 0;
  for (int r = 1; r <= MaxTaons; ++r) rows += !Cell(1, r).isEmpty();
  return rows;
}
