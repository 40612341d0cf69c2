#include "ui/covered_control.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QRadioButton>
#include <QStringList>
#include <QVariant>

namespace {

const char* const CoveredProperty = "orvendelCovered";

// Qt reports a widget shown as visible whatever lies over it, so a screen reader offered
// controls that no one can see, click or tab to.
class CoveredInterface : public QAccessibleWidget {
 public:
  CoveredInterface(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.invisible = true;
    s.offscreen = true;
    s.focusable = false;
    s.focused = false;
    if (auto* button = qobject_cast<QAbstractButton*>(widget()); button && button->isCheckable()) {
      s.checkable = true;
      s.checked = button->isChecked();
    }
    return s;
  }

  // Nor can an assistive tool give it the focus.
  QStringList actionNames() const override { return {}; }

  // The caption still names it, as it would a button hidden the usual way.
  QString text(QAccessible::Text t) const override {
    QString s = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && s.isEmpty())
      if (auto* button = qobject_cast<QAbstractButton*>(widget())) s = button->text().remove('&');
    return s;
  }
};

QAccessible::Role RoleOf(QWidget* w) {
  if (qobject_cast<QRadioButton*>(w)) return QAccessible::RadioButton;
  if (qobject_cast<QCheckBox*>(w)) return QAccessible::CheckBox;
  if (qobject_cast<QAbstractButton*>(w)) return QAccessible::Button;
  return QAccessible::Client;
}

QAccessibleInterface* CoveredFactory(const QString&, QObject* object) {
  auto* w = qobject_cast<QWidget*>(object);
  if (!w || !w->property(CoveredProperty).toBool()) return nullptr;
  return new CoveredInterface(w, RoleOf(w));
}

}  // namespace

void MarkCovered(QWidget* control) {
  static const bool installed = [] {
    QAccessible::installFactory(CoveredFactory);
    return true;
  }();
  (void)installed;
  control->setProperty(CoveredProperty, true);
  // An interface made before, as when a screen reader heard the caption set, goes, so that
  // the next one asked for is made here.
  QAccessibleInterface* made = QAccessible::queryAccessibleInterface(control);
  if (made && !dynamic_cast<CoveredInterface*>(made))
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}
