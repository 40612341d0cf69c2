#include "ui/text.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

// The model's numbers are ASCII text: a separator that is not ASCII gives way to a full stop, in
// the listing and in the editor alike.
TEST(LocaleDecimalSeparator, IsTheLocalesWhereItIsAsciiAndAFullStopElsewhere) {
  struct Case {
    QLocale locale;
    char separator;
  };
  const Case cases[] = {{QLocale::c(), '.'},
                        {QLocale(QLocale::German, QLocale::Germany), ','},
                        {QLocale(QLocale::Arabic, QLocale::Egypt), '.'}};
  const QLocale before;
  for (const Case& c : cases) {
    QLocale::setDefault(c.locale);
    EXPECT_EQ(LocaleDecimalSeparator(), c.separator) << c.locale.name().toStdString();
  }
  QLocale::setDefault(before);
}

}  // namespace
