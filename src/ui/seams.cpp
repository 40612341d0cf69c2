// The real dialogs behind the window layer's seams.
#include "ui/seams.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QUrl>

#include "ui/paste_guard.h"

QString FileTypesByName::type(const QFileInfo& info) const {
  if (!info.isFile()) return QFileIconProvider::type(info);
  return QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension).comment();
}

namespace {

QString WithDefaultExtension(const QString& name, const QString& extension) {
  if (extension.isEmpty() || !QFileInfo(name).suffix().isEmpty()) return name;
  return name + "." + extension;
}

std::optional<QString> RunFileDialog(QWidget* parent, const FileChoice& choice, bool save) {
  QFileDialog dialog(parent);
  static FileTypesByName types;
  dialog.setIconProvider(&types);
  dialog.setNameFilter(QtNameFilter(choice.filter));
  dialog.setDefaultSuffix(choice.defaultExtension);
  if (save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !choice.asksBeforeReplacing);
  } else {
    dialog.setFileMode(QFileDialog::ExistingFile);
  }
  if (!choice.initial.isEmpty()) {
    dialog.selectFile(choice.initial);
  } else if (!choice.folder.isEmpty()) {
    dialog.setDirectory(choice.folder);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return WithDefaultExtension(dialog.selectedFiles().front(), choice.defaultExtension);
}

UiSeams RealSeams() {
  UiSeams s;
  s.ChooseOpenFile = [](QWidget* p, const FileChoice& c) { return RunFileDialog(p, c, false); };
  s.ChooseSaveFile = [](QWidget* p, const FileChoice& c) { return RunFileDialog(p, c, true); };
  s.ShowError = [](QWidget* p, const QString& message) {
    QMessageBox::critical(p, "Orvendel", message);
  };
  s.ShowInformation = [](QWidget* p, const QString& message) {
    QMessageBox::information(p, "Orvendel", message);
  };
  s.AskText = [](QWidget* p, const QString& question,
                 const QString& initial) -> std::optional<QString> {
    QInputDialog dialog(p);
    dialog.setWindowTitle("Orvendel");
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(question);
    dialog.setTextValue(initial);
    // The answers are numbers, pasted as often as typed: as in the window's own number boxes.
    if (auto* box = dialog.findChild<QLineEdit*>()) {
      GuardPaste(box);
      TrimAroundPastes(box);
    }
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
  };
  s.Confirm = [](QWidget* p, const QString& question) {
    return QMessageBox::question(p, "Orvendel", question, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
  };
  s.ShowNotice = [](QWidget* p, const QString& message, bool warning) {
    auto* box = new QMessageBox(warning ? QMessageBox::Warning : QMessageBox::Information,
                                "Orvendel", message, QMessageBox::Ok, p);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
    // The notice takes the keys, so that the Enter that answers it does not press Go again.
    box->activateWindow();
  };
  s.OpenHelpFile = [](const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
  };
  return s;
}

}  // namespace

QString QtNameFilter(const QString& filter) {
  const QString description = filter.section('|', 0, 0);
  const QString pattern = filter.section('|', 1, 1);
  if (pattern.isEmpty()) return description;
  // The files listed are those of the pattern, whatever the description says in its brackets.
  QString name = description;
  const qsizetype open = name.lastIndexOf('(');
  if (open >= 0 && name.endsWith(')')) name.truncate(open);
  return name.trimmed() + " (" + pattern + ")";
}

UiSeams& Seams() {
  static UiSeams seams = RealSeams();
  return seams;
}

void ResetSeams() {
  Seams() = RealSeams();
}
