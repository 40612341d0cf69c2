/*
 * Pins the sizes FitBottomControls computes from two numbers, including inputs too small to leave
 * a positive column width.
 */
#include "ui/bottom_layout.h"

#include <gtest/gtest.h>

namespace {

TEST(FitBottomControls, FirstLayoutGivesTheDesignSizes) {
  // The column width is (352 - 35) / 6 = 52, rounded down.
  EXPECT_EQ(FitBottomControls(352, 152), (BottomLayout{350, 123, 350, 347, 345, 52}));
  EXPECT_EQ(FitBottomControls(40, 10).ColumnWidth, 0);   // 5 / 6
  EXPECT_EQ(FitBottomControls(30, 10).ColumnWidth, 0);   // -5 / 6 truncates toward zero
  EXPECT_EQ(FitBottomControls(23, 10).ColumnWidth, -2);  // -12 / 6
}

}  // namespace
