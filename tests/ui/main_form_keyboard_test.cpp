// The main window worked with the keyboard alone: where Tab and the arrows take the focus, the
// menus by Alt and a letter, and the context menus by the keyboard.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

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
                                           MenuLetter{Qt::Key_H, "Help2"}),
                         [](const auto& info) { return std::string(info.param.menu); });

}  // namespace
