// The person behind the main window: the session's questions as the window's dialogs.
#include "ui/window_person.h"

#include "ui/seams.h"
#include "ui/text.h"

namespace {

// Each question is turned from the session's strings into Qt's, put through whatever seam Seams()
// holds at that moment, and followed by afterDialog_ before the answer goes back, on Cancel too.
// The fields here are filled by position, so their order must follow FileChoice's.
FileChoice ChoiceOf(const FileOffer& offer) {
  return {ToQt(offer.filter), ToQt(offer.defaultExtension), ToQt(offer.initial),
          ToQt(offer.folder), offer.asksBeforeReplacing,    ToQt(offer.title)};
}

std::optional<std::string> NameOf(const std::optional<QString>& chosen) {
  // Cancel stays nullopt, apart from an empty text that was accepted, which comes back as "".
  if (!chosen) return std::nullopt;
  return FromQt(*chosen);
}

}  // namespace

std::optional<std::string> WindowPerson::ChooseFileToOpen(const FileOffer& offer) {
  auto chosen = NameOf(Seams().ChooseOpenFile(parent_, ChoiceOf(offer)));
  afterDialog_();
  return chosen;
}

std::optional<std::string> WindowPerson::ChooseFileToSave(const FileOffer& offer) {
  auto chosen = NameOf(Seams().ChooseSaveFile(parent_, ChoiceOf(offer)));
  afterDialog_();
  return chosen;
}

std::optional<std::string> WindowPerson::AskText(const std::string& question,
                                                 const std::string& initial) {
  auto text = NameOf(Seams().AskText(parent_, ToQt(question), ToQt(initial)));
  afterDialog_();
  return text;
}

bool WindowPerson::Confirm(const std::string& question) {
  // MessageToQt, since a file name within the question may be in the locale's code page.
  const bool yes = Seams().Confirm(parent_, MessageToQt(question));
  afterDialog_();
  return yes;
}

void WindowPerson::Inform(const std::string& message) {
  Seams().ShowInformation(parent_, MessageToQt(message));
  afterDialog_();
}

void WindowPerson::ShowError(const std::string& message) {
  Seams().ShowError(parent_, MessageToQt(message));
  // Called untested: an empty std::function would throw here.
  afterDialog_();
}
