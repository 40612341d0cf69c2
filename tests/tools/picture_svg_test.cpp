// orvendel-sim picture's SVG read by an XML reader: a shape for every line, dot and number the
// view draws; and drawn by an SVG renderer at its size.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/model.h"
#include "model/structure_file.h"
#include "run_tool.h"
#include "temp_folder.h"

namespace {

// What an SVG holds, as its reader sees it.
struct SvgShapes {
  // Kept as the text of the attributes, so that a unit such as "px" would make a comparison with
  // "640" fail.
  std::string width, height;
  // An element without a class is counted under an empty class name.
  std::map<std::pair<std::string, std::string>, int> counts;  // by element name and class
  std::vector<std::string> texts;
  int whiteLines = 0;
};

// Walks the file once from start tag to start tag, counting as it goes. The failures it reports do
// not stop it, so a caller gets whatever was read.
SvgShapes Read(const std::string& path) {
  QFile file(QString::fromStdString(path));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
  QXmlStreamReader xml(&file);
  SvgShapes shapes;
  bool root = true;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const auto a = xml.attributes();
    const std::string name = xml.name().toString().toStdString();
    // The first start tag is the root, the one element whose name, namespace and size are looked
    // at.
    if (root) {
      EXPECT_EQ(name, "svg");
      EXPECT_EQ(xml.namespaceUri().toString(), "http://www.w3.org/2000/svg");
      shapes.width = a.value("width").toString().toStdString();
      shapes.height = a.value("height").toString().toStdString();
      root = false;
    }
    ++shapes.counts[{name, a.value("class").toString().toStdString()}];
    if (name == "line" && a.value("stroke") == QLatin1String("#ffffff")) ++shapes.whiteLines;
    // readElementText moves the reader on to the end tag, so the element is counted before it. By
    // default it raises an error if the text has child elements, which the check after the loop
    // would report.
    if (name == "text") shapes.texts.push_back(xml.readElementText().toStdString());
  }
  // atEnd is also true after a parse error, so without this check a broken file would pass as a
  // short one.
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  // Sorted, so that the order in which the labels are drawn does not matter.
  std::sort(shapes.texts.begin(), shapes.texts.end());
  return shapes;
}

// Adds the verb and the output to the given words. The file p.svg stays in the folder, where the
// renderer's test picks it up, and a second call with the same folder writes to the same name.
SvgShapes Picture(const TempFolder& dir, std::vector<std::string> args) {
  args.insert(args.begin(), "picture");
  args.insert(args.end(), {"--out", dir / "p.svg"});
  const ToolResult r = RunTool(dir, args);
  EXPECT_EQ(r.status, 0) << r.err;
  return Read(dir / "p.svg");
}

// Gives the expected labels the order Read uses, which is that of text and not of numbers: "10"
// comes before "6".
std::vector<std::string> Sorted(std::vector<std::string> texts) {
  std::sort(texts.begin(), texts.end());
  return texts;
}

// Taons 6 to 11 and 47 make the whole contour; 20 and 30 are plain dots. All on the picture.
const std::map<int, std::vector<long double>> Places = {
    {6, {0, 0, -1}},       {7, {1, 0, 0}},          {8, {0.3L, 0, 0.9L}},
    {9, {-0.8L, 0, 0.5L}}, {10, {-0.8L, 0, -0.5L}}, {11, {0.3L, 0, -0.9L}},
    {47, {0, 0, 1.2L}},    {20, {-3, 0, 0.2L}},     {30, {3, 0, -0.2L}}};
// Rows of the contour: 7 has two, 6 and 47 five spokes each, 47 the axis: 16 segments.
constexpr int Segments = 16;

std::string WritePlaces(const TempFolder& dir) {
  Model m;
  // Only the nine taons of Places are marked present, all with the same A and B, so they differ in
  // position alone.
  for (const auto& [i, at] : Places) {
    m.DaoPresent[i] = true;
    m.DaoA[i] = 1;
    m.DaoB[i] = 0.5L;
    m.DaoX[i] = at[0];
    m.DaoY[i] = at[1];
    m.DaoZ[i] = at[2];
  }
  m.Dt = 0.01L;
  const std::string path = dir / "s.gwo";
  WriteStructureFile(m, path);
  return path;
}

TEST(PictureSvg, HasADotForEveryTaonThePixelsOfTheContourAndEveryNumber) {
  TempFolder dir;
  const SvgShapes s = Picture(dir, {WritePlaces(dir), "--numbers", "--size", "640x300"});
  EXPECT_EQ(s.width, "640");
  EXPECT_EQ(s.height, "300");
  // The extra parentheses keep the macro from taking the comma inside the braces as the end of its
  // argument.
  EXPECT_EQ((s.counts.at({"circle", "dot"})), static_cast<int>(Places.size()));
  // Three pixels for each of the 16 segments, 48 in all.
  EXPECT_EQ((s.counts.at({"circle", "pixel"})), 3 * Segments);
  EXPECT_EQ(s.counts.count({"line", "line"}), 0u);
  // The centre of mass has a label besides the nine numbers, which makes ten texts.
  std::vector<std::string> labels{"Cm"};
  for (const auto& [i, at] : Places) labels.push_back(std::to_string(i));
  EXPECT_EQ(s.texts, Sorted(labels));
}

TEST(PictureSvg, WithoutTheContourHasTheDotsAndTheCentreOfMassAlone) {
  TempFolder dir;
  const SvgShapes s = Picture(dir, {WritePlaces(dir), "--no-contour"});
  // count is used for what must be missing, because at would throw for a key that is not there.
  EXPECT_EQ(s.counts.count({"circle", "pixel"}), 0u);
  EXPECT_EQ((s.counts.at({"circle", "dot"})), static_cast<int>(Places.size()));
  EXPECT_EQ(s.texts, std::vector<std::string>{"Cm"});
}

TEST(PictureSvg, TheSpiralHasALineForEveryStepBetweenTwoPointsAndEveryNumber) {
  TempFolder dir;
  const SvgShapes s = Picture(dir, {"--spiral", "--numbers"});
  // The spiral's 67 path steps less the two from a point to itself (6–6 and 7–7).
  EXPECT_EQ((s.counts.at({"line", "line"})), 65);
  // Counted by stroke colour, whatever the class of the line.
  EXPECT_EQ(s.whiteLines, 3);
  std::vector<std::string> numbers;
  // The spiral is labelled 1 to 19 and, unlike a structure, has no "Cm".
  for (int i = 1; i <= 19; ++i) numbers.push_back(std::to_string(i));
  EXPECT_EQ(s.texts, Sorted(numbers));
}

TEST(PictureSvg, AnSvgRendererDrawsItAtItsSize) {
  const char* renderer = "/usr/bin/rsvg-convert";
  // The renderer is an optional program, so the test is skipped where it is not installed.
  if (!QFile::exists(renderer)) GTEST_SKIP() << renderer << " is missing (librsvg2-bin)";
  TempFolder dir;
  Picture(dir, {WritePlaces(dir), "--numbers", "--size", "640x300"});
  // The command goes through a shell, and the single quotes keep a path with spaces in one piece.
  const std::string command =
      std::string(renderer) + " -o '" + (dir / "r.png") + "' '" + (dir / "p.svg") + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const QImage drawn(QString::fromStdString(dir / "r.png"));
  EXPECT_EQ(drawn.size(), QSize(640, 300));
  // The black background with the taons' colours on it.
  const QRgb black = qRgb(0, 0, 0);
  // Counts every pixel that is not exactly black, edges blended by the renderer included.
  int coloured = 0;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x) coloured += drawn.pixel(x, y) != black ? 1 : 0;
  // The corner must be background: a picture filled with one colour would satisfy the count below
  // but not this.
  EXPECT_EQ(drawn.pixel(0, 0), black);
  EXPECT_GT(coloured, 0);
}

}  // namespace
