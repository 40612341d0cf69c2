#include "ui/paste_guard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <algorithm>
#include <functional>
#include <vector>

#include "ui/edit_dlg.h"
#include "window_test.h"

namespace {

// Every text entry of the main window and the editor.
struct Entry {
  const char* window;
  const char* name;
};
const Entry Entries[] = {{"main", "Comment"},       {"main", "EditDT"},  {"main", "FName"},
                         {"editor", "EditA"},       {"editor", "EditW"}, {"editor", "EditDT"},
                         {"editor", "EditFileName"}};

class PasteGuardTest : public WindowTest, public ::testing::WithParamInterface<Entry> {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ShowWindow();
    dlg_ = std::make_unique<TEditDlg>(m_, form_.get());
  }
  void TearDown() override {
    dlg_.reset();
    WindowTest::TearDown();
  }

  QWidget* Widget() {
    const Entry e = GetParam();
    QWidget* top =
        std::string(e.window) == "main" ? static_cast<QWidget*>(form_.get()) : dlg_.get();
    if (top == dlg_.get()) dlg_->show();
    auto* w = top->findChild<QWidget*>(e.name);
    EXPECT_NE(w, nullptr) << e.name;
    w->setFocus();
    return w;
  }
  static QString TextOf(QWidget* w) {
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) return memo->toPlainText();
    return qobject_cast<QLineEdit*>(w)->text();
  }
  // Where a middle click lands: the memo's text sits in its viewport.
  static QWidget* ClickTarget(QWidget* w) {
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) return memo->viewport();
    return w;
  }
  // The ways to paste the clipboard into a box: the keys and the box's menu.
  static std::vector<std::function<void()>> PastesInto(QLineEdit* box) {
    return {
        [box] { QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier); },
        [box] { QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier); },
        [box] {
          QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5),
                                 box->mapToGlobal(QPoint(5, 5)));
          QCoreApplication::sendEvent(box, &menu);
          auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
          ASSERT_NE(popup, nullptr);
          const auto actions = popup->actions();
          const auto paste = std::find_if(actions.begin(), actions.end(), [](QAction* a) {
            return a->text().startsWith("&Paste");
          });
          ASSERT_NE(paste, actions.end());
          ASSERT_TRUE((*paste)->isEnabled());
          (*paste)->trigger();
          popup->close();
        },
    };
  }
  // Both paste sources hold data with no formats at all, as X11 hands over an empty clipboard.
  static void EmptyClipboardAndSelection() {
    QClipboard* c = QGuiApplication::clipboard();
    c->setMimeData(new QMimeData, QClipboard::Clipboard);
    if (c->supportsSelection()) c->setMimeData(new QMimeData, QClipboard::Selection);
  }

  std::unique_ptr<TEditDlg> dlg_;
};

TEST_P(PasteGuardTest, PastingNothingLeavesTheTextAsItWas) {
  QWidget* w = Widget();
  const QString before = TextOf(w);
  EmptyClipboardAndSelection();
  QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(w, Qt::Key_Insert, Qt::ShiftModifier);
  QTest::mouseClick(ClickTarget(w), Qt::MiddleButton, {}, QPoint(5, 5));
  EXPECT_EQ(TextOf(w), before);
}

TEST_P(PasteGuardTest, PastingTextStillInsertsIt) {
  QWidget* w = Widget();
  QGuiApplication::clipboard()->setText("7");
  QTest::keyClick(w, Qt::Key_End);
  QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(TextOf(w).endsWith("7")) << TextOf(w).toStdString();
}

TEST_P(PasteGuardTest, ANumberBoxDropsTheBlanksAndLineEndsAroundAPaste) {
  const std::string name = GetParam().name;
  if (name == "Comment" || name == "FName" || name == "EditFileName")
    GTEST_SKIP() << "not a number";
  QWidget* w = Widget();
  QGuiApplication::clipboard()->setText(" 7\t\r\n");
  QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(TextOf(w), "7");
  QGuiApplication::clipboard()->setText("8 9\n");
  QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(TextOf(w), "8 9") << "a blank inside is kept, to be refused";
}

// A spreadsheet's cell comes with a line end: pasted over a value by the keys or by the box's
// menu, Ctrl+Z gives the value back, and an earlier edit stays to be undone after it.
TEST_P(PasteGuardTest, CtrlZTakesBackAPasteThatHadBlanksAroundIt) {
  const std::string name = GetParam().name;
  if (name == "Comment" || name == "FName" || name == "EditFileName")
    GTEST_SKIP() << "not a number";
  auto* box = qobject_cast<QLineEdit*>(Widget());
  const auto pastes = PastesInto(box);
  for (std::size_t k = 0; k < pastes.size(); ++k) {
    SCOPED_TRACE(k);
    box->setText("1");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, "2");
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QGuiApplication::clipboard()->setText(" 7,5\r\n");
    pastes[k]();
    EXPECT_EQ(box->text(), "7,5");
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->text(), "12");
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->text(), "1");
  }
}

// Pasted where the cursor stands, between typing: Ctrl+Z takes back the typing after it, the
// paste, and the typing before it, one at a time, and Ctrl+Shift+Z brings them back in turn.
TEST_P(PasteGuardTest, APasteBetweenTypingIsAnEditOfItsOwn) {
  const std::string name = GetParam().name;
  if (name == "Comment" || name == "FName" || name == "EditFileName")
    GTEST_SKIP() << "not a number";
  auto* box = qobject_cast<QLineEdit*>(Widget());
  const auto pastes = PastesInto(box);
  for (std::size_t k = 0; k < pastes.size(); ++k) {
    SCOPED_TRACE(k);
    box->setText("1");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, "2");
    QGuiApplication::clipboard()->setText(" 3\n");
    pastes[k]();
    QTest::keyClicks(box, "4");
    EXPECT_EQ(box->text(), "1234");
    for (const char* before : {"123", "12", "1"}) {
      QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
      EXPECT_EQ(box->text(), before);
    }
    for (const char* after : {"12", "123", "1234"}) {
      QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
      EXPECT_EQ(box->text(), after);
    }
  }
}

// A text dragged from elsewhere with a line end: dropped trimmed, and Ctrl+Z takes back the drop
// and then the typing before it.
TEST_P(PasteGuardTest, CtrlZTakesBackADropThatHadBlanksAroundIt) {
  const std::string name = GetParam().name;
  if (name == "Comment" || name == "FName" || name == "EditFileName")
    GTEST_SKIP() << "not a number";
  auto* box = qobject_cast<QLineEdit*>(Widget());
  if (!box->acceptDrops()) GTEST_SKIP() << "takes no drops";
  box->setText("12");
  QTest::keyClick(box, Qt::Key_End);
  QTest::keyClicks(box, "4");
  QTest::keyClick(box, Qt::Key_Home);
  QMimeData data;
  data.setText(" 3\r\n");
  const QPoint end(box->width() - 5, box->height() / 2);
  QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(box, &enter);
  QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(box, &drop);
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_EQ(box->text(), "1243");
  QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(box->text(), "124");
  QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(box->text(), "12");
}

// Where there is a selection to paste (X11), Ctrl+Shift+Insert pastes it, as in every other box.
TEST_P(PasteGuardTest, CtrlShiftInsertPastesTheSelection) {
  QClipboard* c = QGuiApplication::clipboard();
  if (!c->supportsSelection()) GTEST_SKIP() << "no selection to paste here";
  const std::string name = GetParam().name;
  if (name == "Comment") GTEST_SKIP() << "a memo";
  auto* box = qobject_cast<QLineEdit*>(Widget());
  box->setText("1");
  QTest::keyClick(box, Qt::Key_End);
  c->setText("7", QClipboard::Clipboard);
  c->setText("5", QClipboard::Selection);
  QTest::keyClick(box, Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(box->text(), "15");
  c->setMimeData(new QMimeData, QClipboard::Clipboard);
  QTest::keyClick(box, Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(box->text(), "155") << "an empty clipboard is no reason to refuse the selection";
}

INSTANTIATE_TEST_SUITE_P(EveryTextEntry, PasteGuardTest, ::testing::ValuesIn(Entries),
                         [](const auto& info) {
                           return std::string(info.param.window) + "_" + info.param.name;
                         });

// A box that has the focus as it is destroyed sends its focus-out through the filters while it
// is no longer a line edit; the sanitizers catch a filter that takes it for one.
TEST(PasteGuard, ABoxDestroyedWithTheFocusPassesItsLastEventsSafely) {
  QWidget window;
  auto* box = new QLineEdit(&window);
  TrimAroundPastes(box);
  window.show();
  QApplication::setActiveWindow(&window);
  box->setFocus();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  delete box;
  EXPECT_EQ(window.findChildren<QLineEdit*>().size(), 0);
}

TEST(PasteGuard, OnlyNonEmptyTextIsPastable) {
  EXPECT_FALSE(HoldsPastableText(nullptr));
  QMimeData empty;
  EXPECT_FALSE(HoldsPastableText(&empty));
  QMimeData blank;
  blank.setText("");
  EXPECT_FALSE(HoldsPastableText(&blank));
  QMimeData image;
  image.setData("image/png", "\x89PNG");
  EXPECT_FALSE(HoldsPastableText(&image));
  QMimeData text;
  text.setText("x");
  EXPECT_TRUE(HoldsPastableText(&text));
}

}  // namespace
