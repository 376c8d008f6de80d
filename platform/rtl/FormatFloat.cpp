/*
 * Writes a number through a picture: it chooses a section by sign, counts the placeholders there
 * and rounds the value into digit strings that fit them, and a second scan of the section merges
 * those digits with the literal text. Both scans apply the same rules for quotes and exponents, so
 * a change to one must be made in the other. Zero is judged after rounding, which may switch to
 * the zero section and repeat the count and the rounding. Infinities, NaN and an empty picture
 * bypass the sections and use the general conversions.
 */
#include "platform/rtl/FormatFloat.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "platform/rtl/FloatToText.h"

namespace {

// For "#,##0.0#" the counts are IntCount 4, DecCount 2, MinInt 1 and MinDec 1, with Thousands set.
struct TPicture {
  Integer IntCount = 0;     // digit placeholders before the point
  Integer DecCount = 0;     // after it
  Integer MinInt = 0;       // integer digits always shown (from the first '0' to the point)
  Integer MinDec = 0;       // decimals always shown (up to the last '0')
  bool Thousands = false;
  bool Scientific = false;
};

bool IsQuote(char c) { return c == '"' || c == '\''; }

// Without a sign after it, an E is literal text.
bool IsExponent(std::string_view s, std::size_t i) {
  return (s[i] == 'E' || s[i] == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-');
}

// Sections split at ';' outside quotes.
std::array<std::string_view, 3> SplitSections(std::string_view f, int& count) {
  std::array<std::string_view, 3> sections{};
  count = 0;
  std::size_t start = 0;
  char quote = 0;
  // Runs one step past the end so that the last section is closed too, even inside an open quote.
  // Text after a third ';' is dropped.
  for (std::size_t i = 0; i <= f.size() && count < 3; ++i) {
    if (i < f.size() && quote) {
      if (f[i] == quote) quote = 0;
    } else if (i < f.size() && IsQuote(f[i])) {
      quote = f[i];
    } else if (i == f.size() || f[i] == ';') {
      sections[count++] = f.substr(start, i - start);
      start = i + 1;
    }
  }
  return sections;
}

TPicture Analyse(std::string_view s) {
  TPicture p;
  bool point = false;
  Integer firstZero = -1;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (IsQuote(c)) {
      std::size_t end = s.find(c, i + 1);
      i = end == std::string_view::npos ? s.size() : end;
    } else if (c == '0' || c == '#') {
      if (point) {
        ++p.DecCount;
        if (c == '0') p.MinDec = p.DecCount;
      } else {
        if (c == '0' && firstZero < 0) firstZero = p.IntCount;
        ++p.IntCount;
      }
    } else if (c == '.') {
      point = true;
    } else if (c == ',') {
      p.Thousands = true;
    } else if (IsExponent(s, i)) {
      p.Scientific = true;
      break;  // what follows is the exponent
    }
  }
  p.MinInt = firstZero < 0 ? 0 : p.IntCount - firstZero;
  return p;
}

struct TDigits {
  std::string Int;   // integer digits, padded to the least count
  std::string Dec;   // decimals to show
  Integer Exponent = 0;
  bool Zero = true;
  bool Negative = false;
};

TDigits Place(const TPicture& p, Extended value) {
  TDigits d;
  TFloatRec r;
  Integer intDigits;
  if (p.Scientific) {
    // 9999 places leave the count of significant digits as the limit. With "0.###E+00", 12345
    // rounds to digits "1235" and exponent 5; one digit goes before the point, so d.Exponent is 4
    // and the text "1.235E+04".
    r = FloatToDecimal(value, std::clamp(p.IntCount + p.DecCount, 1, 18), 9999);
    intDigits = p.IntCount;
    d.Exponent = r.Digits.empty() ? 0 : r.Exponent - p.IntCount;
  } else {
    r = FloatToDecimal(value, 18, p.DecCount);
    intDigits = std::max(r.Exponent, 0);
  }
  d.Zero = r.Digits.empty();
  d.Negative = r.Negative;
  const Integer len = static_cast<Integer>(r.Digits.size());
  const Integer point = p.Scientific ? intDigits : r.Exponent;  // digits before the point
  auto digitAt = [&](Integer i) { return (i >= 0 && i < len) ? r.Digits[i] : '0'; };
  if (!d.Zero)
    for (Integer i = 0; i < intDigits; ++i) d.Int += digitAt(i);
  if (static_cast<Integer>(d.Int.size()) < p.MinInt) d.Int.insert(0, p.MinInt - d.Int.size(), '0');
  const Integer significant = d.Zero ? 0 : std::clamp(len - point, 0, p.DecCount);
  const Integer shown = std::max(p.MinDec, significant);
  // `point` may be negative, and digitAt then supplies leading zeros: 0.05 under "0.00" has digits
  // "5" and exponent -1, so the decimals come out as "05".
  for (Integer k = 0; k < shown; ++k) d.Dec += d.Zero ? '0' : digitAt(point + k);
  return d;
}

AnsiString Render(std::string_view s, const TPicture& p, const TDigits& d, bool minus,
                  const TFormatSettings& fs) {
  AnsiString out = minus ? "-" : "";
  const Integer len = static_cast<Integer>(d.Int.size());
  Integer intIndex = 0, decIndex = 0;
  bool point = false;
  auto emitInt = [&](Integer from, Integer to) {  // digits [from, to) of d.Int
    for (Integer i = from; i < to; ++i) {
      out += d.Int[i];
      Integer place = len - 1 - i;
      // The separator follows a digit that has a multiple of three digits still to come, so 1234
      // gives "1,234".
      if (p.Thousands && !p.Scientific && place > 0 && place % 3 == 0) out += fs.ThousandSeparator;
    }
  };
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (IsQuote(c)) {
      std::size_t end = s.find(c, i + 1);
      if (end == std::string_view::npos) end = s.size();
      out.append(s.substr(i + 1, end - i - 1));
      i = end;
    } else if ((c == '0' || c == '#') && !point) {
      // The first placeholder takes every digit the picture has no room for.
      Integer place = p.IntCount - 1 - intIndex++;
      // "00-00" with 12345: the first placeholder writes "12", the next "3", and the last two
      // "45", giving "123-45".
      if (intIndex == 1) emitInt(0, std::max(0, len - place));
      else if (place < len) emitInt(len - 1 - place, len - place);
    } else if (c == '0' || c == '#') {
      if (decIndex < static_cast<Integer>(d.Dec.size())) out += d.Dec[decIndex];
      ++decIndex;
    } else if (c == '.') {
      if (!point) {
        if (p.IntCount == 0) emitInt(0, len);  // no integer placeholders: digits go before the point
        // "0.##" with 5 has no decimals to show, so the separator is left out as well: "5".
        if (!d.Dec.empty()) out += fs.DecimalSeparator;
      }
      point = true;
    } else if (c == ',') {
      // grouping flag only
    } else if (IsExponent(s, i)) {
      out += c;
      if (d.Exponent < 0) out += '-';
      else if (s[i + 1] == '+') out += '+';
      i += 2;
      Integer minDigits = 0;
      while (i < s.size() && s[i] == '0') ++minDigits, ++i;
      // Steps back onto the last character read, since the loop's own increment moves on.
      --i;
      AnsiString e = std::to_string(std::abs(d.Exponent));
      if (static_cast<Integer>(e.size()) < std::min(minDigits, 4))
        e.insert(0, std::min(minDigits, 4) - e.size(), '0');
      out += e;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

AnsiString FormatFloat(std::string_view format, Extended value, const TFormatSettings& fs) {
  int count = 0;
  auto sections = SplitSections(format, count);
  if (format.empty()) return FloatToStrF(value, ffGeneral, 15, 0, fs);
  TFloatRec probe = FloatToDecimal(value, 18, 9999);
  if (probe.Infinite || probe.NaN) return FloatToStr(value, fs);

  int chosen = 0;
  if (value < 0 && count >= 2 && !sections[1].empty()) chosen = 1;
  if (value == 0 && count >= 3 && !sections[2].empty()) chosen = 2;
  TPicture p = Analyse(sections[chosen]);
  TDigits d = Place(p, value);
  // A small value can round to nothing: -0.001 under "0.00;(0.00);'zero'" starts in the negative
  // section and ends as "zero".
  if (d.Zero && chosen != 2 && count >= 3 && !sections[2].empty()) {
    chosen = 2;
    p = Analyse(sections[chosen]);
    d = Place(p, 0);
  }
  // A value rounded to zero loses its sign, so -0.001 under "0.00" gives "0.00".
  const bool minus = d.Negative && !d.Zero && chosen == 0;
  return Render(sections[chosen], p, d, minus, fs);
}
