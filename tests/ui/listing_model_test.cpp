/*
 * Checks how a table model tells its views that the grid behind it was refilled, and how it hands
 * out the grid's text. The tests fill the grid through FillListing, then call Refilled to announce
 * it at once, or RefilledAtDisplayPace to have announcements held to the display's frames. Signal
 * spies count what was sent.
 */
#include "ui/listing_model.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

namespace {

// Taons are counted from 1, so this one appears in row 0 of the listing.
Model OneTaon() {
  Model m;
  m.DaoPresent[1] = true;
  m.DaoA[1] = 1.5L;
  m.DaoX[1] = 0.25L;
  m.DaoV[1] = -2;
  return m;
}

TEST(ListingModel, RefillIsOneChangeOfTheWholeGrid) {
  ListingModel model;
  const Model m = OneTaon();
  FillListing(m, false, model.Grid());
  QSignalSpy data(&model, &QAbstractItemModel::dataChanged);
  QSignalSpy headers(&model, &QAbstractItemModel::headerDataChanged);
  QSignalSpy corner(&model, &ListingModel::CornerChanged);
  model.Refilled();
  ASSERT_EQ(data.size(), 1);
  EXPECT_EQ(data[0][0].toModelIndex(), model.index(0, 0));
  // The last cell of 48 rows by 5 columns: one signal spans the whole grid.
  EXPECT_EQ(data[0][1].toModelIndex(), model.index(47, 4));
  EXPECT_EQ(headers.size(), 1);
  EXPECT_EQ(corner.size(), 1);

  // The same headers again: only the values are announced.
  model.Refilled();
  EXPECT_EQ(data.size(), 2);
  EXPECT_EQ(headers.size(), 1);
  EXPECT_EQ(corner.size(), 1);

  // With velocities on, column 2 changes its title and shows DaoV[1], -2, in place of DaoX[1]; the
  // new title makes the headers be announced again.
  FillListing(m, true, model.Grid());
  model.Refilled();
  EXPECT_EQ(headers.size(), 2);
  EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "u(x)");
  EXPECT_EQ(model.data(model.index(0, 2), Qt::DisplayRole).toString(), "-2");
}

TEST(ListingModel, CellsUseTheSeparatorAndTheFixedCellsAreHeaders) {
  ListingModel model;
  FillListing(OneTaon(), false, model.Grid());
  model.SetSeparator(',');
  EXPECT_EQ(model.data(model.index(0, 0), Qt::DisplayRole).toString(), "1,5");
  EXPECT_EQ(model.data(model.index(0, 2), Qt::DisplayRole).toString(), "0,25");
  // Row 1 belongs to taon 2, which is not present, so its cells are empty.
  EXPECT_EQ(model.data(model.index(1, 0), Qt::DisplayRole).toString(), "");
  EXPECT_EQ(model.headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), "1");
  EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "A");
  EXPECT_EQ(model.CornerText(), "=A= false");
  EXPECT_EQ(model.rowCount(), 48);
  EXPECT_EQ(model.columnCount(), 5);
}

// The run loop refills after every step; the table hears of it once a display frame, and
// always of the last refill.
TEST(ListingModel, RefillsAtTheDisplaysPaceAreAnnouncedOnceAFrameAndTheLastAlways) {
  ListingModel model;
  const Model m = OneTaon();
  FillListing(m, false, model.Grid());
  QSignalSpy data(&model, &QAbstractItemModel::dataChanged);
  model.RefilledAtDisplayPace();
  EXPECT_EQ(data.size(), 1);
  for (int i = 0; i < 50; ++i) model.RefilledAtDisplayPace();
  EXPECT_EQ(data.size(), 1);
  // The wait runs the event loop, which lets the held announcement out: one signal stands for all
  // 50 refills.
  EXPECT_TRUE(data.wait(1000));
  EXPECT_EQ(data.size(), 2);
  QTest::qWait(3 * ListingModel::FrameMs);
  EXPECT_EQ(data.size(), 2);
  // A refill announced at once takes the place of the one that was waiting.
  model.RefilledAtDisplayPace();
  model.RefilledAtDisplayPace();
  model.Refilled();
  // This count already includes the immediate announcement; any later growth would mean the
  // waiting one was still sent.
  const int now = data.size();
  QTest::qWait(3 * ListingModel::FrameMs);
  EXPECT_EQ(data.size(), now);
}

}  // namespace
