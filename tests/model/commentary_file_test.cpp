#include "model/commentary_file.h"

#include <gtest/gtest.h>

#include "model/file_error.h"
#include "model/file_io.h"
#include "temp_folder.h"

namespace {

using Lines = std::vector<std::string>;

struct NameCase {
  std::string structure;
  std::string commentary;
};

class CommentaryNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(CommentaryNames, DropTheLastFourCharactersAndAddTxt) {
  EXPECT_EQ(CommentaryName(GetParam().structure), GetParam().commentary);
}

INSTANTIATE_TEST_SUITE_P(
    Names, CommentaryNames,
    ::testing::Values(NameCase{"/data/ring.gwo", "/data/ring.txt"},
                      NameCase{"C:\\data\\ring.gwo", "C:\\data\\ring.txt"},
                      NameCase{"C:\\data\\ring", "C:\\data\\.txt"},
                      NameCase{"ThetraSpiral", "ThetraSp.txt"}, NameCase{"abc", "abc.txt"},
                      NameCase{"abcd", ".txt"}, NameCase{"", ".txt"},
                      NameCase{"/data/кольцо.gwo", "/data/кольцо.txt"},
                      NameCase{"данные", "да.txt"}, NameCase{"ЖЖЖ", "ЖЖЖ.txt"},
                      NameCase{"ЖЖЖЖ", ".txt"}, NameCase{"a€𝄞ö.gwo", "a€𝄞ö.txt"},
                      NameCase{"ring\xE9.gw", "ring.txt"}, NameCase{"xab\xD0\xB6\xD0", "x.txt"}));

struct SplitCase {
  std::string text;
  Lines lines;
};

class CommentaryText : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CommentaryText, CrLfOrALoneCrOrLfBreaksALine) {
  TempFolder dir;
  WriteBytes(dir / "ring.txt", GetParam().text);
  EXPECT_EQ(LoadCommentary(dir / "ring.txt"), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CommentaryText,
    ::testing::Values(SplitCase{"", {}}, SplitCase{"one line", {"one line"}},
                      SplitCase{"a\r\nb\r\nc", {"a", "b", "c"}},
                      SplitCase{"a\rb\nc", {"a", "b", "c"}},
                      SplitCase{"a\n\rb", {"a", "", "b"}},  // LF CR is two breaks
                      SplitCase{"a\r\n", {"a", ""}}, SplitCase{"\r\n\r\n", {"", "", ""}},
                      SplitCase{"gr\xC3\xBC\x6E\tTab", {"gr\xC3\xBC\x6E\tTab"}}));

TEST(Commentary, SaveJoinsWithCrLfAndAddsNoLineEndAfterTheLast) {
  TempFolder dir;
  const struct {
    Lines lines;
    std::string text;
  } cases[] = {{{}, ""}, {{"x"}, "x"}, {{"a", "b", ""}, "a\r\nb\r\n"}, {{"", "z"}, "\r\nz"}};
  for (const auto& c : cases) {
    SaveCommentary(dir / "c.txt", c.lines);
    EXPECT_EQ(ReadBytes(dir / "c.txt"), c.text);
    EXPECT_EQ(LoadCommentary(dir / "c.txt"), c.lines);
  }
}

TEST(Commentary, AFileThatCannotBeOpenedGivesNothing) {
  TempFolder dir;
  std::filesystem::create_directory(dir / "folder.txt");
  EXPECT_EQ(LoadCommentary(dir / "missing.txt"), std::nullopt);
  EXPECT_EQ(LoadCommentary(dir / "folder.txt"), std::nullopt);
}

TEST(Commentary, AFailedSaveKeepsTheOldText) {
  TempFolder dir;
  WriteBytes(dir / "ring.txt", "old\r\ntext");
  SetWriteFaultAfter(4);
  EXPECT_THROW(SaveCommentary(dir / "ring.txt", {"new", "longer text"}), FileError);
  SetWriteFaultAfter(std::nullopt);
  EXPECT_EQ(ReadBytes(dir / "ring.txt"), "old\r\ntext");
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"ring.txt"}));
}

}  // namespace
