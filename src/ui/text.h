// Text between the model, whose strings are UTF-8 bytes, and Qt, and the user's decimal separator.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringDecoder>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "model/code_page.h"

// Every character of the bytes, a leading byte order mark too (fromStdString would drop it).
inline QString ToQt(const std::string& utf8) {
  QStringDecoder decode(QStringDecoder::Utf8,
                        QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
  return decode(utf8);
}

// A file's name as its owner reads it: a name that is no UTF-8 is in the locale's 8-bit code page
// ("\xF0\xE5\xF8\xB8\xF2\xEA\xE0.gwo" is "решётка.gwo" under a CP1251 locale), where ToQt would
// show a row of replacement marks. For showing only: the model keeps the bytes.
inline QString NameToQt(const std::string& name) {
  if (IsUtf8(name)) return ToQt(name);
  const auto text = DecodeCodePage(name, LocaleSingleByteCodePage());
  return ToQt(text ? *text : name);
}

// A message for a box: each run of bytes beyond ASCII read as UTF-8 where the run is UTF-8,
// else in the locale's 8-bit code page. The system describes its errors (strerror) in the
// locale's own code page, a CP1251 locale's in CP1251, which ToQt showed as replacement marks; a
// name in the message may be either. A whole run, since a word of a code page may hold a pair
// of bytes that reads as a UTF-8 character: KOI8-U's "пі" is "Ц".
inline QString MessageToQt(const std::string& text,
                           const std::string& codePage = LocaleSingleByteCodePage()) {
  std::string utf8;
  const std::string_view bytes = text;
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t end = i;
    while (end < bytes.size() && static_cast<unsigned char>(bytes[end]) >= 0x80) ++end;
    if (end == i) {
      utf8 += bytes[i++];
      continue;
    }
    const std::string_view run = bytes.substr(i, end - i);
    const auto decoded = IsUtf8(run) ? std::nullopt : DecodeCodePage(run, codePage);
    utf8 += decoded ? std::string_view(*decoded) : run;
    i = end;
  }
  return ToQt(utf8);
}

inline std::string FromQt(const QString& text) {
  return text.toStdString();
}

// The user's decimal separator: the first character of the locale's, or a full stop where that
// is no ASCII character, since the model's numbers are ASCII text.
inline char LocaleDecimalSeparator() {
  const QString point = QLocale().decimalPoint();
  if (point.isEmpty() || point.front().unicode() > 127) return '.';
  return static_cast<char>(point.front().unicode());
}
