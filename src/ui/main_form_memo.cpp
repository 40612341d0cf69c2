// The commentary memo: its changes, leaving it, and what the session shows in it.
#include <QApplication>
#include <QPlainTextEdit>
#include <QTextDocument>

#include "ui/main_form.h"
#include "ui/structure_panel.h"

void TMainForm::connectCommentary() {
  connect(ui_.Comment, &QPlainTextEdit::textChanged, this, [this] { CommentChange(); });
  // Only a move to another control of this window is an exit: the focus going to a dialog or
  // to another program comes back to the memo.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if (old == ui_.Comment && now && now->window() == this) Guard([this] { CommentExit(); });
  });
}

void TMainForm::CommentChange() {
  session_.CommentaryChanged();
}

void TMainForm::CommentExit() {
  session_.LeaveCommentary(CommentaryLines(ui_));
}

std::optional<std::vector<std::string>> TMainForm::TypedCommentary() {
  // ShowCommentary clears the mark: only typing sets it.
  if (!ui_.Comment->document()->isModified()) return std::nullopt;
  return CommentaryLines(ui_);
}

void TMainForm::ShowCommentary(const std::vector<std::string>& lines) {
  ::ShowCommentary(ui_, lines);
}
