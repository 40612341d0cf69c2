// The nine view buttons of Panel1: zoom, turn and stop, in three rows.
#include "ui/view_pad.h"

#include <QFrame>
#include <QToolButton>

#include "ui/main_form_controls.h"
#include "ui/window_style.h"

namespace {

// The picture shows X to the right and Z downwards; Y is the depth.
constexpr const char* TurnAboutX = "Turn about the horizontal axis (X)";
constexpr const char* TurnAboutY = "Turn in the picture's plane (about Y, the depth)";
constexpr const char* TurnAboutZ = "Turn about the vertical axis (Z)";

}  // namespace

void CreateViewPad(MainFormControls& ui) {
  struct Button {
    QToolButton* MainFormControls::*slot;
    const char* name;
    const char* caption;
    int left, top, width, fontPixels;
    const char* hint;    // the arrows alone do not say which axis they turn about
    const char* spoken;  // a screen reader would say the arrow's character, or nothing at all
  };
  // Three rows from (12, 107): the two zoom buttons are wide, the turn buttons square.
  static const Button Buttons[] = {
      {&MainFormControls::DaoBack, "DaoBack", "\u2B08", 12, 107, 37, 19, "Zoom out", "Zoom out"},
      {&MainFormControls::DaoTeta, "DaoTeta", "\u21E7", 49, 107, 23, 19, TurnAboutX,
       "Turn up about X"},
      {&MainFormControls::DaoPsi, "DaoPsi", "\u2B00", 72, 107, 23, 19, TurnAboutY,
       "Turn up and right about Y"},
      {&MainFormControls::DaoPhi, "DaoPhi", "\u21E6", 26, 129, 23, 16, TurnAboutZ,
       "Turn left about Z"},
      {&MainFormControls::DaoStop, "DaoStop", "", 49, 129, 23, 19, "Stop the spiral's turning",
       "Stop turning"},
      {&MainFormControls::DaoPhi1, "DaoPhi1", "\u21E8", 72, 129, 23, 16, TurnAboutZ,
       "Turn right about Z"},
      {&MainFormControls::DaoForvard, "DaoForvard", "\u2B0B", 12, 151, 37, 19, "Zoom in",
       "Zoom in"},
      {&MainFormControls::DaoTeta1, "DaoTeta1", "\u21E9", 49, 151, 23, 19, TurnAboutX,
       "Turn down about X"},
      {&MainFormControls::DaoPsi1, "DaoPsi1", "\u2B03", 72, 151, 23, 19, TurnAboutY,
       "Turn down and left about Y"},
  };
  for (const Button& b : Buttons) {
    auto* button = Named(new QToolButton(ui.Panel1), b.name);
    button->setText(QString::fromUtf8(b.caption));
    button->setFont(ArrowFont(b.fontPixels));
    button->setGeometry(b.left, b.top, b.width, 22);
    button->setToolTip(b.hint);
    button->setAccessibleName(b.spoken);
    // Speed buttons never take the focus from the control that has it.
    button->setFocusPolicy(Qt::NoFocus);
    ui.*b.slot = button;
  }
}
