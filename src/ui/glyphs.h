// The stock glyphs of the OK, Yes and Cancel buttons, drawn once here for every window.
#pragma once

#include <QIcon>

// A green tick: OK and Yes.
QIcon OkGlyph();
// A red cross: Cancel.
QIcon CancelGlyph();
