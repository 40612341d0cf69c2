// The menu bar's style: a title chosen from the keyboard is drawn as an open one.
#include "ui/menu_bar_style.h"

#include <QStyleOptionMenuItem>
#include <QWidget>

void LitMenuBarStyle::drawControl(ControlElement element, const QStyleOption* option,
                                  QPainter* painter, const QWidget* widget) const {
  // The bar has the focus only while the keyboard moves along its titles.
  if (element == CE_MenuBarItem && (option->state & State_Selected) && widget &&
      widget->hasFocus()) {
    if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
      QStyleOptionMenuItem lit = *item;
      lit.state |= State_Sunken;
      QProxyStyle::drawControl(element, &lit, painter, widget);
      return;
    }
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}
