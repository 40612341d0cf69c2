// The main window's panels and how they are laid out in the client area at its designed size.
#include <QCheckBox>
#include <QFrame>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "ui/drawing_area.h"
#include "ui/listing_view.h"
#include "ui/main_form.h"
#include "ui/placement.h"
#include "ui/structure_panel.h"
#include "ui/view_pad.h"
#include "ui/window_style.h"

namespace {

// The client area at its designed size: Pan is 182 high, Panel1 243 wide.
constexpr int DesignClientWidth = 596;
constexpr int DesignClientHeight = 378;
constexpr int PanHeight = 182;
constexpr int Panel1Width = 243;
constexpr int PanBorder = 1;

// The client area below the menu bar; a change of its size re-fits the window.
class ClientArea : public QWidget {
 public:
  explicit ClientArea(QWidget* parent) : QWidget(parent) {}
  std::function<void()> OnResize;

 protected:
  void resizeEvent(QResizeEvent*) override {
    if (OnResize) OnResize();
  }
};

}  // namespace

void TMainForm::createPanels() {
  auto* client = new ClientArea(this);
  client->setObjectName("Client");
  ui_.Client = client;
  setCentralWidget(client);

  ui_.Area = Named(new DrawingArea(canvas_, client), "DrawingArea");
  // What is drawn cannot be read out; the name at least says what it is and how it is moved.
  ui_.Area->setAccessibleName("Picture of the structure");
  ui_.Area->setAccessibleDescription(
      "Turn it with Alt and the arrow keys, Alt+Page Up and Alt+Page Down; zoom with Ctrl+plus "
      "and Ctrl+minus; shift it with Ctrl and the arrow keys");
  canvas_.SetOnChange([this] { ui_.Area->UpdateAtDisplayPace(); });

  ui_.Bevel = Named(new QFrame(client), "Bevel");
  ui_.Bevel->setGeometry(0, 0, 4, 4);
  ui_.Bevel->hide();

  // The check box lies over the top of the picture and hides what is drawn under it.
  ui_.Blockade = Named(new QCheckBox("* Blockade Y, Z in positions - 41 -:- 44  and  Blockade X, "
                                     "Y, Z in positions - 45 -:- 48 *",
                                     client),
                       "Blockade");
  ui_.Blockade->setGeometry(0, 0, 593, 17);
  ui_.Blockade->setChecked(true);
  ui_.Blockade->setToolTip("Keep taons 41 to 44 moving only along x, and taons 45 to 48 in place");
  ui_.Blockade->setAutoFillBackground(true);

  ui_.Pan = Named(new QFrame(client), "Pan");
  ui_.Pan->setFrameStyle(QFrame::Panel | QFrame::Raised);
  ui_.Pan->setLineWidth(PanBorder);
  ui_.Pan->setAutoFillBackground(true);
  CreateStructurePanel(ui_, listing_);

  ui_.Panel1 = Named(new QFrame(ui_.Pan), "Panel1");
  ui_.Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  ui_.Panel1->setLineWidth(1);
  runPanel_ = new RunPanel(ui_, this);
  CreateViewPad(ui_);

  ui_.Timer = Named(new QTimer(this), "Timer");
  ui_.Timer->setInterval(300);

  for (QWidget* editor :
       std::initializer_list<QWidget*>{ui_.FName, ui_.EditDT, ui_.Comment, ui_.DaonsTable})
    letShortcutsWin(editor);
  client->OnResize = [this] {
    alignPanels();
    FormResize();
  };
}

// Editors take Ctrl+arrows for themselves; the window's shortcuts come first, as menu
// shortcuts do on the classic desktop.
void TMainForm::letShortcutsWin(QWidget* editor) {
  editor->installEventFilter(this);
}

void TMainForm::alignPanels() {
  const int w = ui_.Client->width(), h = ui_.Client->height();
  ui_.Pan->setGeometry(0, h - PanHeight, w, PanHeight);
  ui_.Panel1->setGeometry(w - PanBorder - Panel1Width, PanBorder, Panel1Width,
                          PanHeight - 2 * PanBorder);
  ui_.Area->setGeometry(0, 0, w, std::max(0, h - PanHeight));
  ui_.Blockade->raise();
}

void TMainForm::sizeToDesign() {
  resize(DesignClientWidth, DesignClientHeight + menuBar()->sizeHint().height());
  if (layout()) layout()->activate();
  alignPanels();
  canvas_.Resize(ui_.Area->width(), ui_.Area->height(), palette().color(QPalette::Window));
}

void TMainForm::centerOnScreen() {
  CentreOnScreen(this);
}
