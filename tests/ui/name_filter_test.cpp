// The file dialogs list the files of the filter's pattern, and tell types without reading.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QTemporaryDir>

#include "ui/seams.h"

namespace {

// Qt lists the files of the pattern in brackets, so the pattern after the bar must end up there.
TEST(QtNameFilter, ListsTheFilesOfThePatternAfterTheBar) {
  const std::pair<const char*, const char*> cases[] = {
      {"Taons files (*gwo)|*.gwo", "Taons files (*.gwo)"},
      {"Taons files (*.gwo)|*.gwo", "Taons files (*.gwo)"},
      {"Text|*.txt", "Text (*.txt)"},
      {"All files (*)", "All files (*)"},
  };
  for (auto [classic, qt] : cases) EXPECT_EQ(QtNameFilter(classic).toStdString(), qt) << classic;
}

// The type column never reads a file: these bytes would say PNG to anyone who read them.
TEST(FileTypesByName, TellATypeByTheNameAlone) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("picture");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, '\0'));
  file.close();
  const QFileInfo info(path);
  ASSERT_TRUE(QFileIconProvider().type(info).contains("PNG")) << "Qt's own reads the bytes";
  EXPECT_FALSE(FileTypesByName().type(info).contains("PNG"));
  QFile named(dir.filePath("x.png"));
  ASSERT_TRUE(named.open(QIODevice::WriteOnly));
  named.close();
  EXPECT_EQ(FileTypesByName().type(QFileInfo(named.fileName())),
            QMimeDatabase().mimeTypeForName("image/png").comment());
}

}  // namespace
