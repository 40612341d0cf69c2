// The main window worked with the keyboard alone: where Tab and the arrows take the focus, the
// menus by Alt and a letter, and the context menus by the keyboard.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>

#include "ui/listing_view.h"
#include "window_test.h"

namespace {

class KeyboardTest : public WindowTest {};

TEST_F(KeyboardTest, TabInTheMemoGoesOnToTheNextControlAndTypesNothing) {
  ShowWindowOnRing();
  Ui().PageControl->setCurrentWidget(Ui().TabSheet2);
  Activate();
  Ui().Comment->setFocus(Qt::TabFocusReason);
  const QString before = Ui().Comment->toPlainText();

  QTest::keyClick(Ui().Comment, Qt::Key_Tab);

  EXPECT_EQ(Ui().Comment->toPlainText(), before);
  EXPECT_FALSE(Ui().Comment->hasFocus());
  EXPECT_TRUE(questions_.isEmpty());
}

// E-Gravons and PES-Gravons lie under Contour; only the menu chooses them.
struct ArrowCase {
  const char* label;
  Qt::Key key;
  const char* law;  // the law chosen before the key
};

const ArrowCase ArrowCases[] = {
    {"UpUnderPE", Qt::Key_Up, "FormulaPE"},     {"LeftUnderPE", Qt::Key_Left, "FormulaPE"},
    {"DownUnderPE", Qt::Key_Down, "FormulaPE"}, {"RightUnderPE", Qt::Key_Right, "FormulaPE"},
    {"UpUnderPES", Qt::Key_Up, "FormulaPES"},   {"RightUnderPES", Qt::Key_Right, "FormulaPES"},
    {"LeftUnderE", Qt::Key_Left, "FormulaE"},   {"DownUnderE", Qt::Key_Down, "FormulaE"},
};

class FormulaArrow : public KeyboardTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(FormulaArrow, LeavesTheLawAndTheFocusOnTheShownButton) {
  const ArrowCase& c = GetParam();
  ShowWindowOnRing();
  Activate();
  Trigger(c.law);
  Ui().PEGravons->setFocus(Qt::TabFocusReason);

  QTest::keyClick(Ui().PEGravons, c.key);

  EXPECT_TRUE(form_->findChild<QAction*>(c.law)->isChecked());
  EXPECT_EQ(QApplication::focusWidget(), Ui().PEGravons);
}

INSTANTIATE_TEST_SUITE_P(KeyboardTest, FormulaArrow, ::testing::ValuesIn(ArrowCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace

namespace {

struct MenuLetter {
  Qt::Key letter;
  const char* menu;
};

class MenuByLetter : public KeyboardTest, public ::testing::WithParamInterface<MenuLetter> {};

TEST_P(MenuByLetter, AltAndTheTitlesFirstLetterOpensTheMenu) {
  ShowWindowOnRing();
  Activate();
  Ui().EditDT->setFocus();

  QTest::keyClick(QApplication::focusWidget(), GetParam().letter, Qt::AltModifier);

  QWidget* shown = QApplication::activePopupWidget();
  EXPECT_EQ(shown, form_->findChild<QMenu*>(GetParam().menu));
  if (shown) shown->close();
}

INSTANTIATE_TEST_SUITE_P(KeyboardTest, MenuByLetter,
                         ::testing::Values(MenuLetter{Qt::Key_F, "File1"},
                                           MenuLetter{Qt::Key_V, "View1"},
                                           MenuLetter{Qt::Key_R, "Run1"},
                                           MenuLetter{Qt::Key_T, "Tools1"},
                                           MenuLetter{Qt::Key_H, "Help2"}),
                         [](const auto& info) { return std::string(info.param.menu); });

}  // namespace

namespace {

// The items of the context menu that comes up on `key` in `control`, which is then closed.
QStringList ContextMenuOn(QWidget* control, QKeyCombination key) {
  QStringList items;
  bool shown = false;
  QTimer::singleShot(0, control, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    shown = true;
    for (const QAction* item : menu->actions())
      if (!item->isSeparator()) items << item->objectName();
    menu->close();
  });
  QTest::keyClick(control, key.key(), key.keyboardModifiers());
  QTest::qWait(20);
  EXPECT_TRUE(shown);
  return items;
}

TEST_F(KeyboardTest, ShiftF10OpensTheListingsMenuAsTheMenuKeyDoes) {
  ShowWindowOnRing();
  Activate();
  Ui().DaonsTable->setFocus(Qt::TabFocusReason);
  EXPECT_TRUE(ContextMenuOn(Ui().DaonsTable, Qt::SHIFT | Qt::Key_F10).contains("CopyListing"));
  EXPECT_EQ(form_->Plot(), nullptr) << "Shift+F10 is not F10";
}

TEST_F(KeyboardTest, ShiftF10OpensTheMemosMenu) {
  ShowWindowOnRing();
  Ui().PageControl->setCurrentWidget(Ui().TabSheet2);
  Activate();
  Ui().Comment->setFocus(Qt::TabFocusReason);
  EXPECT_FALSE(ContextMenuOn(Ui().Comment, Qt::SHIFT | Qt::Key_F10).isEmpty());
}

// The menu comes up at the current cell, by Shift+F10 and by the Menu key alike. Qt gives the
// Menu key's menu the cell's point in the listing's own coordinates, not its viewport's, which
// put it a row header's width to the left.
TEST_F(KeyboardTest, TheListingsMenuOpensAtTheCurrentCellByEitherKey) {
  ShowWindowOnRing();
  Activate();
  ListingView* listing = Ui().DaonsTable;
  listing->setFocus(Qt::TabFocusReason);
  const QModelIndex cell = listing->model()->index(1, 2);
  listing->setCurrentIndex(cell);
  const QRect at(listing->viewport()->mapToGlobal(listing->visualRect(cell).topLeft()),
                 listing->visualRect(cell).size());
  const std::function<void()> keys[] = {
      [&] { QTest::keyClick(listing, Qt::Key_F10, Qt::ShiftModifier); },
      // What Qt sends the control with the focus for the Menu key.
      [&] {
        const QPoint cursor = listing->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, cursor,
                                  listing->mapToGlobal(cursor));
        QCoreApplication::sendEvent(listing, &menuKey);
      },
  };
  for (const auto& key : keys) {
    int left = -1;
    QTimer::singleShot(0, form_.get(), [&] {
      QWidget* menu = QApplication::activePopupWidget();
      ASSERT_NE(menu, nullptr);
      left = menu->x();
      menu->close();
    });
    key();
    QTest::qWait(20);
    EXPECT_GE(left, at.left());
    EXPECT_LE(left, at.right());
  }
}

// The double-click's switch between positions and velocities, reached from the keyboard.
TEST_F(KeyboardTest, TheListingsMenuSwitchesBetweenPositionsAndVelocities) {
  ShowWindowOnRing();
  for (const char* header : {"u(x)", "X"}) {
    Activate();
    Ui().DaonsTable->setFocus(Qt::TabFocusReason);
    QTimer::singleShot(0, form_.get(), [] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      auto* toggle = menu->findChild<QAction*>("ShowVelocities");
      ASSERT_NE(toggle, nullptr);
      toggle->trigger();
      menu->close();
    });
    QTest::keyClick(Ui().DaonsTable, Qt::Key_F10, Qt::ShiftModifier);
    QTest::qWait(20);
    EXPECT_EQ(Cell(3, 0), header);
    EXPECT_EQ(form_->ShowVelocities(), std::string(header) == "u(x)");
  }
}

}  // namespace

namespace {

// The view pad's buttons and the velocity reset take no focus; their keys press them.
struct ButtonKeyCase {
  const char* label;
  QKeyCombination key;
  std::function<bool(const Model&)> effect;
};

const ButtonKeyCase ButtonKeyCases[] = {
    {"AltUp_DaoTeta", Qt::ALT | Qt::Key_Up, [](const Model& m) { return m.ViewTeta < 0; }},
    {"AltDown_DaoTeta1", Qt::ALT | Qt::Key_Down, [](const Model& m) { return m.ViewTeta > 0; }},
    {"AltLeft_DaoPhi", Qt::ALT | Qt::Key_Left, [](const Model& m) { return m.ViewPhi > 0; }},
    {"AltRight_DaoPhi1", Qt::ALT | Qt::Key_Right, [](const Model& m) { return m.ViewPhi < 0; }},
    {"AltPageUp_DaoPsi", Qt::ALT | Qt::Key_PageUp, [](const Model& m) { return m.ViewPsi < 0; }},
    {"AltPageDown_DaoPsi1", Qt::ALT | Qt::Key_PageDown,
     [](const Model& m) { return m.ViewPsi > 0; }},
    {"CtrlPlus_DaoForvard", Qt::CTRL | Qt::Key_Plus, [](const Model& m) { return m.Scale > 120; }},
    {"CtrlEqual_DaoForvard", Qt::CTRL | Qt::Key_Equal,
     [](const Model& m) { return m.Scale > 120; }},
    {"CtrlMinus_DaoBack", Qt::CTRL | Qt::Key_Minus, [](const Model& m) { return m.Scale < 120; }},
};

class ButtonKey : public KeyboardTest, public ::testing::WithParamInterface<ButtonKeyCase> {};

// With the focus in the time step box, whose editor might have kept the key.
TEST_P(ButtonKey, PressesItsButton) {
  const ButtonKeyCase& c = GetParam();
  ShowWindowOnRing();
  Activate();
  Ui().EditDT->setFocus(Qt::TabFocusReason);
  ASSERT_FALSE(c.effect(m_));
  QTest::keyClick(Ui().EditDT, c.key.key(), c.key.keyboardModifiers());
  EXPECT_TRUE(c.effect(m_));
}

INSTANTIATE_TEST_SUITE_P(KeyboardTest, ButtonKey, ::testing::ValuesIn(ButtonKeyCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(KeyboardTest, AltHomeStopsTheSpiralsTurning) {
  ShowWindow();  // no start file: the spiral
  Activate();
  m_.Teta = 0.25L;  // as a drag with ShowSpin on leaves it
  QTest::keyClick(form_.get(), Qt::Key_Home, Qt::AltModifier);
  EXPECT_EQ(m_.Teta, 0);
}

TEST_F(KeyboardTest, CtrlZeroSetsTheVelocitiesToZero) {
  Model s = ThreeTaons();
  s.DaoV[1] = s.NewV[1] = 0.5L;
  WriteRing(s);
  ShowWindow();
  Activate();
  saves_.push_back(QPath("still.gwo"));
  QTest::keyClick(form_.get(), Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(saveChoices_.size(), 1u);
  EXPECT_EQ(m_.DaoV[1], 0);
}

}  // namespace

namespace {

// After Alt alone the arrows move along the titles: the one they have reached is lit.
TEST_F(KeyboardTest, AltLightsTheTitleTheArrowsHaveReached) {
  ShowWindowOnRing();
  Activate();
  QMenuBar* bar = form_->menuBar();
  const QColor light = bar->palette().color(QPalette::Highlight);
  auto litIn = [&](const char* menu) {
    const QRect title = bar->actionGeometry(form_->findChild<QMenu*>(menu)->menuAction());
    const QImage picture = bar->grab(title).toImage();
    return CountOf(picture, light.rgb()) > title.width();
  };
  QTest::keyPress(form_.get(), Qt::Key_Alt);
  QTest::keyRelease(form_.get(), Qt::Key_Alt);
  ASSERT_TRUE(bar->hasFocus()) << "Alt alone gives the keys to the titles";
  EXPECT_TRUE(litIn("File1"));
  QTest::keyClick(bar, Qt::Key_Right);
  EXPECT_FALSE(litIn("File1"));
  EXPECT_TRUE(litIn("View1"));
  QTest::keyClick(bar, Qt::Key_Escape);
}

}  // namespace
