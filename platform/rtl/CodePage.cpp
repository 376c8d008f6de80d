#include "platform/rtl/CodePage.h"

#include <array>

namespace {

// Upper halves (0x80..0xFF) of the code pages; 0 marks a byte the code page leaves undefined.
constexpr std::array<char16_t, 64> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};  // C0..FF are U+0410..U+044F

constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x0000, 0x017D, 0x0000,  // 88
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0000, 0x017E, 0x0178,  // 98
};  // A0..FF are Latin-1

// The OEM code page of Russian systems; text typed into an OEM-converting edit passes through it.
constexpr std::array<char16_t, 48> kCp866B0ToDF = {
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
};
constexpr std::array<char16_t, 16> kCp866F0 = {
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,  // F8
};  // 80..AF are U+0410..U+043F, E0..EF U+0440..U+044F

char16_t Cp866ToWide(unsigned char c) {
  if (c < 0x80) return c;
  if (c < 0xB0) return static_cast<char16_t>(0x0410 + (c - 0x80));
  if (c < 0xE0) return kCp866B0ToDF[c - 0xB0];
  if (c < 0xF0) return static_cast<char16_t>(0x0440 + (c - 0xE0));
  return kCp866F0[c - 0xF0];
}

char16_t Cp1251ToWide(unsigned char c) {
  if (c < 0x80) return c;
  if (c >= 0xC0) return static_cast<char16_t>(0x0410 + (c - 0xC0));
  char16_t w = kCp1251High[c - 0x80];
  return w ? w : c;
}

char16_t Cp1252ToWide(unsigned char c) {
  if (c < 0x80 || c >= 0xA0) return c;
  char16_t w = kCp1252High[c - 0x80];
  return w ? w : c;
}

// Reverse tables over U+0000..U+25FF (every character the code pages hold); 0 = unmappable
// (U+0000 itself is handled before the lookup).
constexpr std::size_t kReverseSize = 0x2600;
using ReverseTable = std::array<unsigned char, kReverseSize>;

ReverseTable BuildReverse(TCodePage cp) {
  ReverseTable t{};
  for (int b = 1; b < 256; ++b) {
    char16_t w = CodePageCharToWide(static_cast<unsigned char>(b), cp);
    if (w < kReverseSize) t[w] = static_cast<unsigned char>(b);
  }
  return t;
}

const ReverseTable& Reverse(TCodePage cp) {
  static const ReverseTable t1251 = BuildReverse(TCodePage::cp1251);
  static const ReverseTable t1252 = BuildReverse(TCodePage::cp1252);
  static const ReverseTable t866 = BuildReverse(TCodePage::cp866);
  return cp == TCodePage::cp1252 ? t1252 : cp == TCodePage::cp866 ? t866 : t1251;
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 sequence at s[i]; advances i. Returns 0xFFFD (one byte consumed) when malformed:
// bad lead, truncated, overlong, surrogate or beyond U+10FFFF.
char32_t NextUtf8(std::string_view s, std::size_t& i) {
  auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int len = 0;
  char32_t cp = 0, min = 0;
  if ((b0 & 0xE0) == 0xC0) { len = 2; cp = b0 & 0x1F; min = 0x80; }
  else if ((b0 & 0xF0) == 0xE0) { len = 3; cp = b0 & 0x0F; min = 0x800; }
  else if ((b0 & 0xF8) == 0xF0) { len = 4; cp = b0 & 0x07; min = 0x10000; }
  if (len == 0 || i + len > s.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k < len; ++k) {
    auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return 0xFFFD;
  }
  i += len;
  return cp;
}

}  // namespace

char16_t CodePageCharToWide(unsigned char c, TCodePage cp) {
  if (cp == TCodePage::cp866) return Cp866ToWide(c);
  return cp == TCodePage::cp1252 ? Cp1252ToWide(c) : Cp1251ToWide(c);
}

WideString CodePageToWide(std::string_view s, TCodePage cp) {
  WideString r;
  r.reserve(s.size());
  for (char c : s) r += CodePageCharToWide(static_cast<unsigned char>(c), cp);
  return r;
}

std::string WideToCodePage(std::u16string_view s, TCodePage cp) {
  const ReverseTable& t = Reverse(cp);
  std::string r;
  r.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    char16_t w = s[i];
    if (w == 0) {
      r += '\0';
    } else if (w < kReverseSize && t[w] != 0) {
      r += static_cast<char>(t[w]);
    } else {
      // A surrogate pair is one character: one '?'.
      if (IsHighSurrogate(w) && i + 1 < s.size() && IsLowSurrogate(s[i + 1])) ++i;
      r += '?';
    }
  }
  return r;
}

std::string UTF8Encode(std::u16string_view s) {
  std::string r;
  r.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    char16_t w = s[i];
    if (IsHighSurrogate(w) && i + 1 < s.size() && IsLowSurrogate(s[i + 1])) {
      char32_t cp = 0x10000 + ((char32_t(w) - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00);
      AppendUtf8(r, cp);
      ++i;
    } else if (IsHighSurrogate(w) || IsLowSurrogate(w)) {
      AppendUtf8(r, 0xFFFD);
    } else {
      AppendUtf8(r, w);
    }
  }
  return r;
}

WideString UTF8Decode(std::string_view s) {
  WideString r;
  r.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    char32_t cp = NextUtf8(s, i);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      r += static_cast<char16_t>(0xD800 + (cp >> 10));
      r += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      r += static_cast<char16_t>(cp);
    }
  }
  return r;
}

WideString AnsiToWide(std::string_view s) { return CodePageToWide(s, TCodePage::cp1251); }

AnsiString WideToAnsi(std::u16string_view s) { return WideToCodePage(s, TCodePage::cp1251); }

std::string AnsiToUtf8(std::string_view s) {
  std::string r;
  r.reserve(s.size() * 2);
  for (char c : s) AppendUtf8(r, Cp1251ToWide(static_cast<unsigned char>(c)));
  return r;
}

AnsiString Utf8ToAnsi(std::string_view utf8) {
  const ReverseTable& t = Reverse(TCodePage::cp1251);
  AnsiString r;
  r.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t cp = NextUtf8(utf8, i);
    if (cp == 0)
      r += '\0';
    else if (cp < kReverseSize && t[cp] != 0)
      r += static_cast<char>(t[cp]);
    else
      r += '?';
  }
  return r;
}

char AnsiOemRoundTrip(char c) {
  const char16_t wide[1] = {CodePageCharToWide(static_cast<unsigned char>(c), TCodePage::cp1251)};
  const std::string oem = WideToCodePage(std::u16string_view(wide, 1), TCodePage::cp866);
  const std::u16string back = CodePageToWide(oem, TCodePage::cp866);
  return WideToCodePage(back, TCodePage::cp1251).at(0);
}
