// Text in code pages: UTF-8 characters, and single-byte code pages to UTF-8 and back.
#include "model/code_page.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>

namespace {

bool IsLatin1(const std::string& codePage) {
  return codePage == Latin1;
}

class Converter {
 public:
  Converter(const std::string& to, const std::string& from)
      : cd_(::iconv_open(to.c_str(), from.c_str())) {}
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter() {
    if (ok()) ::iconv_close(cd_);
  }
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts all of `in`; on failure returns false with errno set and `in` at the bad input.
  bool Convert(std::string_view& in, std::string& out) {
    ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char buffer[4096];
    bool flushing = false;
    for (;;) {
      char* src = const_cast<char*>(in.data());
      std::size_t srcLeft = in.size();
      char* dst = buffer;
      std::size_t dstLeft = sizeof buffer;
      const std::size_t rc = flushing ? ::iconv(cd_, nullptr, nullptr, &dst, &dstLeft)
                                      : ::iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buffer, static_cast<std::size_t>(dst - buffer));
      if (!flushing) in = std::string_view(in.data() + (in.size() - srcLeft), srcLeft);
      if (rc == static_cast<std::size_t>(-1)) {
        if (errno == E2BIG) continue;
        return false;
      }
      if (flushing) return true;
      // All input taken: a stateful code page may still owe the sequence back to its start.
      flushing = true;
    }
  }

 private:
  iconv_t cd_;
};

// True for an 8-bit code page: some byte above 127 is a character, and no byte begins a longer
// sequence (each one alone is a character or unmapped, never the start of one).
bool IsEightBit(const std::string& codePage) {
  Converter toUtf8(Utf8, codePage);
  if (!toUtf8.ok()) return false;
  bool upperHalf = false;
  for (int b = 0; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    std::string_view in(&byte, 1);
    std::string out;
    if (toUtf8.Convert(in, out))
      upperHalf |= b > 127;
    else if (errno == EINVAL)
      return false;
  }
  return upperHalf;
}

}  // namespace

std::size_t Utf8CharLength(std::string_view text) {
  if (text.empty()) return 0;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong below U+0800
    if (lead == 0xED) high = 0x9F;  // the surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong below U+10000
    if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return length;
}

bool IsUtf8(std::string_view text) {
  while (!text.empty()) {
    const std::size_t n = Utf8CharLength(text);
    if (n == 0) return false;
    text.remove_prefix(n);
  }
  return true;
}

std::string LocaleSingleByteCodePage() {
  const std::string codeSet = ::nl_langinfo(CODESET);
  if (codeSet.empty() || codeSet == Utf8 || !IsEightBit(codeSet)) return Latin1;
  return codeSet;
}

std::optional<std::string> DecodeCodePage(std::string_view bytes, const std::string& codePage) {
  std::string text;
  if (IsLatin1(codePage)) {
    for (const char c : bytes) {
      const auto b = static_cast<unsigned char>(c);
      if (b < 0x80) {
        text += c;
      } else {
        text += static_cast<char>(0xC0 | (b >> 6));
        text += static_cast<char>(0x80 | (b & 0x3F));
      }
    }
    return text;
  }
  Converter toUtf8(Utf8, codePage);
  std::string_view in = bytes;
  if (!toUtf8.ok() || !toUtf8.Convert(in, text)) return std::nullopt;
  // Some tables send two bytes to one character; such a byte would not come back.
  const Encoded back = EncodeCodePage(text, codePage);
  if (back.unmapped || back.bytes != bytes) return std::nullopt;
  return text;
}

Encoded EncodeCodePage(std::string_view utf8, const std::string& codePage) {
  Encoded result;
  if (IsLatin1(codePage)) {
    for (std::size_t i = 0; i < utf8.size();) {
      const auto b = static_cast<unsigned char>(utf8[i]);
      const std::size_t n = Utf8CharLength(utf8.substr(i));
      if (b < 0x80) {
        result.bytes += utf8[i];
      } else if (n == 2 && b <= 0xC3) {
        result.bytes += static_cast<char>(((b & 0x03) << 6) | (utf8[i + 1] & 0x3F));
      } else {
        result.unmapped = i;
        return result;
      }
      i += n;
    }
    return result;
  }
  Converter fromUtf8(codePage, Utf8);
  std::string_view in = utf8;
  if (!fromUtf8.ok() || !fromUtf8.Convert(in, result.bytes))
    result.unmapped = utf8.size() - in.size();
  return result;
}
