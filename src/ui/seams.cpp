// The real dialogs behind the window layer's seams.
#include "ui/seams.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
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

// Qt reads a typed name that holds a double quote as a list of the quoted names ("a" "b") and
// takes the first: `my "ring" 2` chose ring.gwo, which a structure's save replaced without a
// question. A file's name may hold quotes, so the name typed is the name chosen.
class TypedNameDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;
  // The name typed with its quotes, once the dialog took it; otherwise empty.
  const QString& quotedName() const { return quotedName_; }

  void accept() override {
    auto* edit = findChild<QLineEdit*>("fileNameEdit");
    if (!edit || !edit->text().contains('"')) return QFileDialog::accept();
    QString name = edit->text();
    if (name.startsWith("~/")) name = QDir::home().filePath(name.mid(2));
    const QString typed = directory().absoluteFilePath(name);
    if (QFileInfo(typed).isDir()) {
      setDirectory(typed);
      edit->clear();
      return;
    }
    const QString path = WithDefaultExtension(typed, defaultSuffix());
    const QFileInfo info(path);
    if (fileMode() == ExistingFile && !info.exists()) {
      QMessageBox::warning(
          this, windowTitle(),
          QString("%1\nFile not found.\nPlease verify the correct file name was given.")
              .arg(info.fileName()));
      return;
    }
    if (acceptMode() == AcceptSave && info.exists() && !testOption(DontConfirmOverwrite) &&
        QMessageBox::warning(
            this, windowTitle(),
            QString("%1 already exists.\nDo you want to replace it?").arg(info.fileName()),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
      return;
    quotedName_ = path;
    QDialog::accept();
  }

 private:
  QString quotedName_;
};

std::optional<QString> RunFileDialog(QWidget* parent, const FileChoice& choice, bool save) {
  TypedNameDialog dialog(parent);
  static FileTypesByName types;
  dialog.setIconProvider(&types);
  dialog.setNameFilter(QtNameFilter(choice.filter));
  dialog.setDefaultSuffix(choice.defaultExtension);
  if (!choice.title.isEmpty()) dialog.setWindowTitle(choice.title);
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
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  if (!dialog.quotedName().isEmpty()) return dialog.quotedName();
  if (dialog.selectedFiles().isEmpty()) return std::nullopt;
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
  s.ShowNotice = [](QWidget* p, const QString& message, bool warning, bool takeKeys) {
    auto* box = new QMessageBox(warning ? QMessageBox::Warning : QMessageBox::Information,
                                "Orvendel", message, QMessageBox::Ok, p);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setAttribute(Qt::WA_ShowWithoutActivating, !takeKeys);
    box->setModal(false);
    QWidget* hadKeys = QApplication::activeWindow();
    box->show();
    // Some platforms activate every window shown, whatever it asks.
    if (takeKeys)
      box->activateWindow();
    else if (hadKeys)
      hadKeys->activateWindow();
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
