#include "ui/seams.h"

#include <gtest/gtest.h>

TEST(Seams, CanBeScriptedAndReset) {
  Seams().Confirm = [](QWidget*, const QString&) { return true; };
  EXPECT_TRUE(Seams().Confirm(nullptr, "?"));
  ResetSeams();
  EXPECT_TRUE(static_cast<bool>(Seams().Confirm));
}
