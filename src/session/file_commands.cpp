// A user's session: the commands on structure files, the velocity reset and the commentary.
#include <filesystem>

#include "figures/figures.h"
#include "model/commentary_file.h"
#include "model/file_error.h"
#include "model/file_names.h"
#include "model/record.h"
#include "model/start_file.h"
#include "model/structure_file.h"
#include "session/session.h"
#include "view/taons_view.h"

namespace {

// The two filters differ by one character, as they always have; both list *.gwo. A structure
// is saved over an old one without a question, as it always was.
const FileOffer OpenChoice{"Taons files (*.gwo)|*.gwo", "gwo", ""};
const FileOffer SaveChoice{.filter = "Taons files (*gwo)|*.gwo",
                           .defaultExtension = "gwo",
                           .initial = "",
                           .asksBeforeReplacing = false};

FileOffer Offering(FileOffer choice, const std::string& initial) {
  choice.initial = initial;
  return choice;
}

}  // namespace

std::string FolderOfStartStructure(const Model& m) {
  return std::filesystem::path(m.StartFileName).parent_path();
}

void RememberAsStartStructure(Model& m, const std::string& name) {
  m.StartFileName = name;
  WriteStartFile(m);
}

// The steps that New and Open share once a structure is in the model.
void Session::SwitchToTaonsView() {
  m_.SpiralMode = false;
  screen_.EnableGo(true);
  screen_.EnableNull(true);
}

void Session::StructureReplaced() {
  for (std::string& name : exportNames_) name.clear();
  EndRecordingOnLoad();
  screen_.StructureLoaded();
}

void Session::ShowLoadedStructure() {
  StructureReplaced();
  m_.Time = 0;
  screen_.ShowTime(0);
  DrawTaons(m_, canvas_, View());
  screen_.RefreshListing();
  ShowTimeStep();
}

void Session::LoadCommentaryOf(const std::string& structureName) {
  const std::string name = CommentaryName(structureName);
  unreadCommentary_.clear();
  // A structure whose name ends in .txt has its own name for a commentary: its bytes are no text.
  if (SameFile(name, structureName)) return;
  std::optional<Commentary> commentary;
  try {
    commentary = LoadCommentary(name);
  } catch (const FileError&) {
    unreadCommentary_ = name;
    throw;
  }
  if (!commentary) return;
  m_.CommentaryEncoding = commentary->encoding;
  screen_.ShowCommentary(commentary->lines);
}

bool Session::ReadStartStructure() {
  m_.FileName = m_.StartFileName;
  ShowFileName();
  try {
    ReadStructureFile(m_, m_.FileName);
  } catch (const FileError& e) {
    if (!e.CannotOpen()) throw;
    MakeFigure(m_);  // not in spiral mode: the easy square
    return false;
  }
  ApplyRecord(m_);
  return true;
}

void Session::ShowNewStructure() {
  SwitchToTaonsView();
  ShowFileName();
  ShowLoadedStructure();
}

void Session::OpenStructure() {
  LeaveTypedCommentary();
  FileOffer offer = Offering(OpenChoice, openDialogName_);
  // Before anything was opened here: the structure the program remembers, so the dialog opens
  // beside it, or with none the examples, which a first start has nothing else to open.
  if (offer.initial.empty()) offer.initial = m_.StartFileName;
  if (offer.initial.empty()) offer.folder = examplesFolder_;
  const auto chosen = person_.ChooseFileToOpen(offer);
  if (chosen) OpenStructureFile(*chosen);
}

void Session::OpenStructureFile(const std::string& name) {
  LeaveTypedCommentary();
  openDialogName_ = name;
  SwitchToTaonsView();
  m_.FileName = name;
  ShowFileName();
  ReadStructureFile(m_, m_.FileName);
  RememberAsStartStructure(m_, m_.FileName);
  ApplyRecord(m_);
  ShowLoadedStructure();
  LoadCommentaryOf(m_.FileName);
}

void Session::SaveStructure() {
  if (m_.SpiralMode) return;
  WriteStructureFile(m_, m_.FileName);
}

void Session::SaveStructureAs() {
  if (m_.SpiralMode) return;
  SaveStructureAsChosen();
}

void Session::SaveStructureAsChosen() {
  // Beside the structure the program remembers, but never with a name, not even the one
  // chosen last: the dialog does not ask before it replaces a file, and an Enter would write
  // over that file.
  FileOffer offer = SaveChoice;
  offer.folder = FolderOfStartStructure(m_);
  const auto chosen = person_.ChooseFileToSave(offer);
  if (!chosen) return;
  m_.FileName = *chosen;
  ShowFileName();
  WriteStructureFile(m_, m_.FileName);
  RememberAsStartStructure(m_, m_.FileName);
}

void Session::ReloadStartStructure() {
  SwitchToTaonsView();
  try {
    ReadStartFile(m_);
  } catch (const FileError& e) {
    if (!e.CannotOpen()) throw;
    person_.Inform("The start File not found.");
    return;
  }
  // Not before: without a start file nothing is loaded, and the recording goes on.
  StructureReplaced();
  if (m_.StartFileName.empty()) {
    MakeFigure(m_);  // not in spiral mode: the easy square
    m_.FileName = "This is a stabil structur of taons";
    screen_.RefreshListing();
    ShowFileName();
    DrawTaons(m_, canvas_, View());
    return;
  }
  // A missing file leaves the square, which shows at the next repaint; FName keeps the name.
  if (!ReadStartStructure()) return;
  DrawTaons(m_, canvas_, View());
  screen_.RefreshListing();
}

void Session::ResetVelocities() {
  // New and Open enable the button even during a run; this keeps it inert then.
  if (m_.SpiralMode || !m_.Stopped) return;
  for (int i = 1; i <= Model::TaonCount; ++i) {
    m_.DaoV[i] = m_.DaoU[i] = m_.DaoW[i] = 0;
    m_.NewV[i] = m_.NewU[i] = m_.NewW[i] = 0;
  }
  screen_.ShowVelocitiesReset();
  screen_.RefreshListing();
  SaveStructureAsChosen();
}

void Session::LeaveCommentary(const std::vector<std::string>& lines) {
  if (!commentChanged_) return;
  commentChanged_ = false;
  if (!person_.Confirm("The text was changed. Save now?")) return;
  const std::string name = CommentaryName(m_.FileName);
  if (SameFile(name, m_.FileName))
    throw FileError("Cannot write file \"" + name +
                        "\": it is the structure file itself, which the memo's text would replace",
                    false);
  // The memo does not hold that file's text, so a save would lose the file.
  if (!unreadCommentary_.empty() && SameFile(name, unreadCommentary_))
    throw FileError("Cannot write file \"" + name +
                        "\": it could not be read, and the memo's text would replace it",
                    false);
  SaveCommentary(name, lines, m_.CommentaryEncoding);
}

void Session::LeaveTypedCommentary() {
  if (!commentChanged_) return;
  // A change that a load made is no text to ask about.
  if (const auto typed = screen_.TypedCommentary()) LeaveCommentary(*typed);
}
