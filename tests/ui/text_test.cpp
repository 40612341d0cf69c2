#include "ui/text.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QString>
#include <string>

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

// The system's error texts come in the locale's code page, the names in them in theirs.
TEST(MessageToQt, ReadsUtf8AsItIsAndEveryOtherStretchInTheCodePage) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* codePage;
    QString shown;
  };
  const Case cases[] = {
      {"ASCII", "Cannot create file \"/x/a.gwo\": No such file or directory", "CP1251",
       "Cannot create file \"/x/a.gwo\": No such file or directory"},
      {"a CP1251 error text",
       "Cannot create file \"/x/a.gwo\": \xCD\xE5\xF2 \xF2\xE0\xEA\xEE\xE3\xEE "
       "\xF4\xE0\xE9\xEB\xE0",
       "CP1251", QString::fromUtf8("Cannot create file \"/x/a.gwo\": Нет такого файла")},
      {"a UTF-8 name beside it", "\"/x/\xD1\x91\xD0\xB6.gwo\": \xCD\xE5\xF2", "CP1251",
       QString::fromUtf8("\"/x/ёж.gwo\": Нет")},
      {"a Latin-1 name",
       "\"/x/gr\xF6\xDF"
       "e.gwo\": Permission denied",
       "ISO-8859-1", QString::fromUtf8("\"/x/größe.gwo\": Permission denied")},
      // "Відмовлено у доступі": "пі" alone reads as the UTF-8 "Ц".
      {"a KOI8-U error text",
       "\xF7\xA6\xC4\xCD\xCF\xD7\xCC\xC5\xCE\xCF \xD5 \xC4\xCF\xD3\xD4\xD5\xD0\xA6", "KOI8-U",
       QString::fromUtf8("Відмовлено у доступі")},
      {"a byte the code page lacks",
       "a\x98"
       "b",
       "CP1251", QString::fromUtf8("a\uFFFDb")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MessageToQt(c.bytes, c.codePage).toStdString(), c.shown.toStdString()) << c.what;
}
