// Pastes of an empty clipboard or X11 selection stopped before Qt's text controls see them.
//
// Qt 6.4's text control dereferences what an empty clipboard hands it and crashes; a line edit
// survives, but every text entry of the program gets the same guard so none depends on that.
#pragma once

#include <QClipboard>
#include <QPlainTextEdit>

class QLineEdit;
class QMimeData;

// True when the data holds text that a paste would insert.
bool HoldsPastableText(const QMimeData* data);
bool ClipboardHoldsText(QClipboard::Mode mode);

// A plain text memo that refuses empty pastes by key, by middle click and from its menu, and
// leaves a dragged file to the window, which opens it: the memo would type its address. Shift+Enter
// breaks the line as Enter does: Qt would put U+2028 into the line, which looks the same but
// is saved as a character, not a line end.
class GuardedPlainTextEdit : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};

// Swallows the paste key and the middle-click paste of a line edit while there is nothing to
// paste.
void GuardPaste(QLineEdit* box);

// A number box drops the blanks and line ends around a text pasted or dropped into it: a copied
// spreadsheet cell ends in a line end, which the box would show as a blank and refuse the
// number for. Typed keys give none, and a blank inside the text is kept, to be refused. A paste
// by key, middle click or the box's menu, and a drop, stay one edit that Ctrl+Z takes back.
void TrimAroundPastes(QLineEdit* box);
