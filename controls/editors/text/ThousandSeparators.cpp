/*
 * Strips and lays out the thousands separator in number texts. Insertion sets aside outer blanks
 * and the exponent, strips old separators from the rest and counts digits leftwards from the
 * decimal separator. The float check strips first and then tries the conversion.
 */
#include "controls/editors/text/ThousandSeparators.h"

#include "platform/rtl/NumberText.h"

AnsiString RemoveThousandSeparators(const AnsiString& S, const TFormatSettings& fs) {
  AnsiString result;
  result.reserve(S.size());
  for (char c : S)
    if (c != fs.ThousandSeparator) result += c;
  return result;
}

void InsertThousandSeparators(AnsiString& S, const TFormatSettings& fs) {
  const std::size_t first = S.find_first_not_of(' ');
  if (first == AnsiString::npos) return;
  const std::size_t last = S.find_last_not_of(' ');
  const AnsiString leading = S.substr(0, first), trailing = S.substr(last + 1);
  AnsiString body = S.substr(first, last - first + 1);
  AnsiString exponent;
  const std::size_t e = body.find_first_of("Ee");
  if (e != AnsiString::npos) {
    exponent = body.substr(e);
    body.erase(e);
  }
  body = RemoveThousandSeparators(body, fs);
  const std::size_t point = body.find(fs.DecimalSeparator);
  // Counts digits from the right: 1234567.5 starts at 7, gets a separator at 4 and then at 1,
  // giving 1,234,567.5. In -123 the sign ends the digits, so nothing is inserted.
  std::size_t pos = point == AnsiString::npos ? body.size() : point;
  int steps = 0;
  while (pos > 0 && body[pos - 1] >= '0' && body[pos - 1] <= '9') {
    --pos;
    // A separator goes before every third digit, never in front of the first one.
    if (++steps % 3 == 0 && pos > 0 && body[pos - 1] >= '0' && body[pos - 1] <= '9')
      body.insert(pos, 1, fs.ThousandSeparator);
  }
  S = leading + body + exponent + trailing;
}

bool IsFloatText(const AnsiString& S, const TFormatSettings& fs) {
  const AnsiString plain = RemoveThousandSeparators(S, fs);
  Extended value = 0;
  return !plain.empty() && TryStrToFloat(plain, value, fs);
}
