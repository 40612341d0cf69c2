// The person behind the main window: the session's questions as the window's dialogs.
#pragma once

#include <QWidget>
#include <functional>

#include "session/person.h"

class WindowPerson : public Person {
 public:
  // `afterDialog` runs once each box or dialog has gone: it repaints what it covered.
  WindowPerson(QWidget* parent, std::function<void()> afterDialog)
      : parent_(parent), afterDialog_(std::move(afterDialog)) {}

  std::optional<std::string> ChooseFileToOpen(const FileOffer& offer) override;
  std::optional<std::string> ChooseFileToSave(const FileOffer& offer) override;
  std::optional<std::string> AskText(const std::string& question,
                                     const std::string& initial) override;
  bool Confirm(const std::string& question) override;
  void Inform(const std::string& message) override;
  void ShowError(const std::string& message) override;

 private:
  QWidget* parent_;
  std::function<void()> afterDialog_;
};
