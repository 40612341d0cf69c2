// What the window tests share: files written and read as bytes, the seams answering as a user
// who cancels everything, and the main window shown and settled.
#pragma once

#include <QCoreApplication>
#include <QStringList>
#include <QTest>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "ui/main_form.h"
#include "temp_folder.h"
#include "ui/seams.h"

// Every file dialog is cancelled and every question answered No; errors and informations are
// collected where given.
inline void AnswerCancelToEverything(QStringList* errors, QStringList* infos) {
  Seams().ShowError = [errors](QWidget*, const QString& s) {
    if (errors) *errors << s;
  };
  Seams().ShowInformation = [infos](QWidget*, const QString& s) {
    if (infos) *infos << s;
  };
  Seams().Confirm = [](QWidget*, const QString&) { return false; };
  Seams().ChooseOpenFile = [](QWidget*, const FileChoice&) { return std::nullopt; };
  Seams().ChooseSaveFile = [](QWidget*, const FileChoice&) { return std::nullopt; };
}

// Creates the window on `m` (FormCreate runs), shows it and lets its first repaint happen.
inline TMainForm& ShowWindow(std::unique_ptr<TMainForm>& form, Model& m) {
  form = std::make_unique<TMainForm>(m);
  form->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  QCoreApplication::processEvents();
  return *form;
}
