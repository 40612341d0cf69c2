// One QApplication for all window tests; they run offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <cstdlib>

int main(int argc, char** argv) {
  // With 0 as its last argument a platform the caller has already set stays; this must come before
  // QApplication, which reads the variable when it is constructed.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (!std::getenv("XDG_RUNTIME_DIR")) {
    const QString dir = QDir::temp().filePath("orvendel-ui-tests-runtime");
    QDir().mkpath(dir);
    // Qt expects a runtime folder that only its owner can use.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setenv("XDG_RUNTIME_DIR", dir.toLocal8Bit().constData(), 1);
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("Orvendel");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
