// The fixture of the main window's tests: a folder of their own holding the start file, the C
// locale, the seams answering as a person who cancels unless a test scripted an answer, and the
// window, shown when the test has laid out its files.
#pragma once

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTest>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/model.h"
#include "structures.h"
#include "temp_folder.h"
#include "ui/main_form.h"
#include "ui/seams.h"

// The taons' dots and the spiral's labels are lime; the spiral is red and white.
inline constexpr QRgb Lime = qRgb(0, 255, 0);
inline constexpr QRgb Red = qRgb(255, 0, 0);

int CountOf(const QImage& image, QRgb color);
inline bool Shows(const QImage& image, QRgb color) {
  return CountOf(image, color) > 0;
}

// Processes events until `done` holds or two seconds have gone.
template <class F>
bool WaitFor(F done) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > 2000) return false;
    QTest::qWait(10);
  }
  return true;
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string Path(const std::string& leaf) const { return folder_ / leaf; }
  QString QPath(const std::string& leaf) const { return QString::fromStdString(Path(leaf)); }
  void WriteStart(const std::string& bytes) { WriteBytes(m_.StartFilePath, bytes); }
  // A start file that no write can make, whoever runs the test: its folder is a file.
  std::string UnwritableStartFile() const {
    WriteBytes(Path("plain-file"), "");
    return Path("plain-file/Start.gwom");
  }
  std::string StartFile() const { return ReadBytes(m_.StartFilePath); }
  void WriteStructure(const std::string& leaf, Model s = ThreeTaons());
  // ring.gwo holds `s`, and the start file names it.
  void WriteRing(Model s = ThreeTaons());

  // Creates the window on m_ (FormCreate runs) with an editor, as the program does, shows it
  // and lets its first repaint happen. Help files are looked for in the folder's "help", the
  // manual is "doc/manual.html" there.
  TMainForm& ShowWindow();
  // The window started on ring.gwo, holding `s`.
  TMainForm& ShowWindowOnRing(Model s = ThreeTaons()) {
    WriteRing(std::move(s));
    return ShowWindow();
  }
  // Only the active window answers its shortcuts.
  void Activate();
  // The menu command of that objectName.
  void Trigger(const char* action);
  // Lets the repaint that a closed box or dialog asked for run.
  void Settle();
  // Stops the run that the next press of Go starts once it has made `steps` steps.
  void StopAfter(int steps);

  const MainFormControls& Ui() const { return form_->Ui(); }
  QImage Picture() const { return form_->ImageCanvas().Image(); }
  QString Cell(int col, int row) const { return form_->Listing().CellText(col, row); }
  int RowsWithValues() const;

  TempFolder folder_;
  Model m_;
  std::unique_ptr<TMainForm> form_;
  // The person's answers, taken in order; none left is a cancel or a No.
  std::deque<std::optional<QString>> opens_, saves_, texts_;
  std::deque<bool> confirms_;
  // What the person was asked and told, and the help files shown.
  std::vector<FileChoice> openChoices_, saveChoices_;
  QStringList questions_, textQuestions_, errors_, infos_, helps_;
  // Messages that left the window working.
  QStringList notices_;
  QList<bool> noticeWarnings_;

 private:
  QLocale savedLocale_;
};
