/*
 * Checks how FillListing lays a model out as a grid and how the grid becomes text. The tests build
 * a model, fill a ListingGrid and read it back as cell text, as tab-separated lines or as raw
 * cells. Row 0 holds the corner and the column headers, and rows 1 to 48 belong to the taons of
 * the same number. A grid keeps its contents between fills, so several tests fill one grid more
 * than once and look for leftovers of the earlier fill.
 */
#include "model/listing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "model/real_text.h"

namespace {

Model FreshModel() {
  Model m;
  return m;
}

// Taon 2 present with distinct values, every other taon absent but carrying values too.
Model TwoTaonModel() {
  Model m = FreshModel();
  // Taons count from 1, matching their grid rows. The filler 9 makes a leak visible: an absent
  // taon whose values got through would show 9 instead of an empty cell.
  for (int i = 1; i <= 48; ++i) {
    m.DaoA[i] = m.DaoB[i] = m.DaoX[i] = m.DaoY[i] = m.DaoZ[i] = 9;
    m.DaoV[i] = m.DaoU[i] = m.DaoW[i] = 9;
  }
  m.DaoPresent[2] = true;
  // These values exercise the number text too: a third has to be rounded to 15 digits, while
  // 0.00001 and 1e15 switch to exponent notation.
  m.DaoA[2] = 1.5L;
  m.DaoB[2] = -0.212L;
  m.DaoX[2] = 1.0L / 3;
  m.DaoY[2] = 0.00001L;
  m.DaoZ[2] = 1e15L;
  m.DaoV[2] = 0;
  m.DaoU[2] = 0.01L;
  m.DaoW[2] = -1.5e-7L;
  return m;
}

// ListingText takes the column before the row, as grid.at does, so the two must not be swapped
// here.
std::vector<std::string> Row(const ListingGrid& grid, int row, char sep = '.') {
  std::vector<std::string> cells;
  for (int c = 0; c < ListingColumns; ++c) cells.push_back(ListingText(grid, c, row, sep));
  return cells;
}

using Cells = std::vector<std::string>;

// Compares the 10 bytes that carry an x87 extended value; the rest of a long double is padding
// with no defined content. Unlike ==, this tells 0 from -0 and lets a NaN match itself.
bool SameBits(long double a, long double b) {
  return std::memcmp(&a, &b, 10) == 0;
}

struct HeaderCase {
  bool velocities;
  bool pairRemoval;
  Cells header;
};

class ListingHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(ListingHeader, ShowsTheCornerAndTheHeadersOfTheMode) {
  Model m = FreshModel();
  m.PairRemoval = GetParam().pairRemoval;
  ListingGrid grid;
  FillListing(m, GetParam().velocities, grid);
  EXPECT_EQ(Row(grid, 0), GetParam().header);
}

// All four combinations appear, because the two flags act on separate cells: pairRemoval changes
// the corner, velocities the last three headers.
INSTANTIATE_TEST_SUITE_P(
    Modes, ListingHeader,
    ::testing::Values(HeaderCase{false, false, {"=A= false", "A", "B", "X", "Y", "Z"}},
                      HeaderCase{false, true, {"=A= true", "A", "B", "X", "Y", "Z"}},
                      HeaderCase{true, false, {"=A= false", "A", "B", "u(x)", "u(y)", "u(z)"}},
                      HeaderCase{true, true, {"=A= true", "A", "B", "u(x)", "u(y)", "u(z)"}}));

TEST(Listing, PresentTaonShowsItsPositionsOrVelocitiesAsText) {
  const Model m = TwoTaonModel();
  ListingGrid grid;
  FillListing(m, false, grid);
  EXPECT_EQ(Row(grid, 2), (Cells{"2", "1.5", "-0.212", "0.333333333333333", "1E-5", "1E15"}));
  // The separator is applied when the text is made, so one filled grid serves both. 1E-5 and 1E15
  // have no fraction and stay the same.
  EXPECT_EQ(Row(grid, 2, ','), (Cells{"2", "1,5", "-0,212", "0,333333333333333", "1E-5", "1E15"}));
  // Refilling for velocities replaces the last three columns with DaoV, DaoU and DaoW, in that
  // order; the A and B columns keep their values.
  FillListing(m, true, grid);
  EXPECT_EQ(Row(grid, 2), (Cells{"2", "1.5", "-0.212", "0", "0.01", "-1.5E-7"}));
}

TEST(Listing, AbsentTaonShowsOnlyItsNumberUntilItIsPresentAgain) {
  Model m = TwoTaonModel();
  ListingGrid grid;
  FillListing(m, false, grid);
  EXPECT_EQ(Row(grid, 1), (Cells{"1", "", "", "", "", ""}));
  EXPECT_EQ(Row(grid, 48), (Cells{"48", "", "", "", "", ""}));
  // Column 3 of row 1. The kind is checked as well as the text, since an empty text alone does not
  // show what the cell holds.
  EXPECT_EQ(grid.at(3, 1).kind, ListingCell::Kind::Empty);

  // One taon leaves as another comes, so the number present stays at one. A refill that noticed
  // changes by that count alone would leave both rows stale.
  m.DaoPresent[2] = false;
  m.DaoPresent[1] = true;
  FillListing(m, false, grid);
  EXPECT_EQ(Row(grid, 2), (Cells{"2", "", "", "", "", ""}));
  EXPECT_EQ(Row(grid, 1), (Cells{"1", "9", "9", "9", "9", "9"}));
}

TEST(Listing, EveryFillRewritesTheHeadersOfTheChosenMode) {
  Model m = TwoTaonModel();
  ListingGrid grid;
  FillListing(m, true, grid);
  m.PairRemoval = true;
  FillListing(m, false, grid);
  EXPECT_EQ(Row(grid, 0), (Cells{"=A= true", "A", "B", "X", "Y", "Z"}));
  // Taon 2 must be back to its position; the fill for velocities had put 0 in this cell.
  EXPECT_EQ(ListingText(grid, 3, 2, '.'), "0.333333333333333");
}

// A refill of the same grid writes only the values when nothing else changed: every change
// between two fills must still show as a fresh grid shows it.
struct RefillCase {
  const char* change;
  void (*apply)(Model& m, bool& velocities);
};

class ListingRefill : public ::testing::TestWithParam<RefillCase> {};

// Fills a grid, applies the change, refills the same grid and compares it with one filled once
// from the changed model. Kinds and value bits are compared besides the text, so a stale value
// behind an empty cell is found too.
TEST_P(ListingRefill, ShowsTheModelAsAFreshGridDoes) {
  Model m = TwoTaonModel();
  m.DaoPresent[7] = true;
  bool velocities = false;
  ListingGrid grid;
  FillListing(m, velocities, grid);
  GetParam().apply(m, velocities);
  FillListing(m, velocities, grid);
  ListingGrid fresh;
  FillListing(m, velocities, fresh);
  for (int r = 0; r < ListingRows; ++r) {
    EXPECT_EQ(Row(grid, r), Row(fresh, r)) << "row " << r;
    for (int c = 0; c < ListingColumns; ++c) {
      EXPECT_EQ(grid.at(c, r).kind, fresh.at(c, r).kind) << c << ", " << r;
      EXPECT_TRUE(SameBits(grid.at(c, r).value, fresh.at(c, r).value)) << c << ", " << r;
    }
  }
}

// The change names become part of the test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Changes, ListingRefill,
    ::testing::Values(
        RefillCase{"Nothing", [](Model&, bool&) {}},
        RefillCase{"Values", [](Model& m, bool&) { m.DaoX[2] = -7.25L, m.DaoB[7] = 1e-300L; }},
        RefillCase{"ATaonLeaves", [](Model& m, bool&) { m.DaoPresent[2] = false; }},
        RefillCase{"ATaonComes", [](Model& m, bool&) { m.DaoPresent[48] = true; }},
        RefillCase{"OneLeavesAnotherComes",
                   [](Model& m, bool&) { m.DaoPresent[2] = false, m.DaoPresent[3] = true; }},
        RefillCase{"PairRemoval", [](Model& m, bool&) { m.PairRemoval = true; }},
        RefillCase{"Velocities", [](Model&, bool& v) { v = true; }}),
    [](const auto& info) { return std::string(info.param.change); });

TEST(Listing, WithNoTaonPresentHoldsOnlyHeadersAndRowNumbers) {
  ListingGrid grid;
  FillListing(FreshModel(), false, grid);
  for (int r = 1; r < ListingRows; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(Row(grid, r), (Cells{std::to_string(r), "", "", "", "", ""}));
  }
}

TEST(Listing, AsTextGivesOneTabSeparatedLinePerRow) {
  ListingGrid grid;
  FillListing(TwoTaonModel(), true, grid);
  std::istringstream text(ListingAsText(grid, '.'));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  // One header line and 48 taon lines.
  ASSERT_EQ(lines.size(), 49u);
  EXPECT_EQ(lines[0], "=A= false\tA\tB\tu(x)\tu(y)\tu(z)");
  // An absent taon still gets its five tabs, which keeps the columns aligned when the text is
  // split at tabs.
  EXPECT_EQ(lines[1], "1\t\t\t\t\t");
  EXPECT_EQ(lines[2], "2\t1.5\t-0.212\t0\t0.01\t-1.5E-7");
  // std::getline gives the same lines with or without a final newline, so the ending needs its own
  // check.
  EXPECT_EQ(ListingAsText(grid, '.').back(), '\n');
}

TEST(Listing, ABlockGivesOnlyItsCells) {
  ListingGrid grid;
  FillListing(TwoTaonModel(), false, grid);
  // A block is first column, last column, first row, last row, with both ends included. {2, 3, 2,
  // 2} is thus columns 2 and 3 of row 2, and {4, 9, 47, 60} is cut to columns 4 and 5 of rows 47
  // and 48: two lines of one tab each.
  const std::pair<ListingBlock, std::string> cases[] = {
      {{2, 3, 2, 2}, "-0.212\t0.333333333333333\n"},
      {{1, 2, 1, 2}, "\t\n1.5\t-0.212\n"},  // an absent taon's cells are empty
      {{0, 0, 0, 2}, "=A= false\n1\n2\n"},
      {{5, 5, 2, 2}, "1E15\n"},
      {{4, 9, 47, 60}, "\t\n\t\n"},  // bounds beyond the grid end at its edge
  };
  for (const auto& [block, text] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ListingAsText(grid, '.', block), text);
  }
  EXPECT_EQ(ListingAsText(grid, ',', {3, 3, 2, 2}), "0,333333333333333\n");
}

// orvendel-sim show --exact: the same lines, but values that read back bit for bit, where the
// grid's 15 digits round 1/3.
TEST(Listing, AsExactTextWritesValuesThatReadBackExactly) {
  const Model m = TwoTaonModel();
  ListingGrid grid;
  FillListing(m, false, grid);
  std::istringstream text(ListingAsExactText(grid)), shown(ListingAsText(grid, '.'));
  std::vector<std::string> lines, shownLines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  for (std::string line; std::getline(shown, line);) shownLines.push_back(line);
  ASSERT_EQ(lines.size(), 49u);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    // Row 2 is the one row with numbers, so every other line must match the shown text exactly.
    if (k == 2) continue;
    EXPECT_EQ(lines[k], shownLines[k]) << k;
  }
  std::vector<std::string> cells;
  std::istringstream row(lines[2]);
  for (std::string cell; std::getline(row, cell, '\t');) cells.push_back(cell);
  ASSERT_EQ(cells.size(), 6u) << lines[2];
  EXPECT_EQ(cells[0], "2");
  const long double values[] = {m.DaoA[2], m.DaoB[2], m.DaoX[2], m.DaoY[2], m.DaoZ[2]};
  // Column 0 is the taon's number, so column c pairs with values[c - 1]. The bits are compared
  // because a nearly equal value would not prove an exact round trip.
  for (int c = 1; c < 6; ++c)
    EXPECT_TRUE(SameBits(ParseReal(cells[c], '.'), values[c - 1])) << cells[c];
  EXPECT_NE(cells[3], "0.333333333333333");
}

}  // namespace
