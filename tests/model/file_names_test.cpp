#include "model/file_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "temp_folder.h"

namespace {

TEST(FileNames, SameFileSeesThroughLinksAndSpellings) {
  TempFolder dir;
  WriteBytes(dir / "ring.txt", "notes");
  std::filesystem::create_symlink(dir.path(), dir / "link");
  const struct {
    std::string a, b;
    bool same;
  } cases[] = {
      {dir / "ring.txt", dir / "link/ring.txt", true},
      {dir / "ring.txt", dir / "./ring.txt", true},
      {dir / "ring.txt", dir / "other.txt", false},
      {dir / "missing.txt", dir / "missing.txt", true},
      {dir / "missing.txt", dir / "link/missing.txt", false},  // no file to tell by
  };
  for (const auto& c : cases) EXPECT_EQ(SameFile(c.a, c.b), c.same) << c.a << " " << c.b;
}

// Names differ only in their ending's case where a user types them; the ending alone is a hidden
// file's name, not a picture's.
TEST(FileNames, APicturesKindIsTheEndingOfItsNameInAnyCase) {
  const struct {
    std::string name;
    bool svg, png;
  } cases[] = {
      {"ring.svg", true, false},   {"ring.SVG", true, false}, {"ring.Png", false, true},
      {"a/ring.png", false, true}, {".svg", false, false},    {".png", false, false},
      {"ring.svgz", false, false}, {"ringpng", false, false}, {"ring.png.jpg", false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(IsSvgName(c.name), c.svg) << c.name;
    EXPECT_EQ(IsPngName(c.name), c.png) << c.name;
  }
}

}  // namespace
