// The help commands of the main window: which file each opens, and what it says when the file
// or the viewer is missing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include "window_test.h"

namespace {

using MainFormHelp = WindowTest;

TEST_F(MainFormHelp, F1DoesNothing) {
  ShowWindow();
  Activate();
  // A copy taken before the key, so that the view and file name can be compared afterwards.
  const Model before = m_;
  const QString fname = Ui().FName->text();
  QTest::keyClick(form_.get(), Qt::Key_F1);
  QCoreApplication::processEvents();
  EXPECT_TRUE(infos_.isEmpty());
  EXPECT_TRUE(errors_.isEmpty());
  EXPECT_TRUE(helps_.isEmpty());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(m_.ShiftX, before.ShiftX);
  EXPECT_EQ(m_.Scale, before.Scale);
  EXPECT_EQ(m_.FileName, before.FileName);
  EXPECT_EQ(Ui().FName->text(), fname);
}

// Each key is pressed twice: first with its file absent, when one message must name it, then with
// the file written, when it must be opened without a message. On the second pass the other
// language's file already exists, and the message must still name the missing one.
TEST_F(MainFormHelp, HelpCommandsOpenTheirFileOrSayWhichIsMissing) {
  ShowWindow();
  Activate();
  const std::pair<Qt::KeyboardModifier, const char*> cases[] = {
      {Qt::ControlModifier, "ZevHlpru.hlp"}, {Qt::ShiftModifier, "ZevHlppl.hlp"}};
  for (auto [modifier, file] : cases) {
    SCOPED_TRACE(file);
    // The lists gather over the whole test, so they are emptied before each count.
    infos_.clear();
    helps_.clear();
    QTest::keyClick(form_.get(), Qt::Key_F1, modifier);
    ASSERT_EQ(infos_.size(), 1);
    EXPECT_TRUE(infos_.front().contains(file)) << infos_.front().toStdString();
    EXPECT_TRUE(helps_.isEmpty());

    QDir().mkpath(QPath("help"));
    WriteBytes(Path("help/" + std::string(file)), "help");
    infos_.clear();
    QTest::keyClick(form_.get(), Qt::Key_F1, modifier);
    EXPECT_TRUE(infos_.isEmpty());
    ASSERT_EQ(helps_.size(), 1);
    EXPECT_EQ(helps_.front(), QPath("help/" + std::string(file)));
  }
}

TEST_F(MainFormHelp, HelpViewerThatFailsIsReported) {
  ShowWindow();
  QDir().mkpath(QPath("help"));
  WriteBytes(Path("help/ZevHlpru.hlp"), "help");
  // The file is there and only the viewer fails, so the message below cannot be the one for a
  // missing file.
  Seams().OpenHelpFile = [](const QString&) { return false; };
  Ui().RusHelp->trigger();
  ASSERT_EQ(infos_.size(), 1);
  EXPECT_TRUE(infos_.front().contains("ZevHlpru.hlp"));
}

}  // namespace
