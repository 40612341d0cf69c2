/*
 * Checks the text file that goes with a structure: how its name is derived, how its bytes become
 * lines and an encoding, and how both are written back. LoadCommentary returns the lines together
 * with the encoding it settled on, and SaveCommentary needs that same encoding to give unchanged
 * text its old bytes. A file that cannot be opened loads as nothing, while one that is too large,
 * or a character without a byte in the encoding, throws a FileError. The failing saves are also
 * checked to leave the old file and no other beside it.
 */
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

// The count is in characters, not bytes, and takes no notice of dots or folders: "ThetraSpiral"
// loses "iral". A name of fewer than four characters is kept whole, so "abc" gives "abc.txt",
// while "abcd" loses everything and gives ".txt".
TEST_P(CommentaryNames, DropTheLastFourCharactersAndAddTxt) {
  EXPECT_EQ(CommentaryName(GetParam().structure), GetParam().commentary);
}

// "ЖЖЖ" is six bytes but three characters, so nothing is dropped. A byte that is not valid UTF-8
// counts as one character: "ring\xE9.gw" loses \xE9, the dot, g and w, and the last name loses a,
// b, the two-byte ж and the cut-off \xD0.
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

// There is one line more than there are breaks, so a break at the end gives an empty last line:
// "a\r\n" is "a" and "". The empty file is the exception and has no lines at all.
TEST_P(CommentaryText, CrLfOrALoneCrOrLfBreaksALine) {
  TempFolder dir;
  WriteBytes(dir / "ring.txt", GetParam().text);
  EXPECT_EQ(LoadCommentary(dir / "ring.txt"), (Commentary{GetParam().lines, Utf8}));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CommentaryText,
    ::testing::Values(SplitCase{"", {}}, SplitCase{"one line", {"one line"}},
                      SplitCase{"a\r\nb\r\nc", {"a", "b", "c"}},
                      SplitCase{"a\rb\nc", {"a", "b", "c"}},
                      SplitCase{"a\n\rb", {"a", "", "b"}},  // LF CR is two breaks
                      SplitCase{"a\r\n", {"a", ""}}, SplitCase{"\r\n\r\n", {"", "", ""}},
                      SplitCase{"gr\xC3\xBC\x6E\tTab", {"gr\xC3\xBC\x6E\tTab"}}));

// A final line end exists only as an empty last line: {"a", "b", ""} is written as "a\r\nb\r\n"
// and loads as the same three lines. Dropping that empty line on either side would change the
// file.
TEST(Commentary, SaveJoinsWithCrLfAndAddsNoLineEndAfterTheLast) {
  TempFolder dir;
  const struct {
    Lines lines;
    std::string text;
  } cases[] = {{{}, ""}, {{"x"}, "x"}, {{"a", "b", ""}, "a\r\nb\r\n"}, {{"", "z"}, "\r\nz"}};
  for (const auto& c : cases) {
    SaveCommentary(dir / "c.txt", c.lines, Utf8);
    EXPECT_EQ(ReadBytes(dir / "c.txt"), c.text);
    EXPECT_EQ(LoadCommentary(dir / "c.txt"), (Commentary{c.lines, Utf8}));
  }
}

TEST(Commentary, AFileThatCannotBeOpenedGivesNothing) {
  TempFolder dir;
  // A folder is there but cannot be read as a file, and it must give nothing just as a missing
  // file does, not throw.
  std::filesystem::create_directory(dir / "folder.txt");
  EXPECT_EQ(LoadCommentary(dir / "missing.txt"), std::nullopt);
  EXPECT_EQ(LoadCommentary(dir / "folder.txt"), std::nullopt);
}

// The memo would take minutes and gigabytes, and a link to /dev/zero for ever.
TEST(Commentary, AFileTooLargeForACommentaryIsRefusedAndKept) {
  TempFolder dir;
  // The limit itself is still allowed: exactly MostCommentaryBytes load as one line, and a single
  // byte more is refused.
  WriteBytes(dir / "big.txt", std::string(MostCommentaryBytes, 'a'));
  const auto whole = LoadCommentary(dir / "big.txt");
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->lines.at(0).size(), MostCommentaryBytes);
  WriteBytes(dir / "big.txt", std::string(MostCommentaryBytes + 1, 'a'));
  // This link reads without end, and a device reports no useful size, so the limit has to work on
  // the bytes read.
  std::filesystem::create_symlink("/dev/zero", dir / "zero.txt");
  for (const char* name : {"big.txt", "zero.txt"}) {
    try {
      LoadCommentary(dir / name);
      ADD_FAILURE() << name << " read";
    } catch (const FileError& e) {
      // CannotOpen must be false here, as a file that cannot be opened loads as nothing and the
      // refusal would go unseen.
      EXPECT_FALSE(e.CannotOpen());
      EXPECT_EQ(std::string(e.what()),
                "Cannot read file \"" + (dir / name) +
                    "\": it holds more than 16 MiB, too much for a commentary");
    }
  }
  EXPECT_EQ(ReadBytes(dir / "big.txt").size(), MostCommentaryBytes + 1);
}

TEST(Commentary, AFailedSaveKeepsTheOldText) {
  TempFolder dir;
  WriteBytes(dir / "ring.txt", "old\r\ntext");
  // Four bytes reach as far as "new" and the CR, so the save breaks off inside the first line end.
  SetWriteFaultAfter(4);
  EXPECT_THROW(SaveCommentary(dir / "ring.txt", {"new", "longer text"}, Utf8), FileError);
  SetWriteFaultAfter(std::nullopt);
  EXPECT_EQ(ReadBytes(dir / "ring.txt"), "old\r\ntext");
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"ring.txt"}));
}

// A file's bytes, the single-byte code page offered for what is not UTF-8, and what it reads as.
struct EncodingCase {
  const char* label;
  std::string bytes;
  std::string singleByte;
  Commentary read;
};

class CommentaryEncoding : public ::testing::TestWithParam<EncodingCase> {};

// The bytes come back unchanged because the line breaks in these cases are CR LF; a lone CR or LF
// would be saved as CR LF.
TEST_P(CommentaryEncoding, ReadsInTheEncodingThatFitsAndSavesTheSameBytes) {
  TempFolder dir;
  WriteBytes(dir / "ring.txt", GetParam().bytes);
  const auto read = LoadCommentary(dir / "ring.txt", GetParam().singleByte);
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, GetParam().read);
  SaveCommentary(dir / "ring.txt", read->lines, read->encoding);
  EXPECT_EQ(ReadBytes(dir / "ring.txt"), GetParam().bytes);
}

// "Привет, мир" in CP1251, and with the byte 0x98, which glibc's CP1251 leaves unmapped.
const std::string HelloCp1251 = "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0";

// UTF-8 is tried first, then the offered code page, and Latin1 takes whatever is left. The choice
// is made for the whole file: with CP1251 offered, the unmapped 0x98 turns the 0xEC before it into
// U+00EC as well. A byte order mark stays in the first line as U+FEFF, so saving writes it again.
INSTANTIATE_TEST_SUITE_P(
    Files, CommentaryEncoding,
    ::testing::Values(
        EncodingCase{"Latin1",
                     "caf\xE9 cr\xE8me\r\n\xA0no-break\xAD\x85\x9F\xFF",
                     Latin1,
                     {{"café crème", "\u00A0no-break\u00AD\u0085\u009F\u00FF"}, Latin1}},
        EncodingCase{
            "Cp1251", HelloCp1251 + "\r\n\x88", "CP1251", {{"Привет, мир", "€"}, "CP1251"}},
        EncodingCase{"Cp1251ReadAsLatin1", HelloCp1251, Latin1, {{"Ïðèâåò, ìèð"}, Latin1}},
        EncodingCase{"Cp1251WithAnUnmappedByte", "\xEC\x98", "CP1251", {{"\u00EC\u0098"}, Latin1}},
        EncodingCase{"UnknownCodePage", "\xE9", "NO-SUCH-CODE-PAGE", {{"é"}, Latin1}},
        EncodingCase{"Utf8WinsOverTheCodePage",
                     "\xEF\xBB\xBF\xD0\x96\xC2\xA0\xF0\x9D\x84\x9E",
                     "CP1251",
                     {{"\uFEFFЖ\u00A0𝄞"}, Utf8}},
        EncodingCase{"OverlongIsNoUtf8", "\xC0\xAF", Latin1, {{"\u00C0\u00AF"}, Latin1}},
        EncodingCase{"SurrogateIsNoUtf8", "\xED\xA0\x80", Latin1, {{"\u00ED\u00A0\u0080"}, Latin1}},
        EncodingCase{"CutOffIsNoUtf8", "ab\xE2\x82", Latin1, {{"ab\u00E2\u0082"}, Latin1}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(CommentaryEdit, ChangesOnlyTheEditedCharacters) {
  TempFolder dir;
  WriteBytes(dir / "ring.txt", HelloCp1251 + "\r\n\xE9t\xE9");
  auto read = LoadCommentary(dir / "ring.txt", "CP1251");
  ASSERT_TRUE(read);
  ASSERT_EQ(read->lines, (Lines{"Привет, мир", "йtй"}));
  // The lines are UTF-8, so the position and the length are in bytes, six for "мир". Only 0xEC
  // becomes 0xCC and an exclamation mark is added; the other letters, and the second line, keep
  // their bytes.
  read->lines[0].replace(read->lines[0].find("мир"), std::string("мир").size(), "Мир!");
  SaveCommentary(dir / "ring.txt", read->lines, read->encoding);
  EXPECT_EQ(ReadBytes(dir / "ring.txt"), "\xCF\xF0\xE8\xE2\xE5\xF2, \xCC\xE8\xF0!\r\n\xE9t\xE9");
}

struct UnmappedCase {
  std::string encoding;
  std::string line;
  std::string says;  // the character and its code point
};

class UnmappedCharacter : public ::testing::TestWithParam<UnmappedCase> {};

// The character that cannot be written is in the second line, after one that can. The save must
// find it before the old file is touched.
TEST_P(UnmappedCharacter, RefusesTheSaveWithItsNameAndLeavesTheFile) {
  TempFolder dir;
  WriteBytes(dir / "ring.txt", "old \xE9");
  try {
    SaveCommentary(dir / "ring.txt", {"fine", GetParam().line}, GetParam().encoding);
    FAIL() << "saved";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot write file \"" + (dir / "ring.txt") +
                                         "\": the character " + GetParam().says +
                                         " has no byte in " + GetParam().encoding +
                                         ", the code page the commentary was read in");
  }
  EXPECT_EQ(ReadBytes(dir / "ring.txt"), "old \xE9");
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"ring.txt"}));
}

// In the last case Ж has a byte in CP1251, so the message must name the character after it and not
// the first one that is not ASCII.
INSTANTIATE_TEST_SUITE_P(Characters, UnmappedCharacter,
                         ::testing::Values(UnmappedCase{Latin1, "1 € = 1 €", "\"€\" (U+20AC)"},
                                           UnmappedCase{Latin1, "\u0100", "\"\u0100\" (U+0100)"},
                                           UnmappedCase{"CP1251", "é", "\"é\" (U+00E9)"},
                                           UnmappedCase{"CP1251", "Ж𝄞", "\"𝄞\" (U+1D11E)"}));

}  // namespace
