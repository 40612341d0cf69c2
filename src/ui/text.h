// Text between the model, whose strings are UTF-8 bytes, and Qt.
#pragma once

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
