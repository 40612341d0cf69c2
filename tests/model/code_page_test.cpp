#include "model/code_page.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

#include "temp_folder.h"

namespace {

struct Utf8Case {
  std::string text;
  bool wellFormed;
};

class Utf8Check : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Check, AcceptsOnlyWellFormedCharacters) {
  EXPECT_EQ(IsUtf8(GetParam().text), GetParam().wellFormed);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8Check,
    ::testing::Values(Utf8Case{"", true}, Utf8Case{"plain\r\n", true},
                      Utf8Case{"\xC2\x80 \xDF\xBF", true},                  // U+0080, U+07FF
                      Utf8Case{"\xE0\xA0\x80 \xED\x9F\xBF", true},          // U+0800, U+D7FF
                      Utf8Case{"\xEE\x80\x80 \xEF\xBF\xBF", true},          // U+E000, U+FFFF
                      Utf8Case{"\xF0\x90\x80\x80 \xF4\x8F\xBF\xBF", true},  // U+10000, U+10FFFF
                      Utf8Case{"\xC1\xBF", false},                          // overlong U+007F
                      Utf8Case{"\xE0\x9F\xBF", false},                      // overlong U+07FF
                      Utf8Case{"\xF0\x8F\xBF\xBF", false},                  // overlong U+FFFF
                      Utf8Case{"\xED\xA0\x80", false},                      // a surrogate
                      Utf8Case{"\xF4\x90\x80\x80", false},                  // beyond U+10FFFF
                      Utf8Case{"\x80", false}, Utf8Case{"\xFF", false}, Utf8Case{"caf\xE9", false},
                      Utf8Case{"\xE2\x82", false}, Utf8Case{"\xE2\x82x", false}));

// Locales built for the test with localedef, since a machine has few installed.
class LocaleCodePage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new TempFolder;
    for (const char* name : {"ru_RU.CP1251", "ru_RU.KOI8-R", "ja_JP.EUC-JP", "en_US.UTF-8"}) {
      const std::string locale(name);
      const auto dot = locale.find('.');
      const std::string command = "localedef -i " + locale.substr(0, dot) + " -f " +
                                  locale.substr(dot + 1) + " " + (*folder_ / name) +
                                  " >/dev/null 2>&1";
      (void)std::system(command.c_str());  // warnings give a non-zero status
    }
    ::setenv("LOCPATH", folder_->path().c_str(), 1);
  }
  static void TearDownTestSuite() {
    ::unsetenv("LOCPATH");
    delete folder_;
  }
  void TearDown() override { std::setlocale(LC_CTYPE, "C"); }

  // The code page under the locale, or nothing when the locale could not be built.
  static std::optional<std::string> Under(const char* locale) {
    if (!std::setlocale(LC_CTYPE, locale)) return std::nullopt;
    return LocaleSingleByteCodePage();
  }

  static TempFolder* folder_;
};

TempFolder* LocaleCodePage::folder_ = nullptr;

TEST_F(LocaleCodePage, IsTheLocalesSingleByteCodePageElseLatin1) {
  EXPECT_EQ(Under("C"), Latin1);  // ASCII, which is no 8-bit code page
  const struct {
    const char* locale;
    std::string codePage;
  } cases[] = {{"ru_RU.CP1251", "CP1251"},
               {"ru_RU.KOI8-R", "KOI8-R"},
               {"ja_JP.EUC-JP", Latin1},  // bytes that start longer characters
               {"en_US.UTF-8", Latin1}};
  for (const auto& c : cases) {
    const auto codePage = Under(c.locale);
    if (!codePage) GTEST_SKIP() << "localedef could not build " << c.locale;
    EXPECT_EQ(*codePage, c.codePage) << c.locale;
  }
}

TEST(CodePage, AnUnknownCodePageDecodesNothingAndEncodesNothing) {
  EXPECT_EQ(DecodeCodePage("abc", "NO-SUCH-CODE-PAGE"), std::nullopt);
  EXPECT_EQ(EncodeCodePage("abc", "NO-SUCH-CODE-PAGE").unmapped, 0u);
}

TEST(CodePage, LongTextsConvertWholeBothWays) {
  // Longer than the converter's buffer, so it is taken in several rounds.
  std::string bytes;
  for (int i = 0; i < 20000; ++i) bytes += static_cast<char>(0xC0 + i % 64);
  const auto text = DecodeCodePage(bytes, "CP1251");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->size(), 2 * bytes.size());
  EXPECT_EQ(text->substr(0, 4), "АБ");
  const Encoded back = EncodeCodePage(*text, "CP1251");
  EXPECT_EQ(back.unmapped, std::nullopt);
  EXPECT_EQ(back.bytes, bytes);
}

}  // namespace
