// The menu bar's style: the title that the keyboard has reached is lit.
#pragma once

#include <QProxyStyle>

// Fusion lights a title only while its menu is open or pointed at: after Alt, the arrows moved
// an unseen choice along the titles, and typed keys went to it.
class LitMenuBarStyle : public QProxyStyle {
 public:
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
};
