// Text in code pages: UTF-8 characters, and single-byte code pages to UTF-8 and back.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The code page that is byte = code point, and the one that needs no conversion.
inline constexpr const char* Latin1 = "ISO-8859-1";
inline constexpr const char* Utf8 = "UTF-8";

// The length (1 to 4) of the well-formed UTF-8 character at the start of `text`; 0 when `text`
// is empty or does not start with one (an overlong form, a surrogate, beyond U+10FFFF, a stray
// or cut-off byte). A byte that starts no character counts as one character on its own.
std::size_t Utf8CharLength(std::string_view text);

bool IsUtf8(std::string_view text);

// The locale's character set (nl_langinfo(CODESET)) when it is an 8-bit one, such as "CP1251"
// or "KOI8-R"; otherwise Latin1 (under a UTF-8, a multi-byte or the C locale).
std::string LocaleSingleByteCodePage();

// The bytes as UTF-8 when every one of them has a character in `codePage` and that text turns
// back into the same bytes; nothing otherwise or when the system does not know the code page.
std::optional<std::string> DecodeCodePage(std::string_view bytes, const std::string& codePage);

// Well-formed UTF-8 in `codePage`. `unmapped` is the offset of the first character that the code
// page has no byte for, and then `bytes` is incomplete.
struct Encoded {
  std::string bytes;
  std::optional<std::size_t> unmapped;
};
Encoded EncodeCodePage(std::string_view utf8, const std::string& codePage);
