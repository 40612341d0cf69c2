// The listing: a 6 x 49 grid of every taon's A, B and position or velocity, free of any toolkit.
#pragma once

#include <array>
#include <string>

#include "model/model.h"

inline constexpr int ListingColumns = 6;  // 0: row numbers; 1, 2: A, B; 3..5: x, y, z
inline constexpr int ListingRows = 49;    // 0: headers; row r belongs to taon r

// A cell holds a fixed text (headers, row numbers), a value shown by FormatReal, or nothing.
// Values stay numbers until a cell is painted: the run loop refills the grid after every step,
// and formatting all 240 of them would cost a fifth of a step.
struct ListingCell {
  enum class Kind : unsigned char { Empty, Text, Value };
  Kind kind = Kind::Empty;
  const char* text = "";  // static storage; meaningful for Text
  long double value = 0;  // meaningful for Value
};

// A taon's five values in the listing and in the editor's table, by their arrays: A, B and the
// three positions, or the three velocities with `velocities`.
inline constexpr int ListedValueCount = 5;
std::array<const Reals*, ListedValueCount> ListedValues(const Model& m, bool velocities);
std::array<Reals*, ListedValueCount> ListedValues(Model& m, bool velocities);

struct ListingGrid {
  // Written by FillListing alone.
  std::array<std::array<ListingCell, ListingRows>, ListingColumns> cells{};

  // What the last fill laid out besides the values, which a fill of the same layout leaves.
  struct Layout {
    bool filled = false;
    bool pairRemoval = false;
    bool velocities = false;
    std::array<bool, ListingRows> present{};
    friend bool operator==(const Layout&, const Layout&) = default;
  };
  Layout layout;

  const ListingCell& at(int col, int row) const { return cells[col][row]; }
};

// Rewrites every cell from the model: corner "=A= true"/"=A= false" by PairRemoval, the headers
// "A", "B" and "X", "Y", "Z" or "u(x)", "u(y)", "u(z)", the row numbers, and the values of present
// taons; an absent taon's value cells are empty. Allocates nothing. When the corner, the mode and
// the present taons are those of the last fill, only the values are written again: the run loop
// refills after every step, and rewriting the 294 cells cost as much as a step of two taons.
void FillListing(const Model& m, bool showVelocities, ListingGrid& grid);

// The text of one cell as the grid shows it.
std::string ListingText(const ListingGrid& grid, int col, int row, char separator);

// A rectangle of cells, its bounds included.
struct ListingBlock {
  int firstCol = 0, lastCol = ListingColumns - 1;
  int firstRow = 0, lastRow = ListingRows - 1;
};

// The block's rows, each ending with a line feed, the cells of a row separated by one tab: the
// whole grid unless a block is given.
std::string ListingAsText(const ListingGrid& grid, char separator, const ListingBlock& block = {});
// The whole grid as ListingAsText lays it out, but every value as the shortest text that reads
// back to it exactly, with a full stop.
std::string ListingAsExactText(const ListingGrid& grid);
