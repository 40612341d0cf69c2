// Text between the model, whose strings are UTF-8 bytes, and Qt, and the user's decimal separator.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringDecoder>
#include <string>

// Every character of the bytes, a leading byte order mark too (fromStdString would drop it).
inline QString ToQt(const std::string& utf8) {
  QStringDecoder decode(QStringDecoder::Utf8,
                        QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
  return decode(utf8);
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
