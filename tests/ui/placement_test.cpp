// Where the windows first appear: centred on the screen, and the energy plot beside the main
// window.
#include "ui/placement.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cstdlib>

namespace {

// Places and widths in hundredths of the screen's width; the window is half as wide as the
// screen, and a fifth is its narrowest.
struct BesideCase {
  const char* name;
  // The anchor's left edge and width; 62 and 12 span the screen from 62 to 74.
  int anchorLeft, anchorWidth;
  // Whether the window ends up right of the anchor, is made narrower than half the screen, and
  // overlaps the anchor. With covers set, right is not checked.
  bool right, narrowed, covers;
};

// GoogleTest finds this by argument type and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const BesideCase& c, std::ostream* os) {
  *os << c.name;
}

class PlaceBesideTest : public testing::TestWithParam<BesideCase> {};

TEST_P(PlaceBesideTest, TheWindowGoesToTheSideThatHasRoomAndCoversTheAnchorOnlyWhenNoneHas) {
  const BesideCase& c = GetParam();
  const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget anchor;
  // Multiplied before dividing: in whole numbers 12 / 100 alone would be 0.
  anchor.setGeometry(room.left() + room.width() * c.anchorLeft / 100, room.top(),
                     room.width() * c.anchorWidth / 100, 200);
  QWidget w;
  w.resize(room.width() / 2, 150);
  // Kept before the call, which may narrow the window.
  const int width = w.width();
  PlaceBeside(&w, &anchor, room.width() / 5);
  // The frame counts as well, so a title bar must not hang off the screen either.
  const QRect placed = w.frameGeometry();
  EXPECT_TRUE(room.contains(placed)) << "on the screen";
  EXPECT_EQ(placed.intersects(anchor.frameGeometry()), c.covers);
  if (!c.covers) {
    EXPECT_EQ(placed.left() > anchor.frameGeometry().left(), c.right);
  }
  EXPECT_EQ(w.width() < width, c.narrowed);
  EXPECT_GE(w.width(), c.narrowed ? room.width() / 5 : width);
}

// The window needs 50, or 20 at its narrowest. An anchor from 0 to 12 leaves 88 on the right. One
// from 62 to 74 leaves 26 there, enough only when narrowed, so the full 62 on the left wins. One
// from 0 to 52 leaves 48, hence narrowing. One from 12 to 87 leaves 12 and 13, too little on
// either side, so the window keeps its width and covers the anchor.
INSTANTIATE_TEST_SUITE_P(Cases, PlaceBesideTest,
                         testing::Values(BesideCase{"RoomOnTheRight", 0, 12, true, false, false},
                                         BesideCase{"RoomOnTheLeftOnly", 62, 12, false, false,
                                                    false},
                                         BesideCase{"NarrowedOnTheRight", 0, 52, true, true, false},
                                         BesideCase{"NoRoomAnywhere", 12, 75, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlaceBeside, AWindowTallerThanTheScreenIsMadeAsHighAsTheScreen) {
  const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget anchor;
  // A narrow anchor leaves ample width, so only the height is put to the test.
  anchor.setGeometry(room.left(), room.top(), room.width() / 10, 200);
  QWidget w;
  w.resize(room.width() / 2, room.height() * 3 / 2);
  PlaceBeside(&w, &anchor, room.width() / 5);
  EXPECT_TRUE(room.contains(w.frameGeometry()));
  // The frame fills the height, so the window's own area is shorter by whatever the frame takes.
  EXPECT_EQ(w.frameGeometry().height(), room.height());
}

// Sizes in hundredths of the screen's.
struct CentreCase {
  const char* name;
  // Above 100 the window is larger than the screen along that axis.
  int width, height;
};

void PrintTo(const CentreCase& c, std::ostream* os) {
  *os << c.name;
}

class CentreOnScreenTest : public testing::TestWithParam<CentreCase> {};

TEST_P(CentreOnScreenTest, TheWindowIsCentredAndItsTopLeftCornerStaysOnTheScreen) {
  const CentreCase& c = GetParam();
  const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget w;
  w.resize(room.width() * c.width / 100, room.height() * c.height / 100);
  CentreOnScreen(&w);
  const QRect placed = w.frameGeometry();
  // Along each axis: centred where it fits, else from the screen's edge.
  if (placed.width() <= room.width()) {
    // QRect::center rounds to whole pixels, so the two centres may differ by one.
    EXPECT_LE(std::abs(placed.center().x() - room.center().x()), 1);
  } else {
    // Centring a width of 150 would put the left edge at -25, off the screen.
    EXPECT_EQ(placed.left(), room.left());
  }
  if (placed.height() <= room.height()) {
    EXPECT_LE(std::abs(placed.center().y() - room.center().y()), 1);
  } else {
    EXPECT_EQ(placed.top(), room.top());
  }
}

// The four cases pair fitting and not fitting on both axes, so one axis cannot decide for the
// other.
INSTANTIATE_TEST_SUITE_P(Cases, CentreOnScreenTest,
                         testing::Values(CentreCase{"Fits", 60, 50}, CentreCase{"TooWide", 150, 50},
                                         CentreCase{"TooHigh", 60, 130},
                                         CentreCase{"TooLargeBothWays", 150, 130}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
