// The fixture of the file commands' window tests: the window's, with the memo and the
// velocities as those tests handle them.
#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "window_test.h"

inline bool Exists(const std::string& path) {
  return QFile::exists(QString::fromStdString(path));
}

class FileCommandsTest : public WindowTest {
 protected:
  // The window active, with the memo's page on show.
  void ActivateWithTheMemo() {
    Ui().PageControl->setCurrentWidget(Ui().TabSheet2);
    Activate();
  }
  // The memo has the focus, then another control of the window takes it.
  void LeaveTheMemo() {
    Ui().Comment->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(Ui().Comment->hasFocus());
    Ui().EditDT->setFocus();
    QCoreApplication::processEvents();
  }
  void SetEveryVelocity(long double v) {
    for (int i = 1; i <= MaxTaons; ++i) {
      m_.DaoV[i] = m_.DaoU[i] = m_.DaoW[i] = v;
      m_.NewV[i] = m_.NewU[i] = m_.NewW[i] = v;
    }
  }
  bool EveryVelocityIs(long double v) const {
    for (int i = 1; i <= MaxTaons; ++i)
      for (long double x : {m_.DaoV[i], m_.DaoU[i], m_.DaoW[i], m_.NewV[i], m_.NewU[i], m_.NewW[i]})
        if (x != v) return false;
    return true;
  }
};
