// What a command needs from the person at the screen: file names, answers, and to be told.
// The window asks through its dialogs; the tests answer from a script.
#pragma once

#include <optional>
#include <string>

// What a file dialog offers.
struct FileOffer {
  std::string filter;               // "Taons files (*.gwo)|*.gwo": a description, a bar, a pattern
  std::string defaultExtension;     // "gwo", added to a typed name without one
  std::string initial;              // the name offered first
  std::string folder = {};          // where the dialog opens when no name is offered
  bool asksBeforeReplacing = true;  // a save dialog asks before the chosen file is replaced
  std::string title = {};           // the dialog's own title; none, the platform's "Save As"
};

class Person {
 public:
  virtual ~Person() = default;
  // A file to read, or nothing when the person cancels.
  virtual std::optional<std::string> ChooseFileToOpen(const FileOffer& offer) = 0;
  // A file to write, or nothing when the person cancels.
  virtual std::optional<std::string> ChooseFileToSave(const FileOffer& offer) = 0;
  // A line of text typed in answer to `question`, `initial` offered; nothing when the person
  // cancels.
  virtual std::optional<std::string> AskText(const std::string& question,
                                             const std::string& initial) = 0;
  // Yes or No; true for Yes.
  virtual bool Confirm(const std::string& question) = 0;
  // A message with an OK button.
  virtual void Inform(const std::string& message) = 0;
  // An error message, for the few commands that go on after one.
  virtual void ShowError(const std::string& message) = 0;
};
