#include "session/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "memory_canvas.h"
#include "model/commentary_file.h"
#include "model/extended.h"
#include "model/file_error.h"
#include "model/file_io.h"
#include "model/listing.h"
#include "model/real_text.h"
#include "model/record.h"
#include "model/structure_file.h"
#include "session/editor_commands.h"
#include "session_fakes.h"
#include "simulation/fault.h"
#include "simulation/run_step.h"
#include "structures.h"
#include "temp_folder.h"
#include "view/shown_view.h"
#include "view/svg_canvas.h"
#include "view/taons_view.h"

namespace {

class SessionTest : public ::testing::Test {
 protected:
  SessionTest() { m.StartFilePath = folder / "Start.gwom"; }

  void WriteStructure(const std::string& leaf, Model s = ThreeTaons()) {
    WriteStructureFile(s, folder / leaf);
  }
  void StartFileNames(const std::string& name) { WriteBytes(m.StartFilePath, name); }
  void StartUp() { session.StartUp(604, 196); }

  TempFolder folder;
  Model m;
  MemoryCanvas canvas{604, 196, Colors::White};
  ScriptedPerson person;
  RecordingScreen screen;
  Session session{m, canvas, person, screen, '.'};
};

// --- Start-up ------------------------------------------------------------------------------

TEST_F(SessionTest, FirstStartMakesTheStartFileAndShowsTheSpiral) {
  StartUp();
  EXPECT_TRUE(m.SpiralMode);
  EXPECT_EQ(m.FileName, "ThetraSpiral");
  EXPECT_EQ(ReadBytes(m.StartFilePath), "");
  EXPECT_TRUE(std::filesystem::exists(m.StartFilePath));
  EXPECT_FALSE(screen.goEnabled);
  EXPECT_EQ(screen.fileName, "File Name");
  EXPECT_TRUE(m.Stopped);
  EXPECT_EQ(screen.listingRefills, 1);
}

TEST_F(SessionTest, StartLoadsTheStartStructureWithItsCommentary) {
  WriteStructure("ring.gwo");
  WriteBytes(folder / "ring.txt", "first\r\nsecond");
  StartFileNames(folder / "ring.gwo");
  StartUp();
  EXPECT_FALSE(m.SpiralMode);
  EXPECT_TRUE(screen.goEnabled);
  EXPECT_EQ(screen.fileName, folder / "ring.gwo");
  EXPECT_EQ(screen.timeStep, "0.05");
  EXPECT_TRUE(m.DaoPresent[3]);
  EXPECT_EQ(screen.commentary, (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(person.errors.empty());
}

TEST_F(SessionTest, StartWithAMissingStructureShowsTheEasySquare) {
  StartFileNames(folder / "gone.gwo");
  StartUp();
  EXPECT_EQ(screen.fileName, "The easy square");
  EXPECT_EQ(m.FileName, folder / "gone.gwo");
  EXPECT_TRUE(m.DaoPresent[4]);
  EXPECT_TRUE(screen.goEnabled);
}

TEST_F(SessionTest, StartWithAShortStructureShowsTheErrorAndFinishes) {
  WriteBytes(folder / "short.gwo", std::string(100, '\1'));
  StartFileNames(folder / "short.gwo");
  StartUp();
  ASSERT_EQ(person.errors.size(), 1u);
  EXPECT_NE(person.errors[0].find("short.gwo"), std::string::npos) << person.errors[0];
  EXPECT_FALSE(m.DaoPresent[1]);
  EXPECT_TRUE(m.Stopped);
  EXPECT_EQ(screen.listingRefills, 1);
  EXPECT_EQ(screen.timeStep, "0");
}

// --- Open, Save and Save As ----------------------------------------------------------------

TEST_F(SessionTest, OpenReadsTheChosenFileRemembersItAndShowsItAfresh) {
  StartUp();
  WriteStructure("ring.gwo");
  WriteBytes(folder / "ring.txt", "about the ring");
  m.Time = 40;
  person.openAnswers = {folder / "ring.gwo"};
  session.OpenStructure();
  ASSERT_EQ(person.openOffers.size(), 1u);
  EXPECT_EQ(person.openOffers[0].filter, "Taons files (*.gwo)|*.gwo");
  EXPECT_EQ(person.openOffers[0].defaultExtension, "gwo");
  EXPECT_EQ(ReadBytes(m.StartFilePath), folder / "ring.gwo");
  EXPECT_EQ(m.Time, 0);
  EXPECT_EQ(m.DaoV[1], 0.25L);
  EXPECT_EQ(m.NewV[1], 0.25L);
  EXPECT_TRUE(screen.goEnabled && screen.nullEnabled);
  EXPECT_EQ(screen.commentary, std::vector<std::string>{"about the ring"});
  // The dialog offers the name chosen last time.
  session.OpenStructure();
  EXPECT_EQ(person.openOffers[1].initial, folder / "ring.gwo");
}

TEST_F(SessionTest, TheFirstOpenOffersTheRememberedStructureOrTheExamples) {
  session.SetExamplesFolder(folder / "examples");
  StartUp();
  session.OpenStructure();
  // A first start remembers no structure.
  EXPECT_EQ(person.openOffers.back().initial, "");
  EXPECT_EQ(person.openOffers.back().folder, folder / "examples");

  WriteStructure("ring.gwo");
  StartFileNames(folder / "ring.gwo");
  Model later;
  later.StartFilePath = m.StartFilePath;
  ScriptedPerson laterPerson;
  Session next{later, canvas, laterPerson, screen, '.'};
  next.SetExamplesFolder(folder / "examples");
  next.StartUp(604, 196);
  next.OpenStructure();
  EXPECT_EQ(laterPerson.openOffers.back().initial, folder / "ring.gwo");
  EXPECT_EQ(laterPerson.openOffers.back().folder, "");
}

TEST_F(SessionTest, OpenCancelledChangesNothing) {
  StartUp();
  const std::string start = ReadBytes(m.StartFilePath);
  session.OpenStructure();
  EXPECT_TRUE(m.SpiralMode);
  EXPECT_EQ(ReadBytes(m.StartFilePath), start);
}

TEST_F(SessionTest, OpenOfAShortFileFailsAfterTakingItsNameAndLeavesTheStartFile) {
  StartUp();
  WriteBytes(folder / "short.gwo", std::string(3911, '\0'));
  person.openAnswers = {folder / "short.gwo"};
  EXPECT_ANY_THROW(session.OpenStructure());
  EXPECT_EQ(m.FileName, folder / "short.gwo");
  EXPECT_EQ(screen.fileName, folder / "short.gwo");
  EXPECT_EQ(ReadBytes(m.StartFilePath), "");
}

TEST_F(SessionTest, SaveWritesBackAndDoesNothingInSpiralMode) {
  StartUp();
  session.SaveStructure();
  EXPECT_FALSE(std::filesystem::exists("ThetraSpiral"));
  WriteStructure("ring.gwo");
  person.openAnswers = {folder / "ring.gwo"};
  session.OpenStructure();
  m.DaoX[2] = 7;
  session.SaveStructure();
  EXPECT_EQ(LoadStructure(folder / "ring.gwo").DaoX[2], 7);
}

TEST_F(SessionTest, SaveAsWritesUnderTheChosenNameAndRemembersIt) {
  WriteStructure("ring.gwo");
  StartFileNames(folder / "ring.gwo");
  StartUp();
  person.saveAnswers = {folder / "copy.gwo"};
  session.SaveStructureAs();
  ASSERT_EQ(person.saveOffers.size(), 1u);
  EXPECT_EQ(person.saveOffers[0].filter, "Taons files (*gwo)|*.gwo");
  // The first Save As opens beside the structure, naming none, as it replaces without a question.
  EXPECT_EQ(person.saveOffers[0].initial, "");
  EXPECT_FALSE(person.saveOffers[0].asksBeforeReplacing);
  EXPECT_EQ(std::filesystem::path(person.saveOffers[0].folder),
            std::filesystem::path(folder.path()));
  EXPECT_EQ(ReadBytes(folder / "copy.gwo"), ReadBytes(folder / "ring.gwo"));
  EXPECT_EQ(m.FileName, folder / "copy.gwo");
  EXPECT_EQ(screen.fileName, folder / "copy.gwo");
  EXPECT_EQ(ReadBytes(m.StartFilePath), folder / "copy.gwo");
}

// --- The Taons command and the velocity reset ----------------------------------------------

TEST_F(SessionTest, ReloadFollowsTheStartFile) {
  StartUp();
  std::filesystem::remove(m.StartFilePath);
  session.ReloadStartStructure();
  EXPECT_EQ(person.informations, std::vector<std::string>{"The start File not found."});

  WriteBytes(m.StartFilePath, "");
  session.ReloadStartStructure();
  EXPECT_EQ(m.FileName, "This is a stabil structur of taons");
  EXPECT_EQ(screen.fileName, m.FileName);
  EXPECT_TRUE(m.DaoPresent[1]);

  WriteStructure("ring.gwo");
  StartFileNames(folder / "ring.gwo");
  m.DaoX[1] = 99;
  session.ReloadStartStructure();
  EXPECT_EQ(m.DaoX[1], 1);
  EXPECT_EQ(screen.fileName, folder / "ring.gwo");
}

// Without a start file the command loads nothing: the recording of the structure shown goes on.
TEST_F(SessionTest, ReloadWithoutAStartFileLeavesTheRecordingOn) {
  WriteStructure("ring.gwo");
  StartFileNames(folder / "ring.gwo");
  StartUp();
  session.StartRecording(folder / "t.xyz");
  std::filesystem::remove(m.StartFilePath);
  session.ReloadStartStructure();
  EXPECT_EQ(person.informations, std::vector<std::string>{"The start File not found."});
  EXPECT_TRUE(session.Recording());
  EXPECT_TRUE(screen.recordingStopped.empty());
}

TEST_F(SessionTest, ResetVelocitiesZeroesThemAndSavesUnderANewName) {
  WriteStructure("ring.gwo");
  StartFileNames(folder / "ring.gwo");
  StartUp();
  person.saveAnswers = {folder / "still.gwo"};
  session.ResetVelocities();
  EXPECT_TRUE(screen.velocitiesReset);
  const Model saved = LoadStructure(folder / "still.gwo");
  EXPECT_EQ(saved.DaoV[1], 0);
  EXPECT_EQ(m.NewV[1], 0);
  EXPECT_EQ(ReadBytes(m.StartFilePath), folder / "still.gwo");
  EXPECT_EQ(LoadStructure(folder / "ring.gwo").DaoV[1], 0.25L) << "the old file is kept";
}

TEST_F(SessionTest, ResetVelocitiesIsInertDuringARunAndInSpiralMode) {
  StartUp();
  session.ResetVelocities();
  EXPECT_TRUE(person.saveOffers.empty());
  WriteStructure("ring.gwo");
  person.openAnswers = {folder / "ring.gwo"};
  session.OpenStructure();
  m.Stopped = false;
  session.ResetVelocities();
  EXPECT_EQ(m.DaoV[1], 0.25L);
  EXPECT_TRUE(person.saveOffers.empty());
}

// --- The commentary question ---------------------------------------------------------------

TEST_F(SessionTest, LeavingAChangedMemoAsksAndSavesOnYes) {
  WriteStructure("ring.gwo");
  StartFileNames(folder / "ring.gwo");
  StartUp();
  session.LeaveCommentary({"unchanged"});
  EXPECT_TRUE(person.questions.empty()) << "no change, no question";

  session.CommentaryChanged();
  person.confirmAnswers = {false};
  session.LeaveCommentary({"first"});
  EXPECT_EQ(person.questions, std::vector<std::string>{"The text was changed. Save now?"});
  EXPECT_FALSE(std::filesystem::exists(folder / "ring.txt"));
  EXPECT_FALSE(session.CommentChanged());

  session.CommentaryChanged();
  person.confirmAnswers = {true};
  session.LeaveCommentary({"first", "second"});
  EXPECT_EQ(ReadBytes(folder / "ring.txt"), "first\r\nsecond");
}

// The question comes before the other structure is read: a Yes saves beside the structure the
// text was typed for, and a save that fails leaves that structure open.
TEST_F(SessionTest, OpeningAnotherStructureFirstAsksAboutTheTypedCommentary) {
  WriteStructure("ring.gwo");
  WriteStructure("other.gwo");
  WriteBytes(folder / "other.txt", "about the other");
  StartFileNames(folder / "ring.gwo");
  StartUp();
  for (bool dropped : {false, true}) {
    SCOPED_TRACE(dropped ? "dropped" : "opened");
    std::filesystem::remove(folder / "ring.txt");
    person.openAnswers = {folder / "ring.gwo"};
    session.OpenStructure();
    person.questions.clear();
    session.CommentaryChanged();
    screen.typedCommentary = {{"typed", "here"}};
    person.confirmAnswers = {true};
    person.openAnswers = {folder / "other.gwo"};
    if (dropped)
      session.OpenStructureFile(folder / "other.gwo");
    else
      session.OpenStructure();
    EXPECT_EQ(person.questions, std::vector<std::string>{"The text was changed. Save now?"});
    EXPECT_EQ(ReadBytes(folder / "ring.txt"), "typed\r\nhere");
    EXPECT_EQ(ReadBytes(folder / "other.txt"), "about the other");
    EXPECT_EQ(m.FileName, folder / "other.gwo");
  }
}

TEST_F(SessionTest, AMemoChangedOnlyByALoadIsNoTextToAskAbout) {
  WriteStructure("ring.gwo");
  StartFileNames(folder / "ring.gwo");
  StartUp();
  session.CommentaryChanged();
  screen.typedCommentary.reset();
  person.openAnswers = {folder / "ring.gwo"};
  session.OpenStructure();
  session.LeaveTypedCommentary();
  EXPECT_TRUE(person.questions.empty());
  EXPECT_FALSE(std::filesystem::exists(folder / "ring.txt"));
}

TEST_F(SessionTest, ATypedCommentaryThatCannotBeSavedKeepsTheStructureOpen) {
  WriteStructure("ring.gwo");
  WriteStructure("other.gwo");
  StartFileNames(folder / "ring.gwo");
  StartUp();
  std::filesystem::create_directory(folder / "ring.txt");  // no file can be written there
  session.CommentaryChanged();
  screen.typedCommentary = {{"typed"}};
  person.confirmAnswers = {true};
  person.openAnswers = {folder / "other.gwo"};
  EXPECT_ANY_THROW(session.OpenStructure());
  EXPECT_EQ(m.FileName, folder / "ring.gwo");
  EXPECT_TRUE(person.openOffers.empty()) << "the dialog comes after the question";
}

TEST_F(SessionTest, ACommentaryReadInACodePageIsSavedInItAgain) {
  const std::string latin1 = "caf\xE9\r\nna\xEFve";
  WriteStructure("ring.gwo");
  WriteBytes(folder / "ring.txt", latin1);
  StartFileNames(folder / "ring.gwo");
  StartUp();
  session.CommentaryChanged();
  person.confirmAnswers = {true};
  session.LeaveCommentary(screen.commentary);
  EXPECT_EQ(ReadBytes(folder / "ring.txt"), latin1);
}

// --- The run -------------------------------------------------------------------------------

TEST_F(SessionTest, GoRunsUntilGoIsPressedAgainBetweenSteps) {
  WriteStructure("ring.gwo");
  StartFileNames(folder / "ring.gwo");
  StartUp();
  screen.controls.Blockade = false;
  screen.duringStep = [&] {
    EXPECT_TRUE(screen.running);
    if (screen.steps == 5) session.PressGo();
  };
  session.PressGo();
  EXPECT_EQ(m.Time, 5);
  EXPECT_TRUE(m.Stopped);
  EXPECT_FALSE(screen.running);
  EXPECT_NE(m.DaoX[1], 1);
  // The next run goes on counting.
  screen.duringStep = [&] { session.PressGo(); };
  session.PressGo();
  EXPECT_EQ(m.Time, 6);
}

// Between two frames of the display the run draws nothing; the state it stops at is drawn.
TEST_F(SessionTest, ARunDrawsOnlyWhenAFrameIsDueAndAlwaysWhereItStops) {
  WriteStructure("ring.gwo");
  StartFileNames(folder / "ring.gwo");
  StartUp();
  screen.controls.Blockade = false;
  screen.frameDue = false;
  const auto before = canvas.PixelsNot(Colors::Black);
  std::vector<bool> unchanged;
  screen.duringStep = [&] {
    unchanged.push_back(canvas.PixelsNot(Colors::Black) == before);
    if (screen.steps == 3) session.PressGo();
  };
  session.PressGo();
  EXPECT_EQ(unchanged, std::vector<bool>(3, true));
  MemoryCanvas expected{604, 196, Colors::White};
  DrawTaons(m, expected, session.View());
  EXPECT_EQ(canvas.PixelsNot(Colors::Black), expected.PixelsNot(Colors::Black));
  EXPECT_NE(canvas.PixelsNot(Colors::Black), before) << "the taons moved";
}

// Taon 8 runs into taon 7 and the pair rule removes both at step 39; taon 6 stays. Its red
// spokes to 7 and 8 end at their points of step 38, drawn or not, as a run that drew every step
// would have left them.
TEST_F(SessionTest, AnUndrawnStepStillMovesTheContourEndsOfTaonsThatVanishLater) {
  Model s =
      StructureOf(0.1L, {{6, 0, 1, 0, 0, -1.2L}, {7, 0, 1, -2, 0, 0}, {8, 0, 1, 2, 0, 0, -1}});
  s.PairRemoval = true;
  s.PairRemovalDistance = 0.15L;
  WriteStructure("meet.gwo", s);
  StartFileNames(folder / "meet.gwo");
  StartUp();
  screen.controls.Blockade = false;
  Model everyStep = m;
  MemoryCanvas expected{604, 196, Colors::White};
  int count = 0;
  for (int k = 0; k < 45; ++k) {
    RunStep(everyStep, count, screen.controls);
    DrawTaons(everyStep, expected, session.View());
  }
  ASSERT_FALSE(everyStep.DaoPresent[8]);
  ASSERT_TRUE(everyStep.DaoPresent[6]);

  screen.frameDue = false;
  screen.duringStep = [&] {
    if (screen.steps == 45) session.PressGo();
  };
  session.PressGo();
  ASSERT_EQ(m.Time, 45);
  EXPECT_EQ(m.ScreenX[8], everyStep.ScreenX[8]);
  EXPECT_EQ(m.ScreenX[7], everyStep.ScreenX[7]);
  EXPECT_EQ(canvas.PixelsNot(Colors::Black), expected.PixelsNot(Colors::Black));
}

TEST_F(SessionTest, AFaultEndsTheRunAtItsStep) {
  Model twins = ThreeTaons();
  twins.DaoX[2] = twins.DaoX[1];
  twins.DaoY[2] = twins.DaoY[1];
  twins.DaoZ[2] = twins.DaoZ[1];
  WriteStructure("twins.gwo", twins);
  StartFileNames(folder / "twins.gwo");
  StartUp();
  screen.controls.Blockade = false;
  EXPECT_THROW(session.PressGo(), FloatingPointFault);
  EXPECT_EQ(screen.steps, 0);
  EXPECT_EQ(m.Time, 0);
}

// With Blockade the first taons have moved and committed when the x pass of taons 41 to 44
// faults: the listing shows that state, after a single step as after a run. A single step left
// the listing of the state before it.
TEST_F(SessionTest, TheListingShowsTheStateAFaultLeft) {
  Model blocked = ThreeTaons();
  PlaceTaon(blocked, 42, 5, 5, 5);
  PlaceTaon(blocked, 46, 5, 5, 5);
  WriteStructure("blocked.gwo", blocked);
  StartFileNames(folder / "blocked.gwo");
  StartUp();
  for (const bool single : {true, false}) {
    SCOPED_TRACE(single ? "StepOnce" : "PressGo");
    person.openAnswers = {folder / "blocked.gwo"};
    session.OpenStructure();
    const int refills = screen.listingRefills;
    EXPECT_THROW(single ? session.StepOnce() : session.PressGo(), FloatingPointFault);
    EXPECT_NE(m.DaoX[1], blocked.DaoX[1]) << "taon 1 moved";
    EXPECT_EQ(screen.listingRefills, refills + 1);
  }
}

// Told whole for the window, a fault still says where it was met: in the motion along which
// axis, or in the pair rule rather than a pull.
TEST_F(SessionTest, AFaultToldWholeKeepsWhereItWasMet) {
  WriteStructure("three.gwo");
  StartFileNames(folder / "three.gwo");
  StartUp();
  screen.controls.Blockade = false;
  m.DaoU[1] = m.NewU[1] = std::numeric_limits<long double>::infinity();
  try {
    session.StepOnce();
    ADD_FAILURE() << "no fault in the motion";
  } catch (const FloatingPointFault& fault) {
    EXPECT_EQ(std::string(fault.what()), "Floating point overflow in step 1: taon 1's U is INF.");
    EXPECT_EQ(fault.taon, 1);
    EXPECT_EQ(fault.source, 0);
    EXPECT_EQ(fault.axis, 2);
    EXPECT_FALSE(fault.pairRule);
  }
  Model partners = ThreeTaons();
  partners.DaoA[2] = partners.DaoA[1];  // taons 1 and 2 are the pair rule's to test
  WriteStructure("partners.gwo", partners);
  person.openAnswers = {folder / "partners.gwo"};
  session.OpenStructure();
  m.PairRemovalDistance = std::numeric_limits<long double>::quiet_NaN();
  try {
    session.StepOnce();
    ADD_FAILURE() << "no fault in the pair rule";
  } catch (const FloatingPointFault& fault) {
    EXPECT_EQ(std::string(fault.what()),
              "Invalid floating point operation in step 1: the pair rule's distance is NAN.");
    EXPECT_TRUE(fault.pairRule);
    EXPECT_NE(fault.source, 0);
  }
}

// Armed with a limit, a run stops after the first step whose accelerations and speeds are all
// below it, says so, and is disarmed; the steps before it are those of a run never armed.
TEST_F(SessionTest, AnArmedRunStopsAfterItsFirstSettledStep) {
  // Pushed apart towards the bottom of their well, cooled: the pull wanes, the speed grows.
  WriteStructure("ring.gwo", StructureOf(0.05L, {{1, 1, 1.5L, 0, 0, 0}, {2, 1, 1.5L, 2.2L, 0, 0}}));
  StartFileNames(folder / "ring.gwo");
  StartUp();
  Model alone = LoadStructure(folder / "ring.gwo");
  const RunControls controls{Formula::PE, false, true};
  screen.controls = controls;
  std::vector<long double> largest;
  std::vector<Unrest> unrest;
  for (int count = 0; count < 12;) {
    RunStep(alone, count, controls);
    unrest.push_back(UnrestOf(alone, Formula::PE));
    largest.push_back(std::max(unrest.back().acceleration, unrest.back().speed));
  }
  // Just above the smallest of the first twelve: the first step below it is the one to stop at.
  const long double limit =
      std::nextafter(*std::min_element(largest.begin(), largest.end()), INFINITY);
  const int expected = static_cast<int>(
      std::find_if(largest.begin(), largest.end(), [&](long double a) { return a < limit; }) -
      largest.begin() + 1);
  ASSERT_GT(expected, 1) << "a limit that the run reaches only after some steps";
  person.textAnswers.push_back(ShortestText(limit));
  session.ToggleStopWhenSettled();
  ASSERT_TRUE(session.StopsWhenSettled());
  screen.duringStep = [&] {
    if (screen.steps == 20) session.PressGo();
  };
  session.PressGo();
  EXPECT_EQ(m.Time, expected);
  EXPECT_TRUE(m.Stopped);
  EXPECT_FALSE(screen.running);
  EXPECT_FALSE(session.StopsWhenSettled());
  ASSERT_EQ(screen.stoppedItself.size(), 1u);
  EXPECT_EQ(screen.stoppedItself[0],
            "Settled at step " + std::to_string(expected) + ": the largest acceleration, " +
                FormatReal(unrest[expected - 1].acceleration, '.') + ", and speed, " +
                FormatReal(unrest[expected - 1].speed, '.') + ", are below " +
                FormatReal(limit, '.') + ".");
  // Disarmed: the next run goes on until Go.
  screen.duringStep = [&] {
    if (screen.steps == expected + 3) session.PressGo();
  };
  session.PressGo();
  EXPECT_EQ(m.Time, expected + 3);
  EXPECT_EQ(screen.stoppedItself.size(), 1u);
}

// The steps asked for count over the runs that follow, single steps aside; the runs are those of
// a session never armed.
TEST_F(SessionTest, AnArmedRunStopsOnceTheRunsHaveMadeTheStepsAskedFor) {
  WriteStructure("ring.gwo");
  StartFileNames(folder / "ring.gwo");
  StartUp();
  screen.controls.Blockade = false;
  person.textAnswers = {"7"};
  session.ToggleStopAfterSteps();
  ASSERT_TRUE(session.StopsAfterSteps());
  screen.duringStep = [&] {
    if (screen.steps == 3) session.PressGo();
  };
  session.PressGo();  // 3 of the 7
  session.StepOnce();
  screen.duringStep = [&] {
    if (screen.steps == 30) session.PressGo();
  };
  session.PressGo();
  EXPECT_EQ(m.Time, 3 + 1 + 4);
  EXPECT_TRUE(m.Stopped);
  EXPECT_FALSE(screen.running);
  EXPECT_FALSE(session.StopsAfterSteps());
  EXPECT_EQ(screen.stoppedItself, std::vector<std::string>{"Stopped after 7 steps, at step 8."});
  Model alone = LoadStructure(folder / "ring.gwo");
  for (int count = 0; count < 8;) RunStep(alone, count, screen.controls);
  EXPECT_TRUE(SameBits(alone, m));

  person.textAnswers = {"1"};
  session.ToggleStopAfterSteps();
  session.PressGo();
  EXPECT_EQ(m.Time, 9);
  EXPECT_EQ(screen.stoppedItself.back(), "Stopped after 1 step, at step 9.");
}

// Stop and Go between two steps start a run inside the old one's events. The old one ends with
// it, on the state it leaves: it makes no step of its own after it, and its steps count towards
// a stop after a number of steps before the new one's.
TEST_F(SessionTest, ARunStartedInsideAnotherEndsItOnTheStateItLeaves) {
  Model twins = ThreeTaons();
  twins.DaoX[2] = twins.DaoX[1];
  twins.DaoY[2] = twins.DaoY[1];
  twins.DaoZ[2] = twins.DaoZ[1];
  WriteStructure("twins.gwo", twins);
  WriteStructure("ring.gwo");
  StartFileNames(folder / "ring.gwo");
  StartUp();
  screen.controls.Blockade = false;
  // Armed to settle: the old run's check would fault on the faulted state as well.
  person.textAnswers = {"1E-4000"};
  session.ToggleStopWhenSettled();
  std::vector<std::string> faults;
  bool nested = false;
  screen.duringStep = [&] {
    if (nested || screen.steps != 3) return;
    nested = true;
    session.PressGo();
    person.openAnswers = {folder / "twins.gwo"};
    session.OpenStructure();
    // The window shows what its handler of Go throws, and its events go on.
    try {
      session.PressGo();
    } catch (const FloatingPointFault& fault) {
      faults.push_back(fault.what());
    }
  };
  EXPECT_NO_THROW(session.PressGo());
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("in step 1:"), std::string::npos) << faults[0];
  EXPECT_EQ(screen.steps, 3);
  EXPECT_EQ(m.Time, 0);
  EXPECT_FALSE(m.Stopped);
  EXPECT_TRUE(screen.running);
  EXPECT_TRUE(SameBits(LoadStructure(folder / "twins.gwo"), m)) << "the fault moved nothing";
  EXPECT_FALSE(session.GoInProgress());

  session.PressGo();  // back to idle
  session.ToggleStopWhenSettled();
  person.openAnswers = {folder / "ring.gwo"};
  session.OpenStructure();
  person.textAnswers = {"5"};
  session.ToggleStopAfterSteps();
  nested = false;
  screen.duringStep = [&] {
    if (screen.steps == 30) session.PressGo();
    if (nested || m.Time != 3) return;
    nested = true;
    session.PressGo();
    session.PressGo();
  };
  session.PressGo();
  EXPECT_EQ(m.Time, 5);
  EXPECT_EQ(screen.stoppedItself, std::vector<std::string>{"Stopped after 5 steps, at step 5."});
  EXPECT_TRUE(m.Stopped);
  Model alone = LoadStructure(folder / "ring.gwo");
  for (int count = 0; count < 5;) RunStep(alone, count, screen.controls);
  EXPECT_TRUE(SameBits(alone, m));
}

// Asked for afresh in the events after the last step asked for, the new steps count from the
// next step: the old count does not stop the run under the new one's words.
TEST_F(SessionTest, StepsAskedForAfreshAfterTheLastOneCountFromTheNextStep) {
  WriteStructure("ring.gwo");
  StartFileNames(folder / "ring.gwo");
  StartUp();
  screen.controls.Blockade = false;
  person.textAnswers = {"2", "3"};
  session.ToggleStopAfterSteps();
  screen.duringStep = [&] {
    if (m.Time == 2) session.ToggleStopAfterSteps();
    if (screen.steps == 30) session.PressGo();
  };
  session.PressGo();
  EXPECT_EQ(person.textQuestions.size(), 2u);
  EXPECT_EQ(m.Time, 5);
  EXPECT_EQ(screen.stoppedItself, std::vector<std::string>{"Stopped after 3 steps, at step 5."});
}

// A run armed to stop once settled takes the check's accelerations for its next step: what the
// person changes between steps (the law, Blockade, Cool, a taon's A, position or presence) and a
// single step between runs leave it the bits of a run never armed.
TEST_F(SessionTest, ARunArmedToSettleMakesTheStepsOfOneNeverArmed) {
  WriteStructure("ring.gwo");
  StartFileNames(folder / "ring.gwo");
  StartUp();
  person.textAnswers = {"1E-4000"};
  session.ToggleStopWhenSettled();
  // After step k, as the window's commands between two steps would.
  const auto change = [](int k, Model& s, RunControls& c) {
    if (k == 3) c.formula = Formula::E;
    if (k == 5) c.Blockade = !c.Blockade;
    if (k == 7) c.Cool = !c.Cool;
    if (k == 9) s.DaoA[2] = s.DaoA[2] * 1.5L;
    if (k == 11) s.DaoX[3] = s.DaoX[3] + 0.25L;
    if (k == 13) s.DaoPresent[5] = false;
    if (k == 15) c.formula = Formula::PES;
  };
  screen.controls = {Formula::PE, true, false};
  const RunControls first = screen.controls;
  screen.duringStep = [&] {
    change(m.Time, m, screen.controls);
    if (m.Time == 17 || m.Time == 20) session.PressGo();
  };
  session.PressGo();
  session.StepOnce();
  change(m.Time, m, screen.controls);
  session.PressGo();
  ASSERT_EQ(m.Time, 20);
  ASSERT_TRUE(session.StopsWhenSettled()) << "never settled";

  Model alone = LoadStructure(folder / "ring.gwo");
  RunControls c = first;
  for (int count = 0; count < 20;) {
    RunStep(alone, count, c);
    change(count, alone, c);
  }
  EXPECT_TRUE(SameBits(alone, m));
}

// The step count holds 2147483647 steps, some hours of a small structure's run: a run stops
// there and says how to go on, where the count went below zero and on; Go and Step then make no
// step, and an Open counts from 0 again.
TEST_F(SessionTest, ARunStopsAtTheLargestStepCountAndNoStepGoesBeyondIt) {
  WriteStructure("ring.gwo");
  StartFileNames(folder / "ring.gwo");
  StartUp();
  screen.controls.Blockade = false;
  const int last = std::numeric_limits<int>::max();
  m.Time = last - 3;
  screen.duringStep = [&] {
    if (m.Time < 0 || screen.steps == 10) session.PressGo();
  };
  session.PressGo();
  EXPECT_EQ(screen.steps, 3);
  EXPECT_EQ(m.Time, last);
  EXPECT_TRUE(m.Stopped);
  EXPECT_FALSE(screen.running);
  const std::string goOn = ": Save, then Open the structure to go on from step 0.";
  EXPECT_EQ(
      screen.stoppedItself,
      std::vector<std::string>{"Stopped at step 2147483647, the most the step count holds" + goOn});
  const Model reached = m;
  session.PressGo();
  session.StepOnce();
  EXPECT_EQ(screen.steps, 3);
  EXPECT_TRUE(SameBits(reached, m));
  EXPECT_EQ(m.Time, last);
  EXPECT_TRUE(m.Stopped);
  EXPECT_FALSE(screen.running);
  EXPECT_EQ(
      person.informations,
      std::vector<std::string>(2, "The step count is at 2147483647, the most it holds" + goOn));
  person.openAnswers = {folder / "ring.gwo"};
  session.OpenStructure();
  session.StepOnce();
  EXPECT_EQ(m.Time, 1);
}

// An Open in the events after the largest step sets Time back to 0, but the run's own count is
// full: the run stops there, where its next step took that count below zero.
TEST_F(SessionTest, ARunThatFillsTheStepCountStopsThoughAnOpenSetTimeBack) {
  WriteStructure("ring.gwo");
  StartFileNames(folder / "ring.gwo");
  StartUp();
  screen.controls.Blockade = false;
  const int last = std::numeric_limits<int>::max();
  m.Time = last - 1;
  screen.duringStep = [&] {
    if (m.Time == last) {
      person.openAnswers = {folder / "ring.gwo"};
      session.OpenStructure();
    }
    if (m.Time < 0 || screen.steps == 10) session.PressGo();
  };
  session.PressGo();
  EXPECT_EQ(screen.steps, 1);
  EXPECT_EQ(m.Time, 0);
  EXPECT_TRUE(m.Stopped);
  EXPECT_FALSE(screen.running);
  EXPECT_EQ(screen.stoppedItself,
            std::vector<std::string>{"Stopped at step 2147483647, the most the step count holds; "
                                     "the structure loaded since then goes on from step 0 at Go."});
  screen.duringStep = [&] { session.PressGo(); };
  session.PressGo();
  EXPECT_EQ(m.Time, 1);
}

// "+4" as orvendel-sim --steps and the window's reals take it: it was refused here alone.
TEST_F(SessionTest, StopAfterStepsTakesOnlyAWholeNumberFromOne) {
  person.textAnswers = {std::nullopt, "abc", "0", "-3", "2.5", "+0", "++4", "99999999999", "+4"};
  session.ToggleStopAfterSteps();  // cancelled
  EXPECT_FALSE(session.StopsAfterSteps());
  for (int k = 0; k < 7; ++k) {
    EXPECT_THROW(session.ToggleStopAfterSteps(), ConversionError) << k;
    EXPECT_FALSE(session.StopsAfterSteps());
  }
  session.ToggleStopAfterSteps();
  EXPECT_TRUE(session.StopsAfterSteps());
  EXPECT_EQ(person.textQuestions.front().second, "10000");
  session.ToggleStopAfterSteps();  // disarms without asking
  EXPECT_FALSE(session.StopsAfterSteps());
  EXPECT_EQ(person.textQuestions.size(), 9u);
  session.ToggleStopAfterSteps();
  EXPECT_EQ(person.textQuestions.back().second, "4");
}

TEST_F(SessionTest, StopWhenSettledTakesOnlyANumberAboveZeroAndDisarmsWithoutAsking) {
  person.textAnswers = {std::nullopt, "abc", "0", "-1E-3", "2,5"};
  session.ToggleStopWhenSettled();  // cancelled
  EXPECT_FALSE(session.StopsWhenSettled());
  for (int k = 0; k < 4; ++k) {
    EXPECT_THROW(session.ToggleStopWhenSettled(), ConversionError) << k;
    EXPECT_FALSE(session.StopsWhenSettled());
  }
  person.textAnswers = {"2.5E-4"};
  session.ToggleStopWhenSettled();
  EXPECT_TRUE(session.StopsWhenSettled());
  session.ToggleStopWhenSettled();
  EXPECT_FALSE(session.StopsWhenSettled());
  // Asked six times, the last offer the last number taken.
  ASSERT_EQ(person.textQuestions.size(), 6u);
  EXPECT_EQ(person.textQuestions[0].second, "1E-6");
  EXPECT_EQ(person.textQuestions[5].first,
            "Stop the run once every acceleration and speed is below:");
  session.ToggleStopWhenSettled();
  EXPECT_EQ(person.textQuestions.back().second, "2.5E-4");
}

// 1E-5000, read as 0, was said to be no number above 0.
TEST_F(SessionTest, StopWhenSettledSaysWhyANumberTooSmallForARealIsRefused) {
  const std::pair<const char*, std::string> cases[] = {
      {"1E-5000",
       "1E-5000 is 0 as an extended real, whose least number above 0 is "
       "3.64519953188247E-4951."},
      {"0.5e-4951",
       "0.5e-4951 is 0 as an extended real, whose least number above 0 is "
       "3.64519953188247E-4951."},
      {"-1E-5000", "A run settles only below a number above 0, not -1E-5000."},
      {"0E-5000", "A run settles only below a number above 0, not 0E-5000."},
  };
  for (const auto& [text, message] : cases) {
    person.textAnswers = {text};
    try {
      session.ToggleStopWhenSettled();
      ADD_FAILURE() << text;
    } catch (const ConversionError& e) {
      EXPECT_EQ(e.what(), message);
    }
    EXPECT_FALSE(session.StopsWhenSettled());
  }
}

TEST_F(SessionTest, TheTimeStepBoxSetsTheTimeStepOrRefusesItsText) {
  session.CommitTimeStep("0.125");
  EXPECT_EQ(m.Dt, 0.125L);
  EXPECT_ANY_THROW(session.CommitTimeStep("0,5"));
  EXPECT_EQ(m.Dt, 0.125L);
}

TEST_F(SessionTest, LeavingTheTimeStepBoxAsItWasFilledKeepsEveryBitOfTheTimeStep) {
  const long double fine = std::nextafter(0.01L, 1.0L);  // "0.01" in 15 digits
  m.Dt = fine;
  session.CommitTimeStep("0.01");
  EXPECT_EQ(m.Dt, fine);
  session.CommitTimeStep("0.010");  // typed, so taken as typed
  EXPECT_EQ(m.Dt, 0.01L);
}

// The time of the plot's samples and of a recording begun mid-way counts each step at the time
// step it was made with; a load starts it again.
TEST_F(SessionTest, TheSimulatedTimeGoesOnThroughAChangeOfTheTimeStep) {
  WriteStructure("ring.gwo");
  StartFileNames(folder / "ring.gwo");
  StartUp();
  screen.controls.Blockade = false;
  session.CommitTimeStep("0.5");
  session.StepOnce();
  session.StepOnce();
  session.CommitTimeStep("0.25");
  EXPECT_EQ(session.DiagnoseNow().time, 1.0L);
  session.StepOnce();
  EXPECT_EQ(session.DiagnoseNow().time, 1.25L);
  session.StartRecording(folder / "t.xyz");
  session.StepOnce();
  session.StopRecording();
  const std::string xyz = ReadBytes(folder / "t.xyz");
  EXPECT_NE(xyz.find("step=3 time=1.25 "), std::string::npos) << xyz;
  EXPECT_NE(xyz.find("step=4 time=1.5 "), std::string::npos) << xyz;
  person.openAnswers = {folder / "ring.gwo"};
  session.OpenStructure();
  EXPECT_EQ(session.DiagnoseNow().time, 0.0L);
  session.StepOnce();
  EXPECT_EQ(session.DiagnoseNow().time, 0.05L);
}

// --- Closing -------------------------------------------------------------------------------

// A close during a run that seemed to do nothing would be tried again and forgotten, and the
// window would vanish at a stop long after, with the run's result unsaved.
TEST_F(SessionTest, ClosingDuringARunWaitsUntilGoHasReturnedAndSaysSoOnce) {
  WriteStructure("ring.gwo");
  StartFileNames(folder / "ring.gwo");
  StartUp();
  std::vector<bool> mayClose, dueDuring;
  screen.duringStep = [&] {
    if (screen.steps == 2 || screen.steps == 3) mayClose.push_back(session.MayClose());
    dueDuring.push_back(session.CloseDueAfterGo());
    if (screen.steps == 4) session.PressGo();
  };
  session.PressGo();
  EXPECT_EQ(m.Time, 4);
  EXPECT_EQ(mayClose, (std::vector<bool>{false, false}));
  EXPECT_EQ(dueDuring, (std::vector<bool>(4, false)));
  EXPECT_EQ(screen.notices, std::vector<std::string>{"The window closes once the run is stopped."});
  EXPECT_FALSE(session.GoInProgress());
  EXPECT_TRUE(session.CloseDueAfterGo());
  EXPECT_FALSE(session.CloseDueAfterGo()) << "the close is due once";
  EXPECT_TRUE(session.MayClose());
  EXPECT_EQ(screen.notices.size(), 1u);
}

TEST_F(SessionTest, ClosingWhileIdleFirstAsksAboutTypedTextAndStaysOpenIfItsSaveFails) {
  WriteStructure("ring.gwo");
  StartFileNames(folder / "ring.gwo");
  StartUp();
  EXPECT_TRUE(session.MayClose());
  EXPECT_FALSE(session.CloseDueAfterGo());
  EXPECT_TRUE(person.questions.empty());

  std::filesystem::create_directory(folder / "ring.txt");  // no file can be written there
  session.CommentaryChanged();
  screen.typedCommentary = {{"typed"}};
  person.confirmAnswers = {true};
  EXPECT_FALSE(session.MayClose());
  EXPECT_EQ(person.questions.size(), 1u);
  EXPECT_EQ(person.errors.size(), 1u);
  EXPECT_TRUE(screen.notices.empty());
}

// --- The exports ---------------------------------------------------------------------------

// The picture's kind is the ending of its name: SVG is drawn afresh as shapes, PNG takes the
// pixels on screen; a name of another kind would get bytes its readers refuse.
TEST_F(SessionTest, ExportPictureWritesTheKindItsNameEndsIn) {
  WriteStructure("ring.gwo");
  StartFileNames(folder / "ring.gwo");
  StartUp();
  person.saveAnswers = {folder / "shown.SVG", folder / "shown.png", folder / "shown.jpg"};
  session.ExportPicture();
  SvgCanvas expected(604, 196);
  DrawShownView(m, expected, session.View());
  EXPECT_EQ(ReadBytes(folder / "shown.SVG"), expected.Document());
  EXPECT_TRUE(screen.pixelsSaved.empty());

  session.ExportPicture();
  EXPECT_EQ(screen.pixelsSaved, std::vector<std::string>{folder / "shown.png"});

  try {
    session.ExportPicture();
    ADD_FAILURE() << "a .jpg name was taken";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(".png or .svg"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "shown.jpg"));
  EXPECT_EQ(screen.pixelsSaved.size(), 1u);
  ASSERT_EQ(person.saveOffers.size(), 3u);
  EXPECT_EQ(person.saveOffers[0].filter, "Pictures (*.png *.svg)|*.png *.svg");
  EXPECT_EQ(person.saveOffers[0].defaultExtension, "png");
  EXPECT_TRUE(person.saveOffers[0].asksBeforeReplacing);
}

// Each export keeps its own name, and a load forgets both; the spiral has no structure to name
// a picture after.
TEST_F(SessionTest, ExportPictureOffersTheFileChosenLastUntilAnotherStructureLoads) {
  WriteStructure("ring.gwo");
  WriteStructure("other.gwo");
  StartUp();
  session.ExportPicture();  // cancelled
  person.openAnswers = {folder / "ring.gwo"};
  session.OpenStructure();
  session.ExportPicture();  // cancelled
  person.saveAnswers = {folder / "mine.svg"};
  session.ExportPicture();
  session.ToggleRecording(1);  // cancelled
  session.ExportPicture();     // cancelled
  person.openAnswers = {folder / "other.gwo"};
  session.OpenStructure();
  session.ExportPicture();  // cancelled
  std::vector<std::string> offered;
  for (const FileOffer& o : person.saveOffers) offered.push_back(o.initial);
  EXPECT_EQ(offered, (std::vector<std::string>{"", folder / "ring.png", folder / "ring.png",
                                               folder / "ring.xyz", folder / "mine.svg",
                                               folder / "other.png"}));
}

// The energy plot's saves name their files as the other exports do, each its own; its picture
// is PNG alone.
TEST_F(SessionTest, ThePlotsFilesAreOfferedBesideTheStructureThenAsChosenUntilALoad) {
  WriteStructure("ring.gwo");
  WriteStructure("other.gwo");
  StartFileNames(folder / "ring.gwo");
  StartUp();
  ScriptedPerson plotPerson;
  plotPerson.saveAnswers = {folder / "k.csv", std::nullopt, folder / "k.png"};
  EXPECT_EQ(session.ChoosePlotDataFile(plotPerson), folder / "k.csv");
  EXPECT_EQ(session.ChoosePlotPictureFile(plotPerson), std::nullopt);
  EXPECT_EQ(session.ChoosePlotPictureFile(plotPerson), folder / "k.png");
  session.ChoosePlotDataFile(plotPerson);  // cancelled
  person.openAnswers = {folder / "other.gwo"};
  session.OpenStructure();
  session.ChoosePlotDataFile(plotPerson);     // cancelled
  session.ChoosePlotPictureFile(plotPerson);  // cancelled
  std::vector<std::string> offered;
  for (const FileOffer& o : plotPerson.saveOffers) offered.push_back(o.initial);
  EXPECT_EQ(offered,
            (std::vector<std::string>{folder / "ring-energy.csv", folder / "ring-energy.png",
                                      folder / "ring-energy.png", folder / "k.csv",
                                      folder / "other-energy.csv", folder / "other-energy.png"}));
  EXPECT_EQ(plotPerson.saveOffers[0].filter, "Comma-separated values (*.csv)|*.csv");
  EXPECT_EQ(plotPerson.saveOffers[1].filter, "PNG pictures (*.png)|*.png");
  EXPECT_TRUE(person.saveOffers.empty()) << "the plot's own person asks";
}

TEST_F(SessionTest, ThePlotsPictureNameOfAnotherKindIsRefusedAndOfferedAgain) {
  WriteStructure("ring.gwo");
  StartFileNames(folder / "ring.gwo");
  StartUp();
  ScriptedPerson plotPerson;
  plotPerson.saveAnswers = {folder / "k.svg", folder / "k.PNG"};
  try {
    session.ChoosePlotPictureFile(plotPerson);
    ADD_FAILURE() << "an .svg name was taken";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(".png"), std::string::npos) << e.what();
  }
  EXPECT_EQ(session.ChoosePlotPictureFile(plotPerson), folder / "k.PNG");
  ASSERT_EQ(plotPerson.saveOffers.size(), 2u);
  EXPECT_EQ(plotPerson.saveOffers[1].initial, folder / "k.svg");
}

TEST_F(SessionTest, RecordTrajectoryAsksForAFileThenEndsTheRecordingWithoutAsking) {
  WriteStructure("ring.gwo");
  StartFileNames(folder / "ring.gwo");
  StartUp();
  person.saveAnswers = {folder / "t.xyz"};
  session.ToggleRecording(10);
  ASSERT_TRUE(session.Recording());
  ASSERT_EQ(person.saveOffers.size(), 1u);
  EXPECT_EQ(person.saveOffers[0].initial, folder / "ring.xyz");
  EXPECT_EQ(person.saveOffers[0].defaultExtension, "xyz");
  // A long run's trajectory may be under the name offered: Enter must not replace it unasked.
  EXPECT_TRUE(person.saveOffers[0].asksBeforeReplacing);
  for (int k = 0; k < 25; ++k) session.StepOnce();
  session.ToggleRecording(10);
  EXPECT_FALSE(session.Recording());
  EXPECT_EQ(person.saveOffers.size(), 1u);
  session.StepOnce();
  const std::string xyz = ReadBytes(folder / "t.xyz");
  for (const char* step : {" step=0 ", " step=10 ", " step=20 "})
    EXPECT_NE(xyz.find(step), std::string::npos) << step;
  EXPECT_EQ(xyz.find(" step=25 "), std::string::npos);
  EXPECT_EQ(xyz.find(" step=26 "), std::string::npos);
}

// Recorded every 10th step, a run stopped at step 15 leaves its last state in the file, once, and
// so does a run stopped inside another (Stop, then Go) at step 27; one stopped at step 40 was
// written with its interval; a single step keeps to the interval.
TEST_F(SessionTest, TheRecordingHasTheStateEachRunEndedAt) {
  WriteStructure("ring.gwo");
  StartFileNames(folder / "ring.gwo");
  StartUp();
  screen.controls.Blockade = false;
  session.StartRecording(folder / "t.xyz", 10);
  screen.duringStep = [&] {
    if (m.Time == 15 || m.Time == 27 || m.Time == 40) session.PressGo();
    if (m.Time == 22) {
      session.PressGo();
      session.PressGo();
    }
  };
  session.PressGo();
  session.PressGo();
  session.StepOnce();  // 28
  session.PressGo();
  session.StepOnce();  // 41
  session.StopRecording();
  std::vector<std::string> steps;
  const std::string xyz = ReadBytes(folder / "t.xyz");
  for (std::size_t at = xyz.find(" step="); at != std::string::npos;
       at = xyz.find(" step=", at + 1))
    steps.push_back(xyz.substr(at + 6, xyz.find(' ', at + 1) - at - 6));
  EXPECT_EQ(steps, (std::vector<std::string>{"0", "10", "15", "20", "27", "30", "40"}));
}

// A run stopped at step 15 whose events start a run (Stop, then Go) or make a single step that
// faults ends on the state the fault left: with Blockade taon 1 has moved, and no step made that
// state. The recording leaves it out; it wrote it as step 15.
TEST_F(SessionTest, TheRecordingLeavesOutTheStateAFaultLeft) {
  Model blocked = ThreeTaons();
  PlaceTaon(blocked, 42, 5, 5, 5);
  PlaceTaon(blocked, 46, 6, 6, 6);
  WriteStructure("blocked.gwo", blocked);
  StartFileNames(folder / "blocked.gwo");
  StartUp();
  // The single step first: a run's fault leaves Go as a Stop.
  for (const bool single : {true, false}) {
    SCOPED_TRACE(single ? "StepOnce" : "PressGo");
    person.openAnswers = {folder / "blocked.gwo"};
    session.OpenStructure();
    session.StartRecording(folder / "t.xyz", 10);
    screen.duringStep = [&] {
      if (m.Time != 15) return;
      session.PressGo();
      m.DaoX[46] = m.DaoX[42];
      m.DaoY[46] = m.DaoY[42];
      m.DaoZ[46] = m.DaoZ[42];
      EXPECT_THROW(single ? session.StepOnce() : session.PressGo(), FloatingPointFault);
    };
    session.PressGo();
    session.StopRecording();
    EXPECT_EQ(m.Time, 15);
    const std::string xyz = ReadBytes(folder / "t.xyz");
    EXPECT_NE(xyz.find(" step=10 "), std::string::npos);
    EXPECT_EQ(xyz.find(" step=15 "), std::string::npos);
  }
}

TEST_F(SessionTest, RecordTrajectoryOffersTheFileChosenLastUntilAnotherStructureLoads) {
  WriteStructure("ring.gwo");
  WriteStructure("other.gwo");
  StartFileNames(folder / "ring.gwo");
  StartUp();
  person.saveAnswers = {folder / "mine.xyz"};
  session.ToggleRecording(1);
  session.ToggleRecording(1);
  session.ToggleRecording(1);  // cancelled
  EXPECT_FALSE(session.Recording());
  person.openAnswers = {folder / "other.gwo"};
  session.OpenStructure();
  session.ToggleRecording(1);  // cancelled
  std::vector<std::string> offered;
  for (const FileOffer& o : person.saveOffers) offered.push_back(o.initial);
  EXPECT_EQ(offered, (std::vector<std::string>{folder / "ring.xyz", folder / "mine.xyz",
                                               folder / "other.xyz"}));
}

// A recording that ends by itself says so, and why; a failed write is a warning, a load not.
TEST_F(SessionTest, ARecordingThatEndsByItselfSaysSoAndWhy) {
  WriteStructure("ring.gwo");
  WriteStructure("other.gwo");
  StartFileNames(folder / "ring.gwo");
  StartUp();
  session.StartRecording(folder / "a.xyz");
  SetWriteFaultAfter(0);
  session.StepOnce();
  SetWriteFaultAfter(std::nullopt);
  EXPECT_FALSE(session.Recording());
  EXPECT_EQ(m.Time, 1);
  session.StartRecording(folder / "b.xyz");
  person.openAnswers = {folder / "other.gwo"};
  session.OpenStructure();
  EXPECT_FALSE(session.Recording());
  ASSERT_EQ(screen.recordingStopped.size(), 2u);
  const std::string ended = "The trajectory is no longer recorded. ";
  EXPECT_EQ(screen.recordingStopped[0].rfind(ended, 0), 0u) << screen.recordingStopped[0];
  EXPECT_NE(screen.recordingStopped[0].find("No space left on device"), std::string::npos)
      << screen.recordingStopped[0];
  EXPECT_EQ(screen.recordingStopped[1],
            ended + "Another structure was loaded; the file keeps the frames recorded before.");
  EXPECT_EQ(screen.recordingFailed, (std::vector<bool>{true, false}));
}

TEST_F(SessionTest, ATrajectoryFileThatCannotBeMadeThrowsAndNothingIsRecorded) {
  WriteStructure("ring.gwo");
  StartFileNames(folder / "ring.gwo");
  StartUp();
  person.saveAnswers = {folder / "none/t.xyz"};
  EXPECT_THROW(session.ToggleRecording(1), FileError);
  EXPECT_FALSE(session.Recording());
}

// --- The editor's commits ------------------------------------------------------------------

TEST(EditorCommands, YesStoresEachValueUntilOneDoesNotConvert) {
  Model m;
  StoreTaon(m, 2, {"1", "2", "3", "4", "5", "6", "7", "8"}, true, '.');
  EXPECT_TRUE(m.DaoPresent[2]);
  EXPECT_EQ(m.DaoW[2], 8);
  EXPECT_ANY_THROW(StoreTaon(m, 2, {"9", "9", "x", "9", "9", "9", "9", "9"}, false, '.'));
  EXPECT_EQ(m.DaoB[2], 9);
  EXPECT_EQ(m.DaoX[2], 3);
  EXPECT_TRUE(m.DaoPresent[2]);
}

TEST(EditorCommands, OkSavesRemembersAndCommitsThePresentTaons) {
  TempFolder folder;
  Model m;
  m.StartFilePath = folder / "Start.gwom";
  StoreTaon(m, 1, {"1", "1", "2", "3", "4", "0", "0", "0"}, true, '.');
  SaveEditedStructure(m, folder / "new.gwo", "0.01", '.');
  EXPECT_EQ(m.Dt, 0.01L);
  EXPECT_EQ(m.FileName, folder / "new.gwo");
  EXPECT_EQ(ReadBytes(m.StartFilePath), folder / "new.gwo");
  EXPECT_EQ(m.ViewY[1], 3);
  EXPECT_EQ(LoadStructure(folder / "new.gwo").DaoZ[1], 4);
  WriteEditedStructure(m, folder / "other.gwo", "0.02", '.');
  EXPECT_EQ(m.FileName, folder / "new.gwo");
  EXPECT_EQ(LoadStructure(folder / "other.gwo").Dt, 0.02L);
}

std::array<std::uint8_t, 10> BitsOf(long double x) {
  std::array<std::uint8_t, 10> bits{};
  EncodeExtended(x, bits.data());
  return bits;
}

// Values an odd file brings: bits that 15 digits do not hold, a NAN with a payload, -0.
// The editor's dialog opens where its last file was chosen, or else beside the remembered
// structure, and offers no name, since it replaces a file without a question.
TEST(EditorCommands, TheSaveDialogOpensInTheFolderChosenLastOrBesideTheStartStructure) {
  Model m;
  const FileOffer first = EditedStructureOffer(m, "");
  EXPECT_EQ(first.filter, "Taons files (*.gwo)|*.gwo");
  EXPECT_EQ(first.defaultExtension, "gwo");
  EXPECT_EQ(first.folder, "");
  m.StartFileName = "/data/rings/ring.gwo";
  EXPECT_EQ(EditedStructureOffer(m, "").folder, "/data/rings");
  EXPECT_EQ(EditedStructureOffer(m, "/data/mine").folder, "/data/mine");
  for (const FileOffer& offer : {first, EditedStructureOffer(m, "/data/mine")}) {
    EXPECT_EQ(offer.initial, "");
    EXPECT_FALSE(offer.asksBeforeReplacing);
  }
}

TEST(EditorCommands, BoxesLeftAsTheyWereFilledKeepTheirValuesBitForBit) {
  TempFolder folder;
  Model m;
  m.StartFilePath = folder / "Start.gwom";
  const std::uint8_t payloadNan[10] = {0x34, 0x12, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F};
  Reals* const fields[] = {&m.DaoA, &m.DaoB, &m.DaoX, &m.DaoY, &m.DaoZ, &m.DaoV, &m.DaoU, &m.DaoW};
  const long double odd[] = {1.0L / 3, DecodeExtended(payloadNan),
                             -0.0L,    5,
                             1e-4940L, std::numeric_limits<long double>::infinity(),
                             2.0L / 3, -0.1L};
  for (int k = 0; k < 8; ++k) (*fields[k])[1] = odd[k];
  TaonTexts texts = TaonTextsOf(m, 1, '.');
  texts[3] = "6";  // the one box typed in
  m.Dt = std::nextafter(0.01L, 1.0L);
  const long double dt = m.Dt;

  StoreTaon(m, 1, texts, true, '.');
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(BitsOf((*fields[k])[1]), BitsOf(k == 3 ? 6 : odd[k]));
  }
  SaveEditedStructure(m, folder / "new.gwo", FormatReal(m.Dt, '.'), '.');
  WriteEditedStructure(m, folder / "copy.gwo", FormatReal(m.Dt, '.'), '.');
  for (const char* leaf : {"new.gwo", "copy.gwo"}) {
    const Model saved = LoadStructure(folder / leaf);
    EXPECT_EQ(BitsOf(saved.Dt), BitsOf(dt)) << leaf;
    EXPECT_EQ(BitsOf(saved.DaoB[1]), BitsOf(odd[1])) << leaf;
  }
}

// A copied listing pastes back: its header says positions or velocities, whatever the
// editor's table shows, and its absent taons come out absent.
TEST(EditorTable, ShowsPositionsOrVelocitiesAndNoValuesForAnAbsentTaon) {
  const Model m = ThreeTaons();
  const auto positions = EditorTable(m, false, ',');
  EXPECT_EQ(positions[0], (EditorTableRow{"Gravons", "A", "B", "X", "Y", "Z"}));
  EXPECT_EQ(positions[1], (EditorTableRow{"1", "2", "0,5", "1", "5", "-0,5"}));
  EXPECT_EQ(positions[4], (EditorTableRow{"4", "", "", "", "", ""}));
  EXPECT_EQ(positions[48][0], "48");
  const auto velocities = EditorTable(m, true, '.');
  EXPECT_EQ(velocities[0], (EditorTableRow{"Velo", "A", "B", "V(x)", "U(y)", "W(z)"}));
  EXPECT_EQ(velocities[3], (EditorTableRow{"3", "4", "0.5", "0.75", "0", "0"}));
}

// Copy Table, then Paste Taons: the table's header tells which values its columns hold, so
// nothing moves from one kind to the other, and no value loses a bit.
TEST(EditorTable, PastedBackItChangesNothing) {
  Model m = ThreeTaons();
  m.DaoX[2] = 1.0L / 3;
  m.DaoW[3] = -2.0L / 7;
  const Model before = m;
  for (bool velocities : {false, true}) {
    SCOPED_TRACE(velocities);
    std::string text;
    for (const EditorTableRow& row : EditorTable(m, velocities, ','))
      for (int c = 0; c < EditorTableColumns; ++c)
        text += row[c] + (c + 1 < EditorTableColumns ? "\t" : "\n");
    EXPECT_EQ(PasteTaons(m, text, 1, !velocities, ','), 48);
    EXPECT_TRUE(SameBits(m, before));
    for (int i = 1; i <= MaxTaons; ++i) EXPECT_EQ(m.DaoPresent[i], before.DaoPresent[i]) << i;
  }
}

TEST(EditorPaste, AListingPastesBackIntoTheTaonsItNames) {
  Model source = ThreeTaons();
  source.DaoX[2] = 1.0L / 3;
  ListingGrid grid;
  for (bool velocities : {false, true}) {
    SCOPED_TRACE(velocities);
    FillListing(source, velocities, grid);
    Model m;
    for (int i = 1; i <= MaxTaons; ++i) m.DaoV[i] = m.DaoX[i] = 7;
    SetPresent(m, 9, true);
    EXPECT_EQ(PasteTaons(m, ListingAsText(grid, ','), 1, !velocities, ','), 48);
    for (int i = 1; i <= MaxTaons; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(m.DaoPresent[i], source.DaoPresent[i]);
      if (!source.DaoPresent[i]) continue;
      EXPECT_EQ(m.DaoB[i], source.DaoB[i]);
      const Reals& shown = velocities ? m.DaoV : m.DaoX;
      const Reals& kept = velocities ? m.DaoX : m.DaoV;
      EXPECT_EQ(shown[i], ParseReal(FormatReal((velocities ? source.DaoV : source.DaoX)[i], '.'),
                                    '.'));  // the listing's 15 digits
      EXPECT_EQ(kept[i], 7);
    }
  }
  EXPECT_EQ(grid.at(3, 0).text, std::string("u(x)"));
}

// The table copied and pasted back, one cell changed on the way: the others keep bits that 15
// digits do not hold, a NAN and an INF are not refused, and the changed cell is read.
TEST(EditorPaste, CellsPastedBackAsTheTableShowsThemKeepTheirValuesBitForBit) {
  const std::uint8_t payloadNan[10] = {0x34, 0x12, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F};
  for (bool velocities : {false, true}) {
    SCOPED_TRACE(velocities);
    Model m = ThreeTaons();
    Reals& first = velocities ? m.DaoV : m.DaoX;
    Reals& second = velocities ? m.DaoU : m.DaoY;
    m.DaoA[1] = 1.0L / 3;
    first[1] = DecodeExtended(payloadNan);
    second[1] = std::numeric_limits<long double>::infinity();
    first[2] = 2.0L / 3;
    const Model before = m;
    const auto line = [&](int i, const std::string& b) {
      return std::to_string(i) + "\t" + FormatReal(m.DaoA[i], ',') + "\t" + b + "\t" +
             FormatReal(first[i], ',') + "\t" + FormatReal(second[i], ',') + "\t" +
             FormatReal((velocities ? m.DaoW : m.DaoZ)[i], ',') + "\n";
    };
    const std::string text =
        std::string(velocities ? "Velo\tA\tB\tV(x)\tU(y)\tW(z)\n" : "Gravons\tA\tB\tX\tY\tZ\n") +
        line(1, FormatReal(m.DaoB[1], ',')) + line(2, "0,25");

    EXPECT_EQ(PasteTaons(m, text, 1, velocities, ','), 2);
    const std::pair<const Reals*, const Reals*> kept[] = {
        {&m.DaoA, &before.DaoA},
        {&first, velocities ? &before.DaoV : &before.DaoX},
        {&second, velocities ? &before.DaoU : &before.DaoY}};
    for (const auto& [field, old] : kept)
      for (int i : {1, 2}) EXPECT_EQ(BitsOf((*field)[i]), BitsOf((*old)[i])) << i;
    EXPECT_EQ(m.DaoB[1], before.DaoB[1]);
    EXPECT_EQ(m.DaoB[2], 0.25L);
  }
}

TEST(EditorPaste, ValuesAloneGoToTheCurrentTaonAndTheOnesAfterIt) {
  Model m;
  m.DaoA[4] = 5;
  SetPresent(m, 4, true);
  EXPECT_EQ(PasteTaons(m, " 1,5 \t2\t3\t4\t5\r\n\t\t\t\t\r\n\r\n", 3, true, ','), 2);
  EXPECT_TRUE(m.DaoPresent[3]);
  EXPECT_EQ(m.DaoA[3], 1.5L);
  EXPECT_EQ(m.DaoW[3], 5);
  EXPECT_EQ(m.DaoX[3], 0);
  EXPECT_FALSE(m.DaoPresent[4]) << "five empty cells: absent";
  EXPECT_EQ(m.DaoA[4], 5) << "and its values kept";
}

TEST(EditorPaste, ABadLineIsNamedAndNothingChanges) {
  const struct {
    const char* text;
    int first;
    const char* says;
  } cases[] = {
      {"1\t2\t3\t4\t5\n1\t2\tx\t4\t5", 1, "Line 2 of the pasted text: 'x' is not a valid"},
      {"1\t2\t3\t4\n", 1, "Line 1 of the pasted text: it has 4 cells"},
      // One cell copied, as Ctrl+C on the table copies its current one.
      {"1,5\r\n", 1, "Line 1 of the pasted text: it has 1 cell, where 5 values"},
      {"1\t2\t3\t4\t5\t6\t7\t8\t9", 1, "Line 1 of the pasted text: it has more than 6 cells"},
      {"1\t2\t3\t4\t5\n7\t1\t2\t3\t4\t5", 1, "Line 2 of the pasted text: it has 6 cells"},
      {"49\t1\t2\t3\t4\t5", 1, "'49' is not a taon's number from 1 to 48"},
      {"2\t1\t2\t3\t4\t5\n\n2\t1\t2\t3\t4\t5", 1, "Line 3 of the pasted text: taon 2 is named"},
      {"1\t2\t3\t4\t5\n1\t2\t3\t4\t5", 48, "Line 2 of the pasted text: it would go past"},
      {"1\t2\t\t4\t5", 1, "'' is not a valid floating point value"},
      {"1.5\t2\t3\t4\t5\n1.5\t2\t3\t4\t5", 1, "Line 1 of the pasted text: '1.5' is not a valid"},
      // Every number with the other separator: not a header to skip, and no line moves up.
      {"1.5\t1.6\t0.5\t0.5\t0.5\n2,5\t1\t1\t1\t1", 1, "Line 1 of the pasted text: '1.5' is not"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Model m = ThreeTaons();
    const Model before = m;
    try {
      PasteTaons(m, c.text, c.first, false, ',');
      ADD_FAILURE() << "pasted";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
    EXPECT_EQ(m.DaoPresent, before.DaoPresent);
    EXPECT_EQ(m.DaoA, before.DaoA);
    EXPECT_EQ(m.DaoX, before.DaoX);
  }
  Model m;
  std::string many;
  for (int k = 0; k < 100000; ++k) many += "1\t2\t3\t4\t5\n";
  EXPECT_THROW(PasteTaons(m, many, 1, false, '.'), ConversionError);
  EXPECT_THROW(PasteTaons(m, std::string(10'000'000, '\t'), 1, false, '.'), ConversionError);
  EXPECT_FALSE(m.DaoPresent[1]);
}

}  // namespace
