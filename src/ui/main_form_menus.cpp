// The main window's menu bar and the actions of its menus, each with its shortcut.
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

#include "ui/main_form.h"
#include "ui/menu_bar_style.h"
#include "ui/window_style.h"

QAction* TMainForm::makeAction(QAction*& slot, const char* name, const QString& text,
                               const QKeySequence& key) {
  slot = Named(new QAction(text, this), name);
  if (key.isEmpty()) return slot;
  slot->setShortcut(key);
  shortcutActions_.push_back(slot);
  // On the window, so that the shortcut answers whatever menu its item is in, or none shown.
  addAction(slot);
  return slot;
}

QMenu* TMainForm::addTopMenu(QMenuBar* bar, const QString& title, const char* name,
                             Qt::Key letter) {
  QMenu* menu = Named(bar->addMenu(title), name);
  // Alt and the first letter of a title opens its menu, as the classic menu bar gave its
  // titles hotkeys of its own; the titles keep their captions.
  auto* open = new QAction(this);
  open->setShortcut(Qt::ALT | letter);
  connect(open, &QAction::triggered, bar, [bar, menu] {
    bar->setActiveAction(menu->menuAction());
    // Its first item lit, as a menu opened from the keyboard shows where the arrows start; not
    // a submenu, which would open and take the arrows (Run > Formula).
    const QList<QAction*> items = menu->actions();
    const auto first = std::find_if(items.begin(), items.end(), [](const QAction* item) {
      return !item->isSeparator() && item->isEnabled();
    });
    if (first != items.end() && !(*first)->menu()) menu->setActiveAction(*first);
  });
  addAction(open);
  // From the plot too, where the keys are while a run is watched: the menu opens here all the
  // same.
  menuOpeners_.push_back(open);
  return menu;
}

void TMainForm::createActions() {
  makeAction(ui_.New1, "New1", "New", Qt::Key_F2);
  makeAction(ui_.Open1, "Open1", "Open", Qt::Key_F3);
  makeAction(ui_.Save1, "Save1", "Save", Qt::CTRL | Qt::Key_S);
  makeAction(ui_.Saveas1, "Saveas1", "Save As ...", {});
  makeAction(ui_.Exit1, "Exit1", "Exit", Qt::ALT | Qt::Key_X);
  makeAction(ui_.Daons1, "Daons1", "Taons", Qt::Key_F5);
  makeAction(ui_.Spiral1, "Spiral1", "Spiral", {});
  makeAction(ui_.ShowSpin, "ShowSpin", "ShowSpin", Qt::Key_F6)->setCheckable(true);
  makeAction(ui_.ShowNumbersOfPoints, "ShowNumbersOfPoints", "Show Numbers of Points", Qt::Key_F7)
      ->setCheckable(true);
  makeAction(ui_.MoveToCenter, "MoveToCenter", "Move to center", Qt::Key_F8);
  makeAction(ui_.Left1, "Left1", "Left", Qt::CTRL | Qt::Key_Left);
  makeAction(ui_.Right1, "Right1", "Right", Qt::CTRL | Qt::Key_Right);
  makeAction(ui_.Up1, "Up1", "Up", Qt::CTRL | Qt::Key_Up);
  makeAction(ui_.Down1, "Down1", "Down", Qt::CTRL | Qt::Key_Down);
  makeAction(ui_.Help1, "Help1", "English Help", Qt::Key_F1);
  makeAction(ui_.RusHelp, "RusHelp", "Russian Help", Qt::CTRL | Qt::Key_F1);
  makeAction(ui_.PolHelp, "PolHelp", "Poland Help", Qt::SHIFT | Qt::Key_F1);
  makeAction(ui_.About1, "About1", "About", {});
  makeAction(ui_.Manual1, "Manual1", "Manual", {});
  createExportActions();
}

void TMainForm::createMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName("MainMenu");
  bar->setNativeMenuBar(false);
  auto* style = new LitMenuBarStyle;
  style->setParent(bar);
  bar->setStyle(style);

  QMenu* file = addTopMenu(bar, "File", "File1", Qt::Key_F);
  file->addActions({ui_.New1, ui_.Open1, ui_.Save1, ui_.Saveas1});
  file->addSeparator();
  file->addAction(ui_.Exit1);

  QMenu* view = addTopMenu(bar, "View", "View1", Qt::Key_V);
  ui_.ImagesMenu = Named(view->addMenu("Show Images"), "Images");
  ui_.Images = Named(ui_.ImagesMenu->menuAction(), "Images");
  ui_.ImagesMenu->addActions({ui_.Daons1, ui_.Spiral1});
  view->addActions({ui_.ShowSpin, ui_.ShowNumbersOfPoints, ui_.MoveToCenter});

  // Not in the menu bar: its items answer only their shortcuts.
  auto* manager = Named(new QMenu("Manager", this), "Manager1");
  manager->addActions({ui_.Left1, ui_.Right1, ui_.Up1, ui_.Down1});

  createRunMenu(bar);
  ui_.RunMenu->addAction(ui_.RecordTrajectory1);
  ui_.RecordEveryMenu = Named(ui_.RunMenu->addMenu("Record Every"), "RecordEvery");
  ui_.RecordEveryMenu->addActions(
      {ui_.RecordEvery1, ui_.RecordEvery10, ui_.RecordEvery100, ui_.RecordEvery1000});

  // What the program adds beside the classic menus, whose items stay as they were.
  QMenu* tools = addTopMenu(bar, "Tools", "Tools1", Qt::Key_T);
  tools->addActions({ui_.ExportPicture1, ui_.Manual1});

  QMenu* help = addTopMenu(bar, "Help", "Help2", Qt::Key_H);
  help->addActions({ui_.Help1, ui_.RusHelp, ui_.PolHelp, ui_.About1});
}
