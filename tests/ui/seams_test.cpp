// The real file dialogs behind the seams, answered as a user would answer them.
#include "ui/seams.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <optional>
#include <ostream>
#include <string>

namespace {

struct ReplaceCase {
  const char* label;
  bool asks;                           // the choice's asksBeforeReplacing
  QMessageBox::StandardButton answer;  // to the question, where there is one
  bool chosen;                         // the dialog gives the old file's name
};

void PrintTo(const ReplaceCase& c, std::ostream* out) {
  *out << c.label;
}

class ReplacingAFile : public ::testing::TestWithParam<ReplaceCase> {};

// An Enter on the name offered must not replace an export without a question; the structure's
// dialogs never asked, and offer no name.
TEST_P(ReplacingAFile, IsAskedAboutWhereTheChoiceSaysSo) {
  const ReplaceCase c = GetParam();
  ResetSeams();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString old = dir.filePath("old.png");
  QFile file(old);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();

  // Enter in the file dialog, the case's answer to its question, and Cancel once it was No.
  QStringList questions;
  bool entered = false;
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      questions << box->text();
      box->button(c.answer)->click();
    } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      // Posted: the question's own loop runs inside the Enter, and a timer does not fire again
      // while its handler is still running.
      if (!entered) {
        entered = true;
        QTimer::singleShot(0, dialog, [dialog] { QTest::keyClick(dialog, Qt::Key_Return); });
      } else if (!questions.isEmpty()) {
        dialog->reject();
      }
    }
  });
  user.start(10);
  const std::optional<QString> chosen =
      Seams().ChooseSaveFile(nullptr, {.filter = "Pictures (*.png)|*.png",
                                       .defaultExtension = "png",
                                       .initial = old,
                                       .asksBeforeReplacing = c.asks});
  user.stop();

  ASSERT_EQ(questions.size(), c.asks ? 1 : 0);
  if (c.asks) {
    EXPECT_TRUE(questions[0].contains("old.png")) << questions[0].toStdString();
  }
  EXPECT_EQ(chosen, c.chosen ? std::optional<QString>(old) : std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, ReplacingAFile,
    ::testing::Values(ReplaceCase{"ExportAnsweredYes", true, QMessageBox::Yes, true},
                      ReplaceCase{"ExportAnsweredNo", true, QMessageBox::No, false},
                      ReplaceCase{"Structure", false, QMessageBox::Yes, true}),
    [](const auto& info) { return std::string(info.param.label); });

struct TypedCase {
  const char* label;
  bool save;
  const char* typed;   // into the dialog's name box, then Enter
  const char* chosen;  // the name the dialog gives, in the folder; nothing where it gives none
  bool asks = false;   // the choice's asksBeforeReplacing, a Yes to its question
  int boxes = 0;       // the questions and refusals the dialog showed
};

void PrintTo(const TypedCase& c, std::ostream* out) {
  *out << c.label;
}

class TypingAName : public ::testing::TestWithParam<TypedCase> {};

// Qt splits a typed name at its double quotes and took the part between them: a structure
// saved as `my "ring" 2` replaced ring.gwo without a question.
TEST_P(TypingAName, ChoosesTheNameAsTypedQuotesAndAll) {
  const TypedCase c = GetParam();
  ResetSeams();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const char* name : {"ring.gwo", "my \"ring\".gwo"}) {
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  ASSERT_TRUE(QDir(dir.path()).mkdir("\"sub\""));

  // Enter on the typed name, then Cancel: a dialog still open once Enter is done gives nothing.
  QStringList refusals;
  int enters = 0;
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      refusals << box->text();
      box->button(box->button(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok)->click();
    } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      if (enters++ > 0) return dialog->reject();
      QTimer::singleShot(0, dialog, [dialog, &c] {
        auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(edit, nullptr);
        edit->setText(c.typed);
        QTest::keyClick(edit, Qt::Key_Return);
      });
    }
  });
  user.start(10);
  const FileChoice choice{.filter = "Taons files (*.gwo)|*.gwo",
                          .defaultExtension = "gwo",
                          .initial = "",
                          .folder = dir.path(),
                          .asksBeforeReplacing = c.asks};
  const std::optional<QString> chosen =
      c.save ? Seams().ChooseSaveFile(nullptr, choice) : Seams().ChooseOpenFile(nullptr, choice);
  user.stop();

  EXPECT_EQ(chosen.value_or("(none)").toStdString(),
            c.chosen ? dir.filePath(c.chosen).toStdString() : "(none)");
  EXPECT_EQ(refusals.size(), c.boxes) << refusals.join("|").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, TypingAName,
    ::testing::Values(
        TypedCase{"SaveNew", true, "my \"ring\" 2", "my \"ring\" 2.gwo"},
        TypedCase{"SaveOverOld", true, "my \"ring\"", "my \"ring\".gwo"},
        TypedCase{"SaveOverOldAsked", true, "my \"ring\"", "my \"ring\".gwo", true, 1},
        TypedCase{"SaveNewAsksNothing", true, "new \"ring\"", "new \"ring\".gwo", true, 0},
        TypedCase{"SaveInFolder", true, "\"sub\"/b", "\"sub\"/b.gwo"},
        TypedCase{"SavePlain", true, "plain", "plain.gwo"},
        TypedCase{"Open", false, "my \"ring\".gwo", "my \"ring\".gwo"},
        TypedCase{"OpenMissing", false, "no \"ring\"", nullptr, false, 1}),
    [](const auto& info) { return std::string(info.param.label); });

// Stop When Settled and Stop After Steps ask through it: a number copied from a spreadsheet cell
// or a terminal line brings its line end, which the box kept, so the answer was refused.
TEST(AskText, APastedAnswerKeepsNoBlanksOrLineEndAroundIt) {
  ResetSeams();
  QString shown;
  QTimer::singleShot(0, [&shown] {
    auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* box = dialog->findChild<QLineEdit*>();
    ASSERT_NE(box, nullptr);
    QGuiApplication::clipboard()->setText(" \t2500\r\n");
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    shown = box->text();
    QTest::keyClick(box, Qt::Key_Return);
  });
  const std::optional<QString> answer = Seams().AskText(nullptr, "How many steps?", "10000");
  EXPECT_EQ(shown, "2500");
  EXPECT_EQ(answer, std::optional<QString>("2500"));
}

}  // namespace
