// The About box: the program's name and version, and an OK button.
#pragma once

#include <QDialog>

class QPushButton;

class TAboutBox : public QDialog {
 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  QPushButton* OKButton() const { return okButton_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void CreateLabels();

  QPushButton* okButton_ = nullptr;
};
