/*
 * Converts packed decimal numbers to and from text, doubles, integers and variants, and compares
 * them. TDecimal, a sign with two digit strings, is the common ground: input is built as a
 * TDecimal and goes through Pack, which rounds it to the record's limits or raises on overflow,
 * while output and comparison start from Unpack, which rejects malformed records. The variant
 * handler wraps a TBcd in shared data and relies on these same conversions. A negative zero is
 * treated as plain zero when packing, printing and comparing.
 */
#include "platform/rtl/FMTBcd.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/rtl/CustomVariant.h"

namespace {

// The number of places is stored in six bits (see the 0x3F mask in Unpack), so 63 is the most that
// fits.
constexpr Integer kMaxPlaces = 63;

// A decimal as digit strings: integer part without leading zeros, fraction as written.
struct TDecimal {
  bool Negative = false;
  std::string Int;
  std::string Frac;

  bool IsZero() const {
    return std::all_of(Int.begin(), Int.end(), [](char c) { return c == '0'; }) &&
           std::all_of(Frac.begin(), Frac.end(), [](char c) { return c == '0'; });
  }
};

// Adds one unit in the last place of Int + Frac; a carry out of the top grows Int.
void IncrementLast(TDecimal& d) {
  std::string all = d.Int + d.Frac;
  Integer i = static_cast<Integer>(all.size()) - 1;
  while (i >= 0 && all[i] == '9') all[i--] = '0';
  if (i >= 0) ++all[i];
  else all.insert(all.begin(), '1');
  // The fraction keeps its length and a carry goes to the integer part: 9.99 becomes "1000" and
  // splits into 10.00. With both parts empty the result is 1, as when 0.5 is rounded to no places.
  std::size_t intLen = all.size() - d.Frac.size();
  d.Int = all.substr(0, intLen);
  d.Frac = all.substr(intLen);
}

// Keeps `places` digits after the point, rounding half away from zero.
void RoundPlaces(TDecimal& d, Integer places) {
  places = std::max(places, 0);
  if (static_cast<Integer>(d.Frac.size()) <= places) return;
  // The first dropped digit decides alone, and the sign plays no part: 2.345 to two places gives
  // 2.35, and -2.345 gives -2.35.
  bool up = d.Frac[places] >= '5';
  d.Frac.resize(places);
  if (up) IncrementLast(d);
}

void StripLeadingZeros(std::string& s) {
  std::size_t n = s.find_first_not_of('0');
  s.erase(0, n == std::string::npos ? s.size() : n);
}

// The digits that fit the record: at most 64 in all and 63 after the point.
TBcd Pack(TDecimal d) {
  StripLeadingZeros(d.Int);
  // Integer digits take precedence over places: 62 of them leave room for 2 places, and 65 make
  // room negative, which is an overflow.
  Integer room = std::min<Integer>(kMaxPlaces, MaxFMTBcdFractionSize - static_cast<Integer>(d.Int.size()));
  if (room < 0) throw EBcdOverflowException("BCD overflow");
  RoundPlaces(d, room);
  StripLeadingZeros(d.Int);
  // Rounding may have lengthened the integer part. 63 nines followed by .95 round to a 64-digit
  // integer and one place, 65 digits in all, so that place is dropped; 64 nines followed by .5
  // have no place to give up and overflow.
  if (static_cast<Integer>(d.Int.size() + d.Frac.size()) > MaxFMTBcdFractionSize) {
    if (d.Frac.empty()) throw EBcdOverflowException("BCD overflow");
    RoundPlaces(d, static_cast<Integer>(d.Frac.size()) - 1);  // a carry made the integer part longer
  }
  std::string all = d.Int + d.Frac;
  // Zero still takes one digit, so Precision is at least 1 in a packed record.
  if (all.empty()) all = "0";
  TBcd r;
  r.Precision = static_cast<Byte>(all.size());
  // The top bit holds the sign and the low six bits the places.
  r.SignSpecialPlaces = static_cast<Byte>(d.Frac.size()) | ((d.Negative && !d.IsZero()) ? 0x80 : 0);
  for (std::size_t i = 0; i < all.size(); ++i) {
    Byte digit = static_cast<Byte>(all[i] - '0');
    // Two digits share a byte, the first in the high half: 12.5 starts with 0x12, then has 5 in
    // the high half of the next byte, with Precision 3 and one place.
    r.Fraction[i / 2] |= (i % 2 == 0) ? digit << 4 : digit;
  }
  return r;
}

TDecimal Unpack(const TBcd& b) {
  Integer places = b.SignSpecialPlaces & 0x3F;
  // Must come before the substr calls below: more places than digits would make all.size() -
  // places wrap around.
  if (b.Precision > MaxFMTBcdFractionSize || places > std::max<Integer>(b.Precision, 0) ||
      (b.Precision == 0 && places > 0))
    throw EBcdException("Invalid BCD value");
  std::string all;
  for (Integer i = 0; i < b.Precision; ++i) {
    Byte digit = (i % 2 == 0) ? b.Fraction[i / 2] >> 4 : b.Fraction[i / 2] & 0x0F;
    if (digit > 9) throw EBcdException("Invalid BCD value");
    all += static_cast<char>('0' + digit);
  }
  TDecimal d;
  d.Negative = (b.SignSpecialPlaces & 0x80) != 0;
  d.Int = all.substr(0, all.size() - places);
  d.Frac = all.substr(all.size() - places);
  // CompareMagnitude compares integer parts by length first, so leading zeros must not survive
  // here.
  StripLeadingZeros(d.Int);
  return d;
}

// Does not round: resize cuts or pads the fraction, so callers bring it to the wanted length
// first. The zero test drops the minus from a value such as -0.004 shown with two places, giving
// 0.00.
AnsiString Text(const TDecimal& d, Integer places, const TFormatSettings& fs) {
  AnsiString s = (d.Negative && !d.IsZero()) ? "-" : "";
  s += d.Int.empty() ? "0" : d.Int;
  if (places > 0) {
    std::string frac = d.Frac;
    frac.resize(places, '0');
    s += fs.DecimalSeparator + frac;
  }
  return s;
}

// Integer part, then fraction, by value (the signs are the caller's).
Integer CompareMagnitude(const TDecimal& a, const TDecimal& b) {
  if (a.Int.size() != b.Int.size()) return a.Int.size() < b.Int.size() ? -1 : 1;
  if (Integer c = a.Int.compare(b.Int)) return c < 0 ? -1 : 1;
  std::size_t n = std::max(a.Frac.size(), b.Frac.size());
  for (std::size_t i = 0; i < n; ++i) {
    // A missing digit counts as 0, so 1.5 equals 1.50.
    char x = i < a.Frac.size() ? a.Frac[i] : '0', y = i < b.Frac.size() ? b.Frac[i] : '0';
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

struct TBcdVariantData : TCustomVariantData {
  explicit TBcdVariantData(const TBcd& b) : Bcd(b) {}
  TBcd Bcd;
};

class TFMTBcdVariantType : public TCustomVariantType {
 public:
  TVarType VarType() const override { return varFMTBcd; }

  Variant CastTo(const Variant& V, TVarType AType) const override {
    const TBcd& b = Bcd(V);
    if (AType == varString) return Variant(BcdToStr(b));
    if (AType == varOleStr) return VarAsType(Variant(BcdToStr(b)), varOleStr);
    // Targets other than strings go through double, so digits beyond its precision are lost; the
    // string casts above keep every significant digit.
    return VarAsType(Variant(BcdToDouble(b)), AType);
  }

  Variant CastFrom(const Variant& V) const override {
    const Variant& v = V.Deref();
    TVarType t = v.VarType();
    if (t == varFMTBcd) return v;
    if (t == varString || t == varOleStr) {
      TBcd b;
      if (!TryStrToBcd(VarToStr(v), b)) VarCastError(t, varFMTBcd);
      return VarFMTBcdCreate(b);
    }
    if (t == varCurrency) {
      TDecimal d;
      Int64 c = v.IntegerValue();
      d.Negative = c < 0;
      // Currency arrives as an integer count of ten-thousandths. Negating as unsigned keeps the
      // lowest Int64 well defined.
      std::string digits = std::to_string(c < 0 ? -static_cast<UInt64>(c) : static_cast<UInt64>(c));
      // Padding to five digits leaves at least one before the four decimals: -0.05 is -500, padded
      // to "00500" and split into 0 and 0500.
      digits.insert(0, digits.size() < 5 ? 5 - digits.size() : 0, '0');
      d.Int = digits.substr(0, digits.size() - 4);
      d.Frac = digits.substr(digits.size() - 4);
      return VarFMTBcdCreate(Pack(d));
    }
    if (t == varSingle || t == varDouble || t == varDate) return VarFMTBcdCreate(DoubleToBcd(v.FloatValue()));
    if (t == varEmpty) return VarFMTBcdCreate(IntegerToBcd(0));
    return VarFMTBcdCreate(IntegerToBcd(VarToInt64(v)));
  }

  TVariantRelationship Compare(const Variant& A, const Variant& B) const override {
    // B is brought to BCD, so the comparison is made in decimal; text that is no number raises the
    // cast error. The temporary from CastFrom lives until the end of this statement, which keeps
    // the reference taken from it valid during BcdCompare.
    Integer c = BcdCompare(Bcd(A), Bcd(CastFrom(B)));
    return c == 0 ? vrEqual : c < 0 ? vrLessThan : vrGreaterThan;
  }

 private:
  // The cast is unchecked: V must already hold this type.
  static const TBcd& Bcd(const Variant& V) { return static_cast<const TBcdVariantData*>(V.CustomData())->Bcd; }
};

}  // namespace

const TCustomVariantType* FMTBcdVariantType() {
  static const TFMTBcdVariantType type;
  return &type;
}

namespace {

enum class TParse { Ok, NoNumber, Overflow };

// Accepts surrounding spaces, a sign, digits with an optional separator and an exponent; thousands
// separators are not accepted. ABcd is assigned only when the result is Ok.
TParse ParseBcd(std::string_view S, TBcd& ABcd, const TFormatSettings& fs) {
  std::size_t i = 0, n = S.size();
  while (i < n && S[i] == ' ') ++i;
  while (n > i && S[n - 1] == ' ') --n;
  TDecimal d;
  if (i < n && (S[i] == '-' || S[i] == '+')) d.Negative = S[i++] == '-';
  while (i < n && S[i] >= '0' && S[i] <= '9') d.Int += S[i++];
  if (i < n && S[i] == fs.DecimalSeparator) {
    ++i;
    while (i < n && S[i] >= '0' && S[i] <= '9') d.Frac += S[i++];
  }
  // One side of the separator may be empty, as in ".5" or "5.", but not both.
  if (d.Int.empty() && d.Frac.empty()) return TParse::NoNumber;
  if (i < n && (S[i] == 'E' || S[i] == 'e')) {
    ++i;
    bool negative = false;
    if (i < n && (S[i] == '-' || S[i] == '+')) negative = S[i++] == '-';
    if (i == n) return TParse::NoNumber;
    Integer exponent = 0;
    while (i < n && S[i] >= '0' && S[i] <= '9') {
      exponent = exponent * 10 + (S[i++] - '0');
      // Stops long before exponent could overflow Integer. 1E1001 counts as an overflow, 1E-1001
      // as no number.
      if (exponent > 1000) return negative ? TParse::NoNumber : TParse::Overflow;
    }
    // Moving the point by the exponent.
    if (negative) {
      // Zeros are put in front until there are enough digits to move: 12.5E-3 pads "12" to "012",
      // which joins the fraction as 0125 and leaves the integer part empty, giving 0.0125.
      StripLeadingZeros(d.Int);
      std::string intDigits = d.Int;
      intDigits.insert(0, exponent > static_cast<Integer>(intDigits.size()) ? exponent - intDigits.size() : 0, '0');
      d.Frac = intDigits.substr(intDigits.size() - exponent) + d.Frac;
      d.Int = intDigits.substr(0, intDigits.size() - exponent);
    } else {
      // The fraction is padded so that enough digits can move left: 1.5E3 takes "500" and becomes
      // 1500, while 1.25E1 takes "2" and becomes 12.5.
      std::string frac = d.Frac;
      frac.resize(std::max<std::size_t>(frac.size(), exponent), '0');
      d.Int += frac.substr(0, exponent);
      d.Frac = frac.substr(exponent);
    }
  }
  // Anything not consumed, such as a letter or a second separator, spoils the whole text.
  if (i != n) return TParse::NoNumber;
  // Turns Pack's exception into a result, so TryStrToBcd reports a number that is too large by
  // returning false.
  try {
    ABcd = Pack(d);
  } catch (const EBcdOverflowException&) {
    return TParse::Overflow;
  }
  return TParse::Ok;
}

}  // namespace

bool TryStrToBcd(std::string_view S, TBcd& ABcd, const TFormatSettings& fs) {
  return ParseBcd(S, ABcd, fs) == TParse::Ok;
}

TBcd StrToBcd(std::string_view S, const TFormatSettings& fs) {
  TBcd b;
  switch (ParseBcd(S, b, fs)) {
    case TParse::Ok: return b;
    case TParse::Overflow: throw EBcdOverflowException("BCD overflow");
    default: throw EBcdException("'" + AnsiString(S) + "' is not a valid BCD value");
  }
}

AnsiString BcdToStr(const TBcd& ABcd, const TFormatSettings& fs) {
  TDecimal d = Unpack(ABcd);
  while (!d.Frac.empty() && d.Frac.back() == '0') d.Frac.pop_back();
  return Text(d, static_cast<Integer>(d.Frac.size()), fs);
}

AnsiString BcdToStrF(const TBcd& ABcd, TFloatFormat AFormat, Integer APrecision, Integer ADigits,
                     const TFormatSettings& fs) {
  TDecimal d = Unpack(ABcd);
  // Formats other than ffGeneral are treated alike: exactly ADigits places, padded with zeros, and
  // APrecision is ignored.
  if (AFormat != ffGeneral) {
    ADigits = std::clamp(ADigits, 0, MaxFMTBcdFractionSize);
    RoundPlaces(d, ADigits);
    return Text(d, ADigits, fs);
  }
  APrecision = std::clamp(APrecision, 1, MaxFMTBcdFractionSize);
  // Significant digits start at the first non-zero one.
  Integer intLen = static_cast<Integer>(d.Int.size());
  // Zeros right after the point are not significant and earn extra places: 0.00123456 at precision
  // 3 has lead 2, so 5 places are kept, giving 0.00123.
  Integer lead = 0;
  if (intLen == 0) {
    std::size_t nz = d.Frac.find_first_not_of('0');
    lead = nz == std::string::npos ? 0 : static_cast<Integer>(nz);
  }
  Integer places = APrecision - intLen + lead;
  if (places >= 0) {
    RoundPlaces(d, places);
  } else {
    // Rounding inside the integer part: the dropped digits become zeros.
    d.Frac = d.Int.substr(intLen + places) + d.Frac;
    // Int is cut only after its tail has moved to the fraction, where RoundPlaces can round it:
    // 12745 at precision 2 becomes 12.745, then 13, and three zeros restore the size as 13000.
    d.Int.resize(intLen + places);
    RoundPlaces(d, 0);
    d.Int.append(-places, '0');
    d.Frac.clear();
  }
  while (!d.Frac.empty() && d.Frac.back() == '0') d.Frac.pop_back();
  return Text(d, static_cast<Integer>(d.Frac.size()), fs);
}

Integer BcdCompare(const TBcd& A, const TBcd& B) {
  TDecimal a = Unpack(A), b = Unpack(B);
  // The zero test makes -0 equal to 0.
  bool na = a.Negative && !a.IsZero(), nb = b.Negative && !b.IsZero();
  if (na != nb) return na ? -1 : 1;
  Integer c = CompareMagnitude(a, b);
  // Between two negatives the larger magnitude is the smaller number.
  return na ? -c : c;
}

double BcdToDouble(const TBcd& ABcd) {
  TDecimal d = Unpack(ABcd);
  // All digits are written as one integer scaled by an exponent, 12.5 as "125e-1", so no decimal
  // separator is involved.
  std::string text = (d.Int.empty() ? "0" : d.Int) + d.Frac + "e-" + std::to_string(d.Frac.size());
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return d.Negative ? -value : value;
}

TBcd DoubleToBcd(double AValue) {
  if (!std::isfinite(AValue)) throw EBcdException("Invalid BCD value");
  // The branches below read the result as 0.Digits times ten to the Exponent: "125" with 2 is
  // 12.5, "15" with 4 is 1500, and "5" with -1 is 0.05.
  TFloatRec r = FloatToDecimal(AValue, 15, 9999);
  TDecimal d;
  d.Negative = r.Negative;
  Integer len = static_cast<Integer>(r.Digits.size());
  if (r.Exponent >= len) {
    d.Int = r.Digits + std::string(r.Exponent - len, '0');
  } else if (r.Exponent <= 0) {
    d.Frac = std::string(-r.Exponent, '0') + r.Digits;
  } else {
    d.Int = r.Digits.substr(0, r.Exponent);
    d.Frac = r.Digits.substr(r.Exponent);
  }
  // Pack rounds values too small for 63 places to zero and raises for more than 64 integer digits.
  return Pack(d);
}

TBcd IntegerToBcd(Int64 AValue) {
  TDecimal d;
  d.Negative = AValue < 0;
  // Negated as unsigned because the lowest Int64 has no positive counterpart.
  d.Int = std::to_string(AValue < 0 ? -static_cast<UInt64>(AValue) : static_cast<UInt64>(AValue));
  return Pack(d);
}

Variant VarFMTBcdCreate(const TBcd& ABcd) {
  return Variant::FromCustom(varFMTBcd, std::make_shared<TBcdVariantData>(ABcd));
}

TBcd VarToBcd(const Variant& V) {
  Variant b = VarAsType(V, varFMTBcd);
  // Returns a copy, since b and its hold on the data end here.
  return static_cast<const TBcdVariantData*>(b.CustomData())->Bcd;
}
