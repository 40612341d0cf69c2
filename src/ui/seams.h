// The window layer's doors to the outside: file choices, message boxes and the help viewer.
// Tests replace them to script what a user would answer.
#pragma once

#include <QFileIconProvider>
#include <QFileInfo>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

struct FileChoice {
  QString filter;                   // "Taons files (*.gwo)|*.gwo"
  QString defaultExtension;         // "gwo", appended to a typed name without one
  QString initial;                  // the name offered first
  QString folder = {};              // where the dialog opens when no name is offered
  bool asksBeforeReplacing = true;  // a save dialog asks before the chosen file is replaced
  QString title = {};               // the dialog's title; empty, Qt's "Open" or "Save As"
};

struct UiSeams {
  std::function<std::optional<QString>(QWidget* parent, const FileChoice&)> ChooseOpenFile;
  std::function<std::optional<QString>(QWidget* parent, const FileChoice&)> ChooseSaveFile;
  std::function<void(QWidget* parent, const QString& message)> ShowError;
  std::function<void(QWidget* parent, const QString& message)> ShowInformation;
  // A line of text typed in answer to a question, the initial text offered; nothing on Cancel.
  // The answer is a number: the blanks and line ends around a paste are dropped.
  std::function<std::optional<QString>(QWidget* parent, const QString& question,
                                       const QString& initial)>
      AskText;
  // A confirmation with Yes and No; true for Yes.
  std::function<bool(QWidget* parent, const QString& question)> Confirm;
  // A message that leaves the window working: a run goes on under it. A warning says that
  // something failed; otherwise it tells how something ended. With `takeKeys` it has the keys,
  // else they stay where they were.
  std::function<void(QWidget* parent, const QString& message, bool warning, bool takeKeys)>
      ShowNotice;
  // Shows a help file; false when it could not be shown.
  std::function<bool(const QString& path)> OpenHelpFile;
};

// The classic "description|pattern" filter as Qt's "name (pattern)": "Taons files (*gwo)|*.gwo"
// lists the files of *.gwo, as "Taons files (*.gwo)".
QString QtNameFilter(const QString& filter);

// The file dialogs' type column from the name alone. Qt's own reads a file's first bytes to tell
// its type, and a file that never answers a read (/proc/kmsg, for root) held the dialog for ever.
class FileTypesByName : public QFileIconProvider {
 public:
  QString type(const QFileInfo& info) const override;
};

// The seams in use; at start they show the real dialogs.
UiSeams& Seams();
// Puts the real dialogs back.
void ResetSeams();
