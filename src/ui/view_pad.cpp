// The nine view buttons of Panel1: zoom, turn and stop, in three rows.
#include "ui/view_pad.h"

#include <QFrame>
#include <QToolButton>

#include "ui/main_form.h"
#include "ui/window_style.h"

void CreateViewPad(MainFormControls& ui) {
  struct Button {
    QToolButton* MainFormControls::*slot;
    const char* name;
    const char* caption;
    int left, top, width, fontPixels;
  };
  // Three rows from (12, 107): the two zoom buttons are wide, the turn buttons square.
  static const Button Buttons[] = {
      {&MainFormControls::DaoBack, "DaoBack", "\u2B08", 12, 107, 37, 19},
      {&MainFormControls::DaoTeta, "DaoTeta", "\u21E7", 49, 107, 23, 19},
      {&MainFormControls::DaoPsi, "DaoPsi", "\u2B00", 72, 107, 23, 19},
      {&MainFormControls::DaoPhi, "DaoPhi", "\u21E6", 26, 129, 23, 16},
      {&MainFormControls::DaoStop, "DaoStop", "", 49, 129, 23, 19},
      {&MainFormControls::DaoPhi1, "DaoPhi1", "\u21E8", 72, 129, 23, 16},
      {&MainFormControls::DaoForvard, "DaoForvard", "\u2B0B", 12, 151, 37, 19},
      {&MainFormControls::DaoTeta1, "DaoTeta1", "\u21E9", 49, 151, 23, 19},
      {&MainFormControls::DaoPsi1, "DaoPsi1", "\u2B03", 72, 151, 23, 19},
  };
  for (const Button& b : Buttons) {
    auto* button = Named(new QToolButton(ui.Panel1), b.name);
    button->setText(QString::fromUtf8(b.caption));
    button->setFont(ArrowFont(b.fontPixels));
    button->setGeometry(b.left, b.top, b.width, 22);
    // Speed buttons never take the focus from the control that has it.
    button->setFocusPolicy(Qt::NoFocus);
    ui.*b.slot = button;
  }
}
