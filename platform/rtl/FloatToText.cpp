/*
 * Turns floating-point numbers into text in two stages. FloatToDecimal rounds the value to a
 * string of digits with an exponent, read as 0.DIGITS times ten to the Exponent, and FloatToStrF
 * lays those digits out in the format asked for. The layout helpers expect digits without trailing
 * zeros, and a zero has no digits and no sign. NaN and infinities carry only flags, so each format
 * tests for them before it reads digits.
 */
#include "platform/rtl/FloatToText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

constexpr Integer kMaxDigits = 18;

AnsiString Special(const TFloatRec& r) {
  if (r.NaN) return "NAN";
  return r.Negative ? "-INF" : "INF";
}

AnsiString ExponentText(Integer e, Integer minDigits, bool plusSign) {
  AnsiString r = e < 0 ? "-" : (plusSign ? "+" : "");
  AnsiString d = std::to_string(std::abs(e));
  // minDigits is a minimum width: 5 with 3 gives "005", and 1234 stays whole.
  if (static_cast<Integer>(d.size()) < minDigits) d.insert(0, minDigits - d.size(), '0');
  return r + d;
}

// "d.dddE-x" with the digits as they are (general form).
AnsiString GeneralScientific(const TFloatRec& r, Integer expDigits, const TFormatSettings& fs) {
  AnsiString s = r.Negative ? "-" : "";
  s += r.Digits[0];
  if (r.Digits.size() > 1) s += fs.DecimalSeparator + r.Digits.substr(1);
  // The point moves from before the first digit to after it, hence the minus one: "12345" with
  // Exponent 20 becomes 1.2345E19.
  return s + "E" + ExponentText(r.Exponent - 1, expDigits, false);
}

// Integer part of a rounded value, grouped by thousands when `separator` is set.
AnsiString IntegerPart(const TFloatRec& r, char separator) {
  AnsiString digits;
  if (r.Exponent <= 0) {
    digits = "0";
  } else {
    digits = r.Digits.substr(0, std::min<std::size_t>(r.Digits.size(), r.Exponent));
    // Puts back the zeros that rounding stripped: "12" with Exponent 5 becomes "12000".
    digits.append(r.Exponent - digits.size(), '0');
  }
  if (!separator) return digits;
  AnsiString grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A separator goes where the digits still to come are a multiple of three, so "1234567" is
    // split before its second and fifth digits.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += separator;
    grouped += digits[i];
  }
  return grouped;
}

// `count` digits after the point, zero-padded.
AnsiString Decimals(const TFloatRec& r, Integer count) {
  AnsiString s;
  for (Integer k = 0; k < count; ++k) {
    // Negative for zeros right after the point: 0.05 is "5" with Exponent -1, so the places read
    // index -1, a '0', then index 0, the '5'.
    Integer index = r.Exponent + k;  // position in Digits of decimal place k+1
    s += (index >= 0 && index < static_cast<Integer>(r.Digits.size())) ? r.Digits[index] : '0';
  }
  return s;
}

AnsiString CurrencyText(const AnsiString& amount, bool negative, const TFormatSettings& fs) {
  const AnsiString& c = fs.CurrencyString;
  if (!negative) {
    switch (fs.CurrencyFormat) {
      case 1: return amount + c;
      case 2: return c + " " + amount;
      case 3: return amount + " " + c;
      default: return c + amount;
    }
  }
  // The amount comes in unsigned and the pattern alone shows the sign. For "$" and "5.00", 1 gives
  // "-$5.00" and 8 gives "-5.00 $"; 0 and unlisted values give "($5.00)".
  switch (fs.NegCurrFormat) {
    case 1: return "-" + c + amount;
    case 2: return c + "-" + amount;
    case 3: return c + amount + "-";
    case 4: return "(" + amount + c + ")";
    case 5: return "-" + amount + c;
    case 6: return amount + "-" + c;
    case 7: return amount + c + "-";
    case 8: return "-" + amount + " " + c;
    case 9: return "-" + c + " " + amount;
    case 10: return amount + " " + c + "-";
    case 11: return c + " " + amount + "-";
    case 12: return c + " -" + amount;
    case 13: return amount + "- " + c;
    case 14: return "(" + c + " " + amount + ")";
    case 15: return "(" + amount + " " + c + ")";
    default: return "(" + c + amount + ")";
  }
}

}  // namespace

TFloatRec FloatToDecimal(Extended value, Integer precision, Integer decimals) {
  TFloatRec r;
  r.Negative = std::signbit(value);
  if (std::isnan(value)) {
    r.NaN = true;
    r.Negative = false;
    return r;
  }
  if (std::isinf(value)) {
    r.Infinite = true;
    return r;
  }
  if (value == 0) {
    r.Negative = false;
    return r;
  }
  // 18 significant digits first, as the runtime's conversion keeps them.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, kMaxDigits - 1);
  std::string text(buf, res.ptr);
  std::size_t ePos = text.find('e');
  std::string digits = text.substr(0, 1) + text.substr(2, ePos - 2);
  // Scientific text has one digit before the point, this record none, so 123.45, written
  // 1.2345e+02, gets exponent 3.
  Integer exponent = std::atoi(text.c_str() + ePos + 1) + 1;

  // Round half away from zero at the place asked for.
  Int64 keep = std::min<Int64>(std::clamp<Integer>(precision, 1, kMaxDigits), Int64(exponent) + decimals);
  // The first digit lies beyond the place that decides rounding, so the result is zero: 0.005 to
  // one place gives -2 + 1 = -1. At exactly 0 it can still round up, as 0.05 does to 0.1.
  if (keep < 0) {
    r.Negative = false;
    return r;
  }
  bool up = keep < static_cast<Int64>(digits.size()) && digits[keep] >= '5';
  digits.resize(keep);
  if (up) {
    // The carry runs left through nines. For 9.99 to one place, "99" turns to "00", a '1' goes in
    // front and the exponent grows to 2, which reads as 10.
    Int64 i = keep - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i >= 0) {
      ++digits[i];
    } else {
      digits.insert(digits.begin(), '1');
      ++exponent;
    }
  }
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  // Nothing is left when no digit was kept and none rounded up; clearing the sign makes -0.04 to
  // one place "0.0", not "-0.0".
  if (digits.empty()) {
    r.Negative = false;
    return r;
  }
  r.Digits = digits;
  r.Exponent = exponent;
  return r;
}

AnsiString FloatToStr(Extended value, const TFormatSettings& fs) {
  return FloatToStrF(value, ffGeneral, 15, 0, fs);
}

AnsiString FloatToStrF(Extended value, TFloatFormat format, Integer precision, Integer digits,
                       const TFormatSettings& fs) {
  precision = std::clamp<Integer>(precision, 1, kMaxDigits);
  switch (format) {
    case ffExponent: {
      TFloatRec r = FloatToDecimal(value, precision, 9999);
      if (r.Infinite || r.NaN) return Special(r);
      AnsiString s = r.Negative ? "-" : "";
      s += r.Digits.empty() ? '0' : r.Digits[0];
      if (precision > 1) {
        AnsiString rest = r.Digits.size() > 1 ? r.Digits.substr(1) : AnsiString();
        // This form always shows precision digits, so stripped zeros return: 1.5 at precision 3 is
        // "1.50E+0".
        rest.resize(precision - 1, '0');
        s += fs.DecimalSeparator + rest;
      }
      return s + "E" + ExponentText(r.Digits.empty() ? 0 : r.Exponent - 1, std::clamp(digits, 0, 4), true);
    }
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
      digits = std::clamp(digits, 0, kMaxDigits);
      TFloatRec r = FloatToDecimal(value, precision, digits);
      if (r.Infinite || r.NaN) return Special(r);
      // With more integer digits than the precision, plain layout would show zeros in place of
      // unknown digits, so 12345.6 at precision 3 becomes "1.23E4".
      if (r.Exponent > precision) return GeneralScientific(FloatToDecimal(value, precision, 9999), 0, fs);
      AnsiString s = IntegerPart(r, format == ffFixed ? '\0' : fs.ThousandSeparator);
      if (digits > 0) s += fs.DecimalSeparator + Decimals(r, digits);
      if (format == ffCurrency) return CurrencyText(s, r.Negative, fs);
      return r.Negative ? "-" + s : s;
    }
    case ffGeneral:
    default: {
      TFloatRec r = FloatToDecimal(value, precision, 9999);
      if (r.Infinite || r.NaN) return Special(r);
      if (r.Digits.empty()) return "0";
      // Exponent -3 is the smallest still written plainly: 0.0001 stays as it is, while 0.00001
      // becomes "1E-5".
      if (r.Exponent > precision || r.Exponent < -3) return GeneralScientific(r, std::clamp(digits, 0, 4), fs);
      AnsiString s = r.Negative ? "-" : "";
      s += IntegerPart(r, '\0');
      // Digits left after the integer part: 1.5 has 2 - 1 = 1, while 1200 has 2 - 4 = -2 and so
      // gets no separator.
      Integer decimals = static_cast<Integer>(r.Digits.size()) - r.Exponent;
      if (decimals > 0) s += fs.DecimalSeparator + Decimals(r, decimals);
      return s;
    }
  }
}
