#pragma once
// Conversions between the 8-bit code pages the system meets (1251 for its own texts, 1252 for
// Western files, 866 for OEM-converted input), UTF-16 (WideString) and UTF-8 (the host's strings). Characters a target code page
// cannot hold become '?'. Bytes a code page leaves undefined map to the C1 control of the same value,
// so that any 8-bit text survives a trip through UTF-16.
#include <string>
#include <string_view>

#include "platform/rtl/Types.h"

enum class TCodePage { cp866 = 866, cp1251 = 1251, cp1252 = 1252 };

WideString CodePageToWide(std::string_view s, TCodePage cp);
std::string WideToCodePage(std::u16string_view s, TCodePage cp);

// UTF-8 <-> UTF-16. Malformed UTF-8 decodes to U+FFFD per bad byte; a lone surrogate encodes as U+FFFD.
std::string UTF8Encode(std::u16string_view s);
WideString UTF8Decode(std::string_view s);

// The system's own text (CP1251) to and from the other forms.
WideString AnsiToWide(std::string_view s);
AnsiString WideToAnsi(std::u16string_view s);
std::string AnsiToUtf8(std::string_view s);
AnsiString Utf8ToAnsi(std::string_view utf8);

// Russian text written in UTF-8 source, as CP1251 bytes: Cp1251("Вирельность") or
// "Неизвестный формат файла."_cp1251.
inline AnsiString Cp1251(std::string_view utf8) { return Utf8ToAnsi(utf8); }
inline AnsiString operator""_cp1251(const char* utf8, std::size_t n) {
  return Utf8ToAnsi(std::string_view(utf8, n));
}

// The Unicode character of one byte of a code page (undefined bytes give their C1 control).
char16_t CodePageCharToWide(unsigned char c, TCodePage cp);
// A character of the system's text as it comes back from the OEM code page (cp866): '?' for one
// the OEM code page does not hold.
char AnsiOemRoundTrip(char c);
