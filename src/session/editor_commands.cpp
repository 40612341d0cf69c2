// The gravon editor's table and commits: the table's cells, one taon from the boxes, a block of
// taons pasted, and the structure saved where its dialog offers.
#include "session/editor_commands.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "model/listing.h"
#include "model/real_text.h"
#include "model/record.h"
#include "model/structure_file.h"
#include "session/session.h"

std::array<EditorTableRow, Model::TaonCount + 1> EditorTable(const Model& m, bool velocities,
                                                             char separator) {
  std::array<EditorTableRow, Model::TaonCount + 1> table;
  // PasteTaons knows a header by these names.
  table[0] = velocities ? EditorTableRow{"Velo", "A", "B", "V(x)", "U(y)", "W(z)"}
                        : EditorTableRow{"Gravons", "A", "B", "X", "Y", "Z"};
  const auto values = ListedValues(m, velocities);
  static_assert(EditorTableColumns - 1 == ListedValueCount, "one column per value");
  for (int r = 1; r <= Model::TaonCount; ++r) {
    EditorTableRow& row = table[r];
    row[0] = std::to_string(r);
    if (!m.DaoPresent[r]) continue;
    for (int c = 1; c < EditorTableColumns; ++c)
      row[c] = FormatReal((*values[c - 1])[r], separator);
  }
  return table;
}

TaonTexts TaonTextsOf(const Model& m, int n, char separator) {
  const long double values[] = {m.DaoA[n], m.DaoB[n], m.DaoX[n], m.DaoY[n],
                                m.DaoZ[n], m.DaoV[n], m.DaoU[n], m.DaoW[n]};
  TaonTexts texts;
  for (std::size_t k = 0; k < texts.size(); ++k) texts[k] = FormatReal(values[k], separator);
  return texts;
}

void StoreTaon(Model& m, int n, const TaonTexts& texts, bool present, char separator) {
  if (n < 1 || n > Model::TaonCount) return;
  Reals* const values[] = {&m.DaoA, &m.DaoB, &m.DaoX, &m.DaoY, &m.DaoZ, &m.DaoV, &m.DaoU, &m.DaoW};
  for (std::size_t k = 0; k < texts.size(); ++k) {
    long double& value = (*values[k])[n];
    value = ParseEditedReal(texts[k], value, separator);
  }
  // Storing the same presence again keeps the byte it was loaded with.
  if (m.DaoPresent[n] != present) SetPresent(m, n, present);
}

namespace {

constexpr int PastedValues = ListedValueCount;  // A, B and three positions or velocities

constexpr std::size_t MostCells = PastedValues + 1;  // a taon's number and its values

// The line's cells, but no more than one past MostCells: a line of a million tabs is refused
// without a million strings.
std::vector<std::string> CellsOf(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::vector<std::string> cells;
  for (;;) {
    if (cells.size() > MostCells) return cells;
    const std::size_t tab = line.find('\t');
    std::string_view cell = line.substr(0, tab);
    // Spreadsheets pad cells; the blanks are no part of the number.
    while (!cell.empty() && (cell.front() == ' ')) cell.remove_prefix(1);
    while (!cell.empty() && (cell.back() == ' ')) cell.remove_suffix(1);
    cells.emplace_back(cell);
    if (tab == std::string_view::npos) return cells;
    line.remove_prefix(tab + 1);
  }
}

// Whether a header's value columns name velocities or positions; nothing when it names neither.
std::optional<bool> VelocitiesNamedBy(const std::vector<std::string>& header) {
  if (header.size() < PastedValues) return std::nullopt;
  const std::string* values = header.data() + header.size() - PastedValues;
  if (values[0] != "A" || values[1] != "B") return std::nullopt;
  if (values[2] == "X") return false;
  if (values[2] == "u(x)" || values[2] == "V(x)") return true;
  return std::nullopt;
}

struct PastedTaon {
  int taon;
  bool present;
  std::array<long double, PastedValues> values{};
};

// The cells of each line that holds any, with the line's number.
using PastedLines = std::vector<std::pair<std::size_t, std::vector<std::string>>>;

PastedLines LinesOf(const std::string& text) {
  PastedLines lines;
  std::size_t number = 0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    auto cells = CellsOf(std::string_view(text).substr(start, end - start));
    ++number;
    if (cells.size() > 1 || !cells[0].empty()) lines.emplace_back(number, std::move(cells));
    start = end + 1;
    // A header and a line for every taon at most: what comes after is refused unread.
    if (lines.size() > Model::TaonCount + 1) break;
  }
  return lines;
}

[[noreturn]] void RejectLine(std::size_t line, const std::string& why) {
  throw ConversionError("Line " + std::to_string(line) + " of the pasted text: " + why);
}

}  // namespace

int PasteTaons(Model& m, const std::string& text, int first, bool velocities, char separator) {
  const PastedLines lines = LinesOf(text);
  std::size_t firstData = 0;
  if (!lines.empty()) {
    const auto& top = lines.front().second;
    // Words only: a line of numbers, even one written all with the other decimal separator, is
    // a line to refuse, not a header to skip.
    const bool words =
        std::any_of(top.begin(), top.end(), [](auto& cell) { return !cell.empty(); });
    const bool header = words && std::none_of(top.begin(), top.end(), [](const std::string& cell) {
                          return cell.find_first_of("0123456789") != std::string::npos;
                        });
    if (header) {
      velocities = VelocitiesNamedBy(top).value_or(velocities);
      firstData = 1;
    }
  }

  std::vector<PastedTaon> pasted;
  std::array<bool, MaxTaons + 1> named{};
  std::size_t width = 0;
  int next = first;
  for (std::size_t k = firstData; k < lines.size(); ++k) {
    const auto& [line, cells] = lines[k];
    if (cells.size() != PastedValues && cells.size() != MostCells)
      RejectLine(line, "it has " +
                           (cells.size() > MostCells ? "more than 6 cells"
                            : cells.size() == 1      ? "1 cell"
                                                     : std::to_string(cells.size()) + " cells") +
                           ", where 5 values or a taon's number and 5 values belong.");
    if (width != 0 && cells.size() != width)
      RejectLine(line, "it has " + std::to_string(cells.size()) + " cells, the lines before it " +
                           std::to_string(width) + ".");
    width = cells.size();
    PastedTaon taon{};
    if (width == MostCells) {
      const auto number = ParseWholeNumber(cells[0]);
      if (!number || *number < 1 || *number > Model::TaonCount)
        RejectLine(line, "'" + cells[0] + "' is not a taon's number from 1 to 48.");
      taon.taon = *number;
      if (named[taon.taon]) RejectLine(line, "taon " + cells[0] + " is named a second time.");
    } else {
      if (next < 1 || next > Model::TaonCount) RejectLine(line, "it would go past taon 48.");
      taon.taon = next++;
    }
    named[taon.taon] = true;
    const std::string* values = cells.data() + width - PastedValues;
    taon.present = std::any_of(values, values + PastedValues, [](auto& c) { return !c.empty(); });
    if (taon.present) {
      // A cell that still reads as the table shows the value it lands on keeps that value's
      // bits: Copy Table pasted back, or a spreadsheet that changed other cells, rounds nothing.
      const auto held = ListedValues(std::as_const(m), velocities);
      for (int v = 0; v < PastedValues; ++v) {
        try {
          taon.values[v] = ParseEditedReal(values[v], (*held[v])[taon.taon], separator);
        } catch (const ConversionError& e) {
          RejectLine(line, e.what());
        }
      }
    }
    pasted.push_back(taon);
  }

  for (const PastedTaon& p : pasted) {
    if (p.present) {
      const auto targets = ListedValues(m, velocities);
      for (int v = 0; v < PastedValues; ++v) (*targets[v])[p.taon] = p.values[v];
    }
    if (m.DaoPresent[p.taon] != p.present) SetPresent(m, p.taon, p.present);
  }
  return static_cast<int>(pasted.size());
}

void SaveEditedStructure(Model& m, const std::string& name, const std::string& timeStep,
                         char separator) {
  m.Dt = ParseEditedReal(timeStep, m.Dt, separator);
  WriteStructureFile(m, name);
  m.FileName = name;
  RememberAsStartStructure(m, name);
  for (int i = 1; i <= Model::TaonCount; ++i)
    if (m.DaoPresent[i]) CopyTaonToWorkingAndShown(m, i);
}

void WriteEditedStructure(Model& m, const std::string& name, const std::string& timeStep,
                          char separator) {
  m.Dt = ParseEditedReal(timeStep, m.Dt, separator);
  WriteStructureFile(m, name);
}

FileOffer EditedStructureOffer(const Model& m, const std::string& lastFolder) {
  return {.filter = "Taons files (*.gwo)|*.gwo",
          .defaultExtension = "gwo",
          .initial = "",
          .folder = lastFolder.empty() ? FolderOfStartStructure(m) : lastFolder,
          .asksBeforeReplacing = false};
}
