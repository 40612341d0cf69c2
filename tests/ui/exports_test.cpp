// What leaves the window: the exported picture, the recorded trajectory and the manual, and
// orvendel-sim's picture held against the drawing area.
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QXmlStreamReader>
#include <map>
#include <set>

#include "model/file_io.h"
#include "model/real_text.h"
#include "run_tool.h"
#include "ui/drawing_area.h"
#include "ui/energy_plot.h"
#include "window_test.h"

namespace {

// Seven taons: the contour's ring 7..11 with its apex 6, and one more.
Model ContourTaons() {
  return StructureOf(0.01L, {{6, 1, 0.5L, 0, 0, -1},
                             {7, 1, 0.5L, 1, 0, 0},
                             {8, 1, 0.5L, 0.3L, 0, 0.9L},
                             {9, 1, 0.5L, -0.8L, 0, 0.5L},
                             {10, 1, 0.5L, -0.8L, 0, -0.5L},
                             {11, 1, 0.5L, 0.3L, 0, -0.9L},
                             {20, 1, 0.5L, -2, 0.5L, 0.2L}});
}

class ExportsTest : public WindowTest {
 protected:
  // The drawing area as the screen shows it.
  QImage Shown() const { return Ui().Area->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  QImage Png(const std::string& leaf) const {
    return QImage(QPath(leaf)).convertToFormat(QImage::Format_RGB32);
  }
  // Turned, zoomed and numbered: nothing at its start value.
  void ChangeTheView() {
    for (const char* button : {"DaoTeta", "DaoPsi", "DaoPhi1", "DaoForvard"})
      form_->findChild<QToolButton*>(button)->click();
    Trigger("Left1");
    Trigger("Down1");
    Trigger("ShowNumbersOfPoints");
  }
  void Export(const std::string& leaf) {
    saves_.push_back(QPath(leaf));
    Trigger("ExportPicture1");
  }
  int Frames(const std::string& leaf) const {
    const std::string text = ReadBytes(Path(leaf));
    int n = 0;
    for (auto at = text.find("Properties="); at != std::string::npos;
         at = text.find("Properties=", at + 1))
      ++n;
    return n;
  }
};

QStringList Texts(const QMenu* menu) {
  QStringList texts;
  for (const QAction* a : menu->actions()) texts << (a->isSeparator() ? "-" : a->text());
  return texts;
}

TEST_F(ExportsTest, TheNewItemsHaveMenusOfTheirOwnAndTheClassicMenusKeepTheirItems) {
  ShowWindow();
  std::map<QString, QStringList> menus;
  for (const QAction* a : form_->menuBar()->actions()) menus[a->text()] = Texts(a->menu());
  EXPECT_EQ(menus["File"], (QStringList{"New", "Open", "Save", "Save As ...", "-", "Exit"}));
  EXPECT_EQ(menus["Run"],
            (QStringList{"Formula", "Step", "Energy Plot", "Stop When Settled...",
                         "Stop After Steps...", "Record Trajectory...", "Record Every"}));
  EXPECT_EQ(Texts(Ui().RecordEveryMenu),
            (QStringList{"Step", "10 Steps", "100 Steps", "1000 Steps"}));
  EXPECT_TRUE(Ui().RecordEvery1->isChecked());
  EXPECT_EQ(menus["Tools"], (QStringList{"Export Picture...", "Manual"}));
  EXPECT_EQ(menus["Help"], (QStringList{"English Help", "Russian Help", "Poland Help", "About"}));
  QStringList titles;
  for (const QAction* a : form_->menuBar()->actions()) titles << a->text();
  EXPECT_EQ(titles, (QStringList{"File", "View", "Run", "Tools", "Help"}));
  EXPECT_TRUE(Ui().RecordTrajectory1->isCheckable());
  EXPECT_FALSE(Ui().RecordTrajectory1->isChecked());
}

class ExportedPng : public ExportsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ExportedPng, HoldsExactlyThePixelsOfTheDrawingArea) {
  ShowWindowOnRing(ContourTaons());
  if (GetParam()) Trigger("Spiral1");
  ChangeTheView();
  Export("shown.png");
  ASSERT_TRUE(errors_.isEmpty()) << errors_.join("\n").toStdString();
  const QImage png = Png("shown.png"), shown = Shown();
  ASSERT_EQ(png.size(), shown.size());
  EXPECT_TRUE(png == shown);
  EXPECT_TRUE(Shows(png, GetParam() ? Red : Lime));
  // Offered as a picture, PNG unless the name says SVG.
  ASSERT_EQ(saveChoices_.size(), 1u);
  EXPECT_EQ(saveChoices_[0].defaultExtension, "png");
  EXPECT_TRUE(saveChoices_[0].filter.contains("*.svg"));
}

INSTANTIATE_TEST_SUITE_P(Views, ExportedPng, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Spiral" : "Taons"; });

// The tool draws the structure at the window's size and view with the same code and font.
TEST_F(ExportsTest, OrvendelSimPictureIsTheDrawingAreaPixelForPixel) {
  ShowWindowOnRing(ContourTaons());
  ChangeTheView();
  const QImage shown = Shown();
  // The window's centre is half its outer width, frame included.
  const ToolResult r = RunTool(
      folder_, {"picture", Path("ring.gwo"), "--out", Path("tool.png"), "--size",
                std::to_string(shown.width()) + "x" + std::to_string(shown.height()), "--teta",
                ShortestText(m_.ViewTeta), "--psi", ShortestText(m_.ViewPsi), "--phi",
                ShortestText(m_.ViewPhi), "--scale", ShortestText(m_.Scale), "--center",
                std::to_string(m_.CenterX) + "," + std::to_string(m_.CenterY), "--shift",
                ShortestText(m_.ShiftX) + "," + ShortestText(m_.ShiftY), "--numbers"});
  ASSERT_EQ(r.status, 0) << r.err;
  const QImage tool = Png("tool.png");
  ASSERT_EQ(tool.size(), shown.size());
  int differ = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) differ += tool.pixel(x, y) != shown.pixel(x, y);
  EXPECT_EQ(differ, 0);
  EXPECT_TRUE(Shows(tool, Lime));
}

TEST_F(ExportsTest, ExportedSvgHasAShapeForEveryDotSegmentAndNumber) {
  ShowWindowOnRing(ContourTaons());
  Trigger("ShowNumbersOfPoints");
  Export("shown.svg");
  ASSERT_TRUE(errors_.isEmpty()) << errors_.join("\n").toStdString();
  QXmlStreamReader xml(QByteArray::fromStdString(ReadBytes(Path("shown.svg"))));
  std::map<QString, int> shapes;
  QStringList labels;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const QString kind = xml.name().toString() + "." + xml.attributes().value("class").toString();
    ++shapes[kind];
    if (xml.name() == QStringLiteral("text")) labels << xml.readElementText();
  }
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_EQ(shapes["svg."], 1);
  EXPECT_EQ(shapes["circle.dot"], 7);
  // The ring's five segments and the apex's five spokes, three dots each.
  EXPECT_EQ(shapes["circle.pixel"], 30);
  labels.sort();
  EXPECT_EQ(labels, (QStringList{"10", "11", "20", "6", "7", "8", "9", "Cm"}));
}

TEST_F(ExportsTest, APictureNameOfAnotherKindIsRefused) {
  ShowWindowOnRing(ContourTaons());
  Export("shown.jpg");
  ASSERT_EQ(errors_.size(), 1);
  EXPECT_TRUE(errors_[0].contains(".png or .svg"));
  EXPECT_FALSE(folder_.Entries().count("shown.jpg"));
}

TEST_F(ExportsTest, AnEnergyPlotPictureNameOfAnotherKindIsRefused) {
  ShowWindowOnRing(ContourTaons());
  Trigger("EnergyPlot1");
  for (const char* leaf : {"plot.svg", "plot.jpg"}) {
    errors_.clear();
    saves_.push_back(QPath(leaf));
    form_->Plot()->SavePictureClick();
    ASSERT_EQ(errors_.size(), 1) << leaf;
    EXPECT_TRUE(errors_[0].contains(".png")) << errors_[0].toStdString();
    EXPECT_FALSE(folder_.Entries().count(leaf)) << leaf;
  }
  errors_.clear();
  saves_.push_back(QPath("plot.PNG"));
  form_->Plot()->SavePictureClick();
  EXPECT_TRUE(errors_.isEmpty());
  EXPECT_FALSE(QImage(QPath("plot.PNG")).isNull());
}

// Each export dialog first offers a name beside the structure, then the name chosen in it, until
// another structure is loaded.
TEST_F(ExportsTest, TheDialogsOfferNamesBesideTheStructure) {
  ShowWindowOnRing(ContourTaons());
  Trigger("EnergyPlot1");
  Trigger("ExportPicture1");  // cancelled
  Trigger("RecordTrajectory1");
  form_->Plot()->SaveDataClick();
  form_->Plot()->SavePictureClick();
  Export("mine.svg");
  Trigger("ExportPicture1");
  WriteStructure("other.gwo", ContourTaons());
  opens_ = {QPath("other.gwo")};
  Trigger("Open1");
  Trigger("ExportPicture1");
  form_->Plot()->SaveDataClick();
  QStringList offered;
  for (const FileChoice& c : saveChoices_) offered << QFileInfo(c.initial).fileName();
  EXPECT_EQ(offered, (QStringList{"ring.png", "ring.xyz", "ring-energy.csv", "ring-energy.png",
                                  "ring.png", "mine.svg", "other.png", "other-energy.csv"}));
  EXPECT_EQ(QFileInfo(saveChoices_.at(0).initial).absolutePath(),
            QFileInfo(QPath("ring.gwo")).absolutePath());
}

// They offer a name that may well exist, such as a trajectory of hours of run: one Enter must
// not replace it without a question.
TEST_F(ExportsTest, EveryExportDialogAsksBeforeItReplacesAFile) {
  ShowWindowOnRing(ContourTaons());
  Trigger("EnergyPlot1");
  Trigger("ExportPicture1");
  Trigger("RecordTrajectory1");
  form_->Plot()->SaveDataClick();
  form_->Plot()->SavePictureClick();
  ASSERT_EQ(saveChoices_.size(), 4u);
  for (const FileChoice& c : saveChoices_)
    EXPECT_TRUE(c.asksBeforeReplacing) << c.initial.toStdString();
}

TEST_F(ExportsTest, ARecordingTakesTheStateAtItsStartAndAfterEveryStepUntilItEnds) {
  ShowWindowOnRing(ContourTaons());
  saves_.push_back(QPath("t.xyz"));
  Trigger("RecordTrajectory1");
  EXPECT_TRUE(Ui().RecordTrajectory1->isChecked());
  EXPECT_EQ(saveChoices_.at(0).defaultExtension, "xyz");
  StopAfter(5);
  Ui().Go->click();
  Trigger("Step1");
  const int steps = m_.Time;
  EXPECT_EQ(Frames("t.xyz"), 1 + steps);

  Trigger("RecordTrajectory1");  // ends it
  EXPECT_FALSE(Ui().RecordTrajectory1->isChecked());
  Trigger("Step1");
  EXPECT_EQ(Frames("t.xyz"), 1 + steps);
  EXPECT_EQ(saveChoices_.size(), 1u);
}

// A frame written at every step of a small structure cost more than the step: the frames of
// the steps between two pictures wait and go to the file together, and the last with the stop.
TEST_F(ExportsTest, ARunWritesItsFramesOnceADisplayFrameAndAllOfThemByTheStop) {
  ShowWindowOnRing(ContourTaons());
  saves_.push_back(QPath("t.xyz"));
  Trigger("RecordTrajectory1");
  std::set<long long> sizes;
  QTimer everyStep;
  everyStep.setInterval(0);
  QObject::connect(&everyStep, &QTimer::timeout,
                   [&] { sizes.insert(QFileInfo(QPath("t.xyz")).size()); });
  everyStep.start();
  const int steps = 400;
  StopAfter(steps);
  QElapsedTimer run;
  run.start();
  Ui().Go->click();
  const qint64 ms = run.elapsed();
  everyStep.stop();
  EXPECT_EQ(Frames("t.xyz"), 1 + steps);
  EXPECT_LE(sizes.size(), 3 + ms / DrawingArea::FrameMs) << "in " << ms << " ms";
}

// Frames held for the next picture belong in the file all the same when the recording ends
// between two steps, by its command or by a load.
TEST_F(ExportsTest, ARecordingEndedDuringARunKeepsEveryStepUpToTheEnd) {
  ShowWindowOnRing(ContourTaons());
  WriteStructure("other.gwo", ContourTaons());
  for (const char* end : {"RecordTrajectory1", "Open1"}) {
    SCOPED_TRACE(end);
    const std::string leaf = std::string(end) + ".xyz";
    saves_.push_back(QPath(leaf));
    Trigger("RecordTrajectory1");
    const int first = m_.Time;
    int last = -1;
    QTimer::singleShot(30, [&] {
      last = m_.Time;
      opens_ = {QPath("other.gwo")};
      Trigger(end);
      Ui().Go->click();
    });
    Ui().Go->click();
    ASSERT_GT(last, first + 1);
    EXPECT_FALSE(Ui().RecordTrajectory1->isChecked());
    EXPECT_EQ(Frames(leaf), 1 + last - first);
    const std::string text = ReadBytes(Path(leaf));
    EXPECT_NE(text.find(" step=" + std::to_string(last) + " "), std::string::npos);
  }
}

// Two free taons (A = 0) that meet at one position after four steps: the fifth faults.
TEST_F(ExportsTest, ARunThatFaultsKeepsTheFrameOfEveryStepBeforeTheFault) {
  Model s = StructureOf(1, {{1, 0, 1, -1, 0, 0}, {2, 0, 1, 1, 0, 0}});
  s.DaoV[1] = s.NewV[1] = 0.25L;
  s.DaoV[2] = s.NewV[2] = -0.25L;
  ShowWindowOnRing(s);
  saves_.push_back(QPath("t.xyz"));
  Trigger("RecordTrajectory1");
  Ui().Go->click();
  ASSERT_EQ(m_.Time, 4);
  ASSERT_EQ(errors_.size(), 1);
  EXPECT_TRUE(errors_[0].contains("taons 1 and 2 are at one position")) << errors_[0].toStdString();
  EXPECT_EQ(Frames("t.xyz"), 5);
  EXPECT_NE(ReadBytes(Path("t.xyz")).find(" step=4 "), std::string::npos);
}

// The interval chosen is that of the recordings started after it: a long run need not write a
// frame for each of its steps.
TEST_F(ExportsTest, ARecordingKeepsEveryKthStepAsChosenWhenItStarted) {
  ShowWindowOnRing(ContourTaons());
  Trigger("RecordEvery10");
  saves_.push_back(QPath("t.xyz"));
  Trigger("RecordTrajectory1");
  Trigger("RecordEvery100");  // for the next recording
  for (int k = 0; k < 25; ++k) Trigger("Step1");
  EXPECT_EQ(Frames("t.xyz"), 3);  // the start, steps 10 and 20
  const std::string text = ReadBytes(Path("t.xyz"));
  EXPECT_NE(text.find(" step=20 "), std::string::npos);
  EXPECT_EQ(text.find(" step=21 "), std::string::npos);
  Trigger("RecordTrajectory1");  // ends it
  saves_.push_back(QPath("u.xyz"));
  Trigger("RecordTrajectory1");
  for (int k = 0; k < 150; ++k) Trigger("Step1");
  EXPECT_EQ(Frames("u.xyz"), 2);  // its start and 100 steps on
}

TEST_F(ExportsTest, AWriteErrorEndsTheRecordingWithANoticeAndTheRunGoesOn) {
  ShowWindowOnRing(ContourTaons());
  saves_.push_back(QPath("t.xyz"));
  Trigger("RecordTrajectory1");
  const auto startFrame = ReadBytes(Path("t.xyz"));
  SetWriteFaultAfter(10);
  StopAfter(20);
  Ui().Go->click();
  SetWriteFaultAfter(std::nullopt);
  EXPECT_GE(m_.Time, 20);
  EXPECT_FALSE(Ui().RecordTrajectory1->isChecked());
  ASSERT_EQ(notices_.size(), 1);
  EXPECT_TRUE(notices_[0].contains("No space left on device")) << notices_[0].toStdString();
  EXPECT_TRUE(noticeWarnings_[0]);
  EXPECT_TRUE(errors_.isEmpty());
  EXPECT_EQ(ReadBytes(Path("t.xyz")), startFrame);
}

// A recording holds one structure's run: after a load its step numbers would begin again in the
// same file, among frames of other taons.
TEST_F(ExportsTest, LoadingAStructureEndsTheRecordingWithANotice) {
  ShowWindowOnRing(ContourTaons());
  WriteStructure("other.gwo", ContourTaons());
  for (const char* load : {"Open1", "Daons1"}) {
    SCOPED_TRACE(load);
    const std::string leaf = std::string(load) + ".xyz";
    saves_.push_back(QPath(leaf));
    Trigger("RecordTrajectory1");
    Trigger("Step1");
    notices_.clear();
    noticeWarnings_.clear();
    opens_ = {QPath("other.gwo")};
    Trigger(load);
    EXPECT_FALSE(Ui().RecordTrajectory1->isChecked());
    ASSERT_EQ(notices_.size(), 1);
    EXPECT_TRUE(notices_[0].contains("Another structure was loaded")) << notices_[0].toStdString();
    EXPECT_FALSE(noticeWarnings_[0]);
    Trigger("Step1");
    EXPECT_EQ(Frames(leaf), 2);
  }
}

TEST_F(ExportsTest, AFileThatCannotBeMadeIsAnErrorAndNothingIsRecorded) {
  ShowWindowOnRing(ContourTaons());
  saves_.push_back(QPath("none/t.xyz"));
  Trigger("RecordTrajectory1");
  ASSERT_EQ(errors_.size(), 1);
  EXPECT_TRUE(errors_[0].contains("No such file or directory"));
  EXPECT_FALSE(Ui().RecordTrajectory1->isChecked());
}

TEST_F(ExportsTest, TheManualOpensOrTheWindowSaysWhereItIs) {
  ShowWindow();
  Trigger("Manual1");
  ASSERT_EQ(infos_.size(), 1);
  EXPECT_TRUE(infos_[0].contains("was not found at " + QPath("doc/manual.html")));

  QDir().mkpath(QPath("doc"));
  WriteBytes(Path("doc/manual.html"), "<html></html>");
  Trigger("Manual1");
  EXPECT_EQ(helps_, QStringList{QPath("doc/manual.html")});

  Seams().OpenHelpFile = [](const QString&) { return false; };
  infos_.clear();
  Trigger("Manual1");
  ASSERT_EQ(infos_.size(), 1);
  EXPECT_TRUE(infos_[0].contains("No browser")) << infos_[0].toStdString();
  EXPECT_TRUE(infos_[0].contains(QPath("doc/manual.html")));
}

}  // namespace
