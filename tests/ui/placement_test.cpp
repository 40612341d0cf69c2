// Where the energy plot appears beside the main window.
#include "ui/placement.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// Places and widths in hundredths of the screen's width; the window is half as wide as the
// screen, and a fifth is its narrowest.
struct BesideCase {
  const char* name;
  int anchorLeft, anchorWidth;
  bool right, narrowed, covers;
};

void PrintTo(const BesideCase& c, std::ostream* os) {
  *os << c.name;
}

class PlaceBesideTest : public testing::TestWithParam<BesideCase> {};

TEST_P(PlaceBesideTest, TheWindowGoesToTheSideThatHasRoomAndCoversTheAnchorOnlyWhenNoneHas) {
  const BesideCase& c = GetParam();
  const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget anchor;
  anchor.setGeometry(room.left() + room.width() * c.anchorLeft / 100, room.top(),
                     room.width() * c.anchorWidth / 100, 200);
  QWidget w;
  w.resize(room.width() / 2, 150);
  const int width = w.width();
  PlaceBeside(&w, &anchor, room.width() / 5);
  const QRect placed = w.frameGeometry();
  EXPECT_TRUE(room.contains(placed)) << "on the screen";
  EXPECT_EQ(placed.intersects(anchor.frameGeometry()), c.covers);
  if (!c.covers) {
    EXPECT_EQ(placed.left() > anchor.frameGeometry().left(), c.right);
  }
  EXPECT_EQ(w.width() < width, c.narrowed);
  EXPECT_GE(w.width(), c.narrowed ? room.width() / 5 : width);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlaceBesideTest,
                         testing::Values(BesideCase{"RoomOnTheRight", 0, 12, true, false, false},
                                         BesideCase{"RoomOnTheLeftOnly", 62, 12, false, false,
                                                    false},
                                         BesideCase{"NarrowedOnTheRight", 0, 52, true, true, false},
                                         BesideCase{"NoRoomAnywhere", 12, 75, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
