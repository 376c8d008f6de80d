/*
 * Converts numbers to and from text. Integer parsing goes through ParseInteger, which yields an
 * unsigned magnitude and a sign; the Try functions fit these into their width, and the other
 * variants raise or return a default on failure. Floating point text is checked and rewritten into
 * a neutral form before from_chars reads it, so only the decimal separator of the given settings
 * matters.
 */
#include "platform/rtl/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/rtl/Exceptions.h"

namespace {

// Produces digits from the lowest upward, at least one, so 0 gives "0". The digit count is a
// minimum: 255 with 4 gives "00FF", while a longer value is not cut.
AnsiString HexDigits(UInt64 value, Integer digits) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  AnsiString r;
  do {
    r.insert(r.begin(), kHex[value & 15]);
    value >>= 4;
  } while (value);
  if (static_cast<Integer>(r.size()) < digits) r.insert(0, static_cast<std::size_t>(digits) - r.size(), '0');
  return r;
}

// Val: magnitude and sign; `limit` is the largest decimal magnitude for a positive value,
// `hexLimit` the largest hex magnitude (hex wraps into the negative range, as the runtime does).
bool ParseInteger(std::string_view s, UInt64 limit, UInt64 hexLimit, bool& negative, UInt64& magnitude) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  bool hex = false;
  if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  // Rejects text with no digits: empty, only blanks, a lone sign or a lone hex prefix.
  if (i == s.size()) return false;
  const UInt64 base = hex ? 16 : 10;
  // A negative decimal may be one larger: "-2147483648" fits 32 bits, "2147483648" does not.
  const UInt64 max = hex ? hexLimit : limit + (negative ? 1 : 0);
  magnitude = 0;
  for (; i < s.size(); ++i) {
    char c = s[i];
    unsigned d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return false;
    // Tested before multiplying, so the magnitude cannot overflow. With max 2147483647 and
    // 214748364 read so far, a 7 passes, but an 8 lowers the bound to 214748363 and fails.
    if (magnitude > (max - d) / base) return false;
    magnitude = magnitude * base + d;
  }
  return true;
}

[[noreturn]] void InvalidInteger(std::string_view s) {
  throw EConvertError("'" + AnsiString(s) + "' is not a valid integer value");
}

[[noreturn]] void InvalidFloat(std::string_view s) {
  throw EConvertError("'" + AnsiString(s) + "' is not a valid floating point value");
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

AnsiString IntToStr(Int64 value) {
  // The longest value, the lowest Int64, takes 20 characters.
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return AnsiString(buf, res.ptr);
}

AnsiString IntToHex32(Cardinal value, Integer digits) { return HexDigits(value, digits); }
AnsiString IntToHex64(UInt64 value, Integer digits) { return HexDigits(value, digits); }

bool TryStrToInt(std::string_view s, Integer& value) {
  bool negative;
  UInt64 m;
  if (!ParseInteger(s, 0x7FFFFFFF, 0xFFFFFFFF, negative, m)) return false;
  // Negating in unsigned arithmetic also works for the lowest value. Both "-1" and "$FFFFFFFF"
  // give the bits of -1.
  const auto bits = static_cast<Cardinal>(negative ? (0 - m) : m);
  value = static_cast<Integer>(bits);
  return true;
}

bool TryStrToInt64(std::string_view s, Int64& value) {
  bool negative;
  UInt64 m;
  if (!ParseInteger(s, 0x7FFFFFFFFFFFFFFFULL, ~0ULL, negative, m)) return false;
  value = static_cast<Int64>(negative ? (0 - m) : m);
  return true;
}

Integer StrToInt(std::string_view s) {
  Integer v;
  if (!TryStrToInt(s, v)) InvalidInteger(s);
  return v;
}

Int64 StrToInt64(std::string_view s) {
  Int64 v;
  if (!TryStrToInt64(s, v)) InvalidInteger(s);
  return v;
}

Integer StrToIntDef(std::string_view s, Integer def) {
  Integer v;
  return TryStrToInt(s, v) ? v : def;
}

Int64 StrToInt64Def(std::string_view s, Int64 def) {
  Int64 v;
  return TryStrToInt64(s, v) ? v : def;
}

bool TryStrToFloat(std::string_view s, Extended& value, const TFormatSettings& fs) {
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  // Rewrite into the neutral form from_chars reads: sign, digits, '.', digits, 'e', exponent.
  std::string t;
  std::size_t i = b;
  if (i < e && (s[i] == '+' || s[i] == '-')) {
    // Only a minus is copied, as from_chars rejects a leading plus.
    if (s[i] == '-') t += '-';
    ++i;
  }
  int digits = 0;
  while (i < e && IsDigit(s[i])) t += s[i++], ++digits;
  if (i < e && s[i] == fs.DecimalSeparator) {
    t += '.';
    ++i;
    while (i < e && IsDigit(s[i])) t += s[i++], ++digits;
  }
  // Digits on either side of the separator are enough: ".5" and "5." pass, a lone separator does
  // not.
  if (digits == 0) return false;
  if (i < e && (s[i] == 'e' || s[i] == 'E')) {
    t += 'e';
    ++i;
    if (i < e && (s[i] == '+' || s[i] == '-')) t += s[i++];
    int expDigits = 0;
    while (i < e && IsDigit(s[i])) t += s[i++], ++expDigits;
    if (expDigits == 0) return false;
  }
  // Anything left over fails, including thousand separators.
  if (i != e) return false;
  Extended v;
  auto res = std::from_chars(t.data(), t.data() + t.size(), v);
  if (res.ec == std::errc::result_out_of_range) {
    // Underflow reads as zero; overflow is an error.
    const std::size_t ePos = t.find('e');
    // With an exponent its sign decides: "1e-9999" reads as 0, "1e9999" fails. Without one, the
    // value is tiny when its first nonzero digit comes after the point; with no point, find
    // returns npos and the test is false.
    const bool tiny = ePos != std::string::npos ? t[ePos + 1] == '-'
                                                : t.find_first_not_of("-0.") > t.find('.');
    if (!tiny) return false;
    // from_chars leaves v unset when the result is out of range.
    v = 0;
  } else if (res.ec != std::errc() || res.ptr != t.data() + t.size()) {
    return false;
  }
  value = v;
  return true;
}

// Parses as Extended first, then refuses a magnitude beyond Double's range rather than narrowing
// it; value is untouched on failure.
bool TryStrToFloat(std::string_view s, Double& value, const TFormatSettings& fs) {
  Extended v;
  if (!TryStrToFloat(s, v, fs) || std::fabs(v) > std::numeric_limits<Double>::max()) return false;
  value = static_cast<Double>(v);
  return true;
}

Extended StrToFloat(std::string_view s, const TFormatSettings& fs) {
  Extended v;
  if (!TryStrToFloat(s, v, fs)) InvalidFloat(s);
  return v;
}

Extended StrToFloatDef(std::string_view s, Extended def, const TFormatSettings& fs) {
  Extended v;
  return TryStrToFloat(s, v, fs) ? v : def;
}
