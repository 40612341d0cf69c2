// The file dialogs list the files of the filter's pattern.
#include <gtest/gtest.h>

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

}  // namespace
