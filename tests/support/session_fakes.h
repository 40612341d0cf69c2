// A person who answers from a script and a screen that records what it was shown, so that a
// session's commands run without a window.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "session/person.h"
#include "session/screen.h"

class ScriptedPerson : public Person {
 public:
  // Answers in order; an empty queue cancels every dialog and says No.
  std::deque<std::optional<std::string>> openAnswers, saveAnswers, textAnswers;
  std::deque<bool> confirmAnswers;
  // What was asked and told.
  std::vector<FileOffer> openOffers, saveOffers;
  std::vector<std::pair<std::string, std::string>> textQuestions;  // the question, the offer
  std::vector<std::string> questions, informations, errors;

  std::optional<std::string> ChooseFileToOpen(const FileOffer& offer) override {
    openOffers.push_back(offer);
    return Next(openAnswers);
  }
  std::optional<std::string> ChooseFileToSave(const FileOffer& offer) override {
    saveOffers.push_back(offer);
    return Next(saveAnswers);
  }
  std::optional<std::string> AskText(const std::string& question,
                                     const std::string& initial) override {
    textQuestions.emplace_back(question, initial);
    return Next(textAnswers);
  }
  bool Confirm(const std::string& question) override {
    questions.push_back(question);
    if (confirmAnswers.empty()) return false;
    const bool yes = confirmAnswers.front();
    confirmAnswers.pop_front();
    return yes;
  }
  void Inform(const std::string& message) override { informations.push_back(message); }
  void ShowError(const std::string& message) override { errors.push_back(message); }

 private:
  static std::optional<std::string> Next(std::deque<std::optional<std::string>>& answers) {
    if (answers.empty()) return std::nullopt;
    auto answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

class RecordingScreen : public Screen {
 public:
  std::string fileName = "File Name", timeStep = "0";
  int time = 0;
  bool goEnabled = false, nullEnabled = true, velocitiesReset = false, running = false;
  std::vector<std::string> commentary{"No Comment"};
  // What the person typed in the memo since it was shown, if anything.
  std::optional<std::vector<std::string>> typedCommentary;
  int listingRefills = 0, steps = 0, structuresLoaded = 0;
  std::vector<std::string> recordingStopped, stoppedItself, notices, pixelsSaved;
  std::vector<bool> recordingFailed;
  RunControls controls;
  // Runs after each step of a run, as the window's event delivery would run other commands.
  std::function<void()> duringStep;
  // Whether the display would show a picture drawn now.
  bool frameDue = true;

  void ShowFileName(const std::string& text) override { fileName = text; }
  void ShowTimeStep(const std::string& text) override { timeStep = text; }
  void ShowTime(int t) override { time = t; }
  void EnableGo(bool enabled) override { goEnabled = enabled; }
  void EnableNull(bool enabled) override { nullEnabled = enabled; }
  void ShowVelocitiesReset() override { velocitiesReset = true; }
  void ShowRunning(bool r) override { running = r; }
  void ShowCommentary(const std::vector<std::string>& lines) override { commentary = lines; }
  std::optional<std::vector<std::string>> TypedCommentary() override { return typedCommentary; }
  void RefreshListing() override { ++listingRefills; }
  void StructureLoaded() override { ++structuresLoaded; }
  RunControls CurrentRunControls() override { return controls; }
  bool FrameDue() override { return frameDue; }
  void AfterStep() override {
    ++steps;
    if (duringStep) duringStep();
  }
  void ShowRecordingStopped(const std::string& message, bool failed) override {
    recordingStopped.push_back(message);
    recordingFailed.push_back(failed);
  }
  void ShowStoppedItself(const std::string& message) override { stoppedItself.push_back(message); }
  void ShowNotice(const std::string& message) override { notices.push_back(message); }
  SvgCanvas ShownAsVectors() override { return SvgCanvas(604, 196); }
  void SaveShownPixels(const std::string& name) override { pixelsSaved.push_back(name); }
  void SyncView(ViewState& view) override {
    view.AreaRight = 604;
    view.AreaBottom = 196;
  }
};
