// orvendel-sim set: a structure file with some of its values changed, so that a script can vary
// a structure between runs without the editor.
#include <cctype>
#include <iostream>
#include <optional>

#include "model/record.h"
#include "number_words.h"
#include "refusals.h"
#include "structure_io.h"
#include "verbs.h"

namespace {

std::string Lowered(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// In any case, as the names before the "=" are: "48.present=YES" is no typo to refuse.
std::optional<bool> YesOrNo(const std::string& given) {
  const std::string text = Lowered(given);
  if (text == "yes") return true;
  if (text == "no") return false;
  return std::nullopt;
}

// "5" or "all": the taons an assignment is for, first to last.
std::optional<std::pair<int, int>> TaonsNamed(const std::string& text) {
  if (Lowered(text) == "all") return std::pair{1, Model::TaonCount};
  const auto i = WholeOf(text);
  if (!i || *i < 1 || *i > Model::TaonCount) return std::nullopt;
  return std::pair{*i, *i};
}

// One NAME=VALUE word into m; the problem, or nothing when it was applied.
std::string Apply(Model& m, const std::string& word) {
  const std::size_t equals = word.find('=');
  const std::string name = word.substr(0, equals), value = word.substr(equals + 1);
  const auto real = StoredRealOf(value);
  const auto yes = YesOrNo(value);
  const auto badValue = [&](const std::string& wanted) { return BadValue(name, value, wanted); };
  // Every name in any case, as the fields always were: "DT=" and "ALL.x=" were refused while
  // "1.x=" and "1.X=" were taken.
  const std::string lowered = Lowered(name);
  if (lowered == "dt" || lowered == "pair-distance") {
    if (!real) return badValue(RealWanted(value));
    (lowered == "dt" ? m.Dt : m.PairRemovalDistance) = *real;
    return "";
  }
  if (lowered == "pair-rule") {
    if (!yes) return badValue("yes or no");
    m.PairRemoval = *yes;
    return "";
  }
  const std::size_t dot = name.find('.');
  const auto taons = TaonsNamed(name.substr(0, dot));
  if (dot == std::string::npos || !taons)
    return "'" + word + "' is not dt=, pair-rule=, pair-distance= or N.FIELD= with N from 1 to " +
           std::to_string(Model::TaonCount) + " or all";
  // In either case: "1.x" is as plain as "1.X".
  std::string field = name.substr(dot + 1);
  for (char& c : field) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (field == "PRESENT") {
    if (!yes) return badValue("yes or no");
    for (int i = taons->first; i <= taons->second; ++i) SetPresent(m, i, *yes);
    return "";
  }
  for (const RecordColumn& column : RecordColumns) {
    if (field != column.name) continue;
    if (!real) return badValue(RealWanted(value));
    for (int i = taons->first; i <= taons->second; ++i) (m.*column.values)[i] = *real;
    return "";
  }
  return "'" + name.substr(dot + 1) + "' in '" + word +
         "' is not A, B, X, Y, Z, V, U, W or present";
}

}  // namespace

int SetVerb(const Words& args, std::ostream&, std::ostream& err) {
  std::string file;
  std::optional<std::string> out;
  Words assignments;
  bool haveFile = false;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    if (args.IsOption(k) && a == "--out") {
      if (out) return Refuse(err, "set", GivenTwice(a));
      if (k + 1 >= args.size()) return Refuse(err, "set", NeedsValue(a));
      out = args[++k];
    } else if (args.IsOption(k)) {
      return Refuse(err, "set", Unexpected(a));
    } else if (!haveFile) {
      file = a;
      haveFile = true;
    } else if (a.find('=') != std::string::npos) {
      assignments.push_back(a);
    } else {
      return Refuse(err, "set", "'" + a + "' is not NAME=VALUE");
    }
  }
  if (!haveFile) return Refuse(err, "set", "set needs a structure file");
  if (!out) return Refuse(err, "set", "set needs --out OUT.gwo");
  if (*out == "-") return Refuse(err, "set", DashOutput("--out"));
  if (out->empty()) return Refuse(err, "set", EmptyName("--out"));
  if (out->back() == '/') return Refuse(err, "set", FolderNotFile("--out", *out));
  if (assignments.empty()) return Refuse(err, "set", "set needs at least one NAME=VALUE");

  Model m;
  if (!LoadSaying(file, m, err)) return ExitFileError;
  for (const std::string& a : assignments)
    if (const std::string problem = Apply(m, a); !problem.empty())
      return Refuse(err, "set", problem);
  return SaveSaying(m, *out, err) ? 0 : ExitOutputError;
}
