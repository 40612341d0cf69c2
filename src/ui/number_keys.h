// What can be typed into the number boxes, the time step and the editor's values: the characters
// of a number and backspace. Pasted text is checked when it is stored, as typed text is.
#pragma once

#include <QChar>

// Digits, both decimal separators, the minus sign and backspace.
inline bool IsNumberCharacter(QChar c) {
  return (c >= u'0' && c <= u'9') || c == u'\b' || c == u',' || c == u'-' || c == u'.';
}
