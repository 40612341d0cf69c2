// The listing: a 6 x 49 grid of every taon's A, B and position or velocity, free of any toolkit.
#include "model/listing.h"

#include <algorithm>

#include "model/real_text.h"

namespace {

// Indexed by the grid's column. Entry 0 is blank because FillListing writes the corner itself.
constexpr const char* PositionHeaders[ListingColumns] = {"", "A", "B", "X", "Y", "Z"};
constexpr const char* VelocityHeaders[ListingColumns] = {"", "A", "B", "u(x)", "u(y)", "u(z)"};

// "1" to "48", made once, so that filling the grid never builds a string.
const std::array<std::string, ListingRows>& RowNumbers() {
  // Cells keep pointers into these strings, so the array is static and const: it outlives the
  // grids and its text never moves.
  static const std::array<std::string, ListingRows> numbers = [] {
    std::array<std::string, ListingRows> n;
    for (int r = 0; r < ListingRows; ++r) n[r] = std::to_string(r);
    return n;
  }();
  return numbers;
}

// Stores the pointer alone, so the text must live as long as the grid shows it: a literal or an
// entry of RowNumbers.
void SetText(ListingCell& cell, const char* text) {
  cell.kind = ListingCell::Kind::Text;
  cell.text = text;
  cell.value = 0;
}

void SetValue(ListingCell& cell, long double value) {
  cell.kind = ListingCell::Kind::Value;
  cell.text = "";
  cell.value = value;
}

void SetEmpty(ListingCell& cell) {
  cell.kind = ListingCell::Kind::Empty;
  cell.text = "";
  cell.value = 0;
}

}  // namespace

// Element c - 1 belongs to grid column c, in the order of the header arrays; the velocities along
// x, y and z are V, U and W. The overload below must keep the same order.
std::array<const Reals*, ListedValueCount> ListedValues(const Model& m, bool velocities) {
  if (velocities) return {&m.DaoA, &m.DaoB, &m.DaoV, &m.DaoU, &m.DaoW};
  return {&m.DaoA, &m.DaoB, &m.DaoX, &m.DaoY, &m.DaoZ};
}

std::array<Reals*, ListedValueCount> ListedValues(Model& m, bool velocities) {
  if (velocities) return {&m.DaoA, &m.DaoB, &m.DaoV, &m.DaoU, &m.DaoW};
  return {&m.DaoA, &m.DaoB, &m.DaoX, &m.DaoY, &m.DaoZ};
}

namespace {

// Gathers all that decides a cell's kind or fixed text. With `filled` true it can never equal a
// fresh grid's layout, so the first fill is a full one.
ListingGrid::Layout LayoutOf(const Model& m, bool showVelocities) {
  ListingGrid::Layout layout;
  layout.filled = true;
  layout.pairRemoval = m.PairRemoval;
  layout.velocities = showVelocities;
  for (int r = 1; r <= Model::TaonCount; ++r) layout.present[r] = m.DaoPresent[r];
  return layout;
}

}  // namespace

void FillListing(const Model& m, bool showVelocities, ListingGrid& grid) {
  const auto values = ListedValues(m, showVelocities);
  const ListingGrid::Layout layout = LayoutOf(m, showVelocities);
  // With the layout unchanged, each cell already has the right kind and text, and only the numbers
  // can differ. Anything new that alters a header or a cell's kind must therefore join Layout, or
  // this path would leave it stale.
  if (grid.layout == layout) {
    for (int r = 1; r <= Model::TaonCount; ++r) {
      // An absent taon's cells were made Empty by the full fill and stay so.
      if (!layout.present[r]) continue;
      for (int c = 1; c < ListingColumns; ++c) grid.cells[c][r].value = (*values[c - 1])[r];
    }
    return;
  }
  grid.layout = layout;

  const auto& numbers = RowNumbers();
  const char* const* headers = showVelocities ? VelocityHeaders : PositionHeaders;
  SetText(grid.cells[0][0], m.PairRemoval ? "=A= true" : "=A= false");
  for (int c = 1; c < ListingColumns; ++c) SetText(grid.cells[c][0], headers[c]);

  // The loops rely on both sizes: 49 rows less the header are the 48 taons, and 6 columns less the
  // row numbers are the 5 values, so values[c - 1] stays in range.
  static_assert(ListingRows - 1 == Model::TaonCount, "one row per taon");
  static_assert(ListingColumns - 1 == ListedValueCount, "one column per value");
  for (int r = 1; r <= Model::TaonCount; ++r) {
    SetText(grid.cells[0][r], numbers[r].c_str());
    if (!m.DaoPresent[r]) {
      for (int c = 1; c < ListingColumns; ++c) SetEmpty(grid.cells[c][r]);
      continue;
    }
    for (int c = 1; c < ListingColumns; ++c) SetValue(grid.cells[c][r], (*values[c - 1])[r]);
  }
}

// The separator matters to values only. `col` and `row` are not checked, so they must lie inside
// the grid.
std::string ListingText(const ListingGrid& grid, int col, int row, char separator) {
  const ListingCell& cell = grid.at(col, row);
  switch (cell.kind) {
    case ListingCell::Kind::Text:
      return cell.text;
    case ListingCell::Kind::Value:
      return FormatReal(cell.value, separator);
    case ListingCell::Kind::Empty:
      break;
  }
  return {};
}

namespace {

// The block's rows as lines of tab-separated cells, each cell's text by `text`(col, row).
template <class CellText>
std::string BlockText(const ListingBlock& block, const CellText& text) {
  std::string out;
  // Bounds outside the grid are clipped: columns 3 to 9 become 3 to 5. A block whose last row then
  // comes before its first gives an empty text.
  const int firstCol = std::max(block.firstCol, 0),
            lastCol = std::min(block.lastCol, ListingColumns - 1);
  const int firstRow = std::max(block.firstRow, 0),
            lastRow = std::min(block.lastRow, ListingRows - 1);
  for (int r = firstRow; r <= lastRow; ++r) {
    for (int c = firstCol; c <= lastCol; ++c) {
      // The tab goes before each cell but the first, even beside an empty cell, so an absent
      // taon's row keeps its columns: a full row has five tabs.
      if (c > firstCol) out += '\t';
      out += text(c, r);
    }
    out += '\n';
  }
  return out;
}

}  // namespace

std::string ListingAsText(const ListingGrid& grid, char separator, const ListingBlock& block) {
  return BlockText(block, [&](int c, int r) { return ListingText(grid, c, r, separator); });
}

std::string ListingAsExactText(const ListingGrid& grid) {
  // The empty braces are a default ListingBlock, the whole grid. Values go to ShortestText; for
  // the other kinds ListingText ignores the '.' passed to it.
  return BlockText({}, [&](int c, int r) {
    const ListingCell& cell = grid.at(c, r);
    return cell.kind == ListingCell::Kind::Value ? ShortestText(cell.value)
                                                 : ListingText(grid, c, r, '.');
  });
}
