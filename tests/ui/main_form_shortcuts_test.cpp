// Every shortcut of the main window's menu, pressed on the active window, and its effect.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "model/structure_file.h"
#include "ui/edit_dlg.h"
#include "window_test.h"

namespace {

// What a case may change before its key and look at after it.
struct Window {
  Model& m;
  TMainForm& form;
  const std::string ring;
  const std::vector<FileChoice>& openChoices;
  const QStringList& infos;
  QWidget* modal = nullptr;  // the dialog that was up while the key was handled
};

struct ShortcutCase {
  const char* label;
  QKeyCombination key;
  std::function<void(Window&)> before;  // may be empty
  std::function<bool(const Window&)> effect;
};

// A modal dialog would hold the key's handler until it closes: note it, then cancel it.
void CancelTheDialogThatComesUp(Window& w) {
  QTimer::singleShot(0, &w.form, [&w] {
    w.modal = QApplication::activeModalWidget();
    if (auto* cancel = w.modal ? w.modal->findChild<QPushButton*>("CancelBtn") : nullptr)
      cancel->click();
  });
}

const ShortcutCase Cases[] = {
    {"F2_New", Qt::Key_F2, CancelTheDialogThatComesUp,
     [](const Window& w) { return w.modal && w.modal == w.form.EditDlg(); }},
    {"F3_Open", Qt::Key_F3, nullptr, [](const Window& w) { return w.openChoices.size() == 1; }},
    {"CtrlS_Save", Qt::CTRL | Qt::Key_S, [](Window& w) { w.m.DaoX[2] = 9.5L; },
     [](const Window& w) { return LoadStructure(w.ring).DaoX[2] == 9.5L; }},
    {"AltX_Exit", Qt::ALT | Qt::Key_X, nullptr,
     [](const Window& w) { return !w.form.isVisible(); }},
    {"F5_Taons", Qt::Key_F5, [](Window& w) { w.form.Ui().Spiral1->trigger(); },
     [](const Window& w) { return !w.m.SpiralMode; }},
    {"F6_ShowSpin", Qt::Key_F6, nullptr,
     [](const Window& w) { return w.form.View().ShowSpinFlag; }},
    {"F7_ShowNumbers", Qt::Key_F7, nullptr,
     [](const Window& w) { return w.form.View().ShowNumbersFlag; }},
    {"F8_MoveToCenter", Qt::Key_F8,
     [](Window& w) {
       w.m.ShiftX = 7;
       w.m.Scale = 50;
     },
     [](const Window& w) { return w.m.ShiftX == 0 && w.m.Scale == 120; }},
    {"CtrlLeft", Qt::CTRL | Qt::Key_Left, nullptr,
     [](const Window& w) { return w.m.ShiftX == -5; }},
    {"CtrlRight", Qt::CTRL | Qt::Key_Right, nullptr,
     [](const Window& w) { return w.m.ShiftX == 5; }},
    {"CtrlUp", Qt::CTRL | Qt::Key_Up, nullptr, [](const Window& w) { return w.m.ShiftY == -5; }},
    {"CtrlDown", Qt::CTRL | Qt::Key_Down, nullptr, [](const Window& w) { return w.m.ShiftY == 5; }},
    // No help files in the test's folder: each command names the one it looked for.
    {"CtrlF1_RussianHelp", Qt::CTRL | Qt::Key_F1, nullptr,
     [](const Window& w) { return w.infos.size() == 1 && w.infos[0].contains("ZevHlpru.hlp"); }},
    {"ShiftF1_PolishHelp", Qt::SHIFT | Qt::Key_F1, nullptr,
     [](const Window& w) { return w.infos.size() == 1 && w.infos[0].contains("ZevHlppl.hlp"); }},
};

class MainFormShortcut : public WindowTest, public ::testing::WithParamInterface<ShortcutCase> {};

TEST_P(MainFormShortcut, PressedOnTheWindowDoesItsCommand) {
  const ShortcutCase& c = GetParam();
  ShowWindowOnRing();
  Activate();
  Window w{m_, *form_, Path("ring.gwo"), openChoices_, infos_};
  if (c.before) c.before(w);
  ASSERT_FALSE(c.effect(w)) << "the effect is there before the key";
  QTest::keyClick(form_.get(), c.key.key(), c.key.keyboardModifiers());
  QCoreApplication::processEvents();
  EXPECT_TRUE(c.effect(w));
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join("; ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryMenuShortcut, MainFormShortcut, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
