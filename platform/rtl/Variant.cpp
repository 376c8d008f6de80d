/*
 * Converts, names and compares variants. VarAsType is the centre: it follows references, settles
 * Null, Empty and arrays, and then hands the value to a helper chosen by the target type. Text is
 * tried in the target's own form where there is one and then as a number, while a custom value is
 * first cast to a simple type. VarCompareValue brings two values to a common type with the same
 * helpers.
 */
#include "platform/rtl/Variant.h"

#include <cmath>
#include <limits>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/CustomVariant.h"
#include "platform/rtl/FloatToText.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/StrToDateTime.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/VariantArray.h"

// The result refers to the last target itself, not to a copy, so it is valid only as long as that
// variant lives.
const Variant& Variant::Deref() const {
  const Variant* v = this;
  // A reference to a reference is followed to the end.
  while (auto* ref = std::get_if<Variant*>(&v->FData)) v = *ref;
  return *v;
}

// The target's type is looked up on each call, so it follows later changes of the target. A
// reference to an array gives 0x4000 | 0x200C = 0x600C.
TVarType Variant::VarType() const {
  if (std::holds_alternative<Variant*>(FData)) return varByRef | Deref().FType;
  return FType;
}

// Reads the payload without converting it: a varDouble holding 2.5 gives 0 here, not 2. Use
// VarToInt64 for a conversion.
Int64 Variant::IntegerValue() const {
  const auto* p = std::get_if<Int64>(&Deref().FData);
  return p ? *p : 0;
}

double Variant::FloatValue() const {
  const auto* p = std::get_if<double>(&Deref().FData);
  return p ? *p : 0.0;
}

// The static empty string lets a reference be returned when the payload is not an AnsiString; a
// varOleStr also ends up there.
const AnsiString& Variant::StringValue() const {
  static const AnsiString empty;
  const auto* p = std::get_if<AnsiString>(&Deref().FData);
  return p ? *p : empty;
}

const WideString& Variant::OleStrValue() const {
  static const WideString empty;
  const auto* p = std::get_if<WideString>(&Deref().FData);
  return p ? *p : empty;
}

// The pointer is not owning: it stays valid only while some variant or other holder keeps the
// payload alive.
const TCustomVariantData* Variant::CustomData() const {
  const auto* p = std::get_if<std::shared_ptr<const TCustomVariantData>>(&Deref().FData);
  return p ? p->get() : nullptr;
}

// A date shares its payload type with varDouble and a currency with the integers, so the type code
// alone tells them apart. An amount of 2.5 must arrive here already scaled, as 25000.
Variant Variant::FromDateTime(TDateTime value) { return Variant(varDate, TData(value)); }
Variant Variant::FromCurrency(Currency value) { return Variant(varCurrency, TData(Int64(value))); }
Variant Variant::FromCustom(TVarType type, std::shared_ptr<const TCustomVariantData> data) {
  return Variant(type, TData(std::move(data)));
}
Variant Variant::NullValue() { return Variant(varNull, TData()); }
// Only the address is kept, so the target must outlive this variant and its copies.
Variant Variant::ByRef(Variant& target) { return Variant(varByRef, TData(&target)); }

namespace {

// The mask drops the array flag too: an array, 0x200C, comes out as varVariant, 0x000C.
TVarType BaseType(const Variant& V) { return V.Deref().VarType() & varTypeMask; }

bool IsIntegerType(TVarType t) {
  switch (t) {
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: case varLongWord: case varInt64:
      return true;
    default:
      return false;
  }
}

bool IsStringType(TVarType t) { return t == varString || t == varOleStr; }

// Number kinds of the simple types: exact integers (Boolean included), currency, floats.
bool IsNumberKind(TVarType t) {
  return IsIntegerType(t) || t == varBoolean || t == varCurrency || t == varSingle || t == varDouble || t == varDate;
}

[[noreturn]] void OverflowError(TVarType source, TVarType dest) {
  throw EVariantOverflowError("Overflow while converting variant of type (" + VarTypeAsText(source) +
                              ") into type (" + VarTypeAsText(dest) + ")");
}

// The source type serves only the error message. varInt64 takes the default branch and keeps the
// full range.
Int64 RangeChecked(Int64 value, TVarType dest, TVarType source) {
  Int64 lo = std::numeric_limits<Int64>::min(), hi = std::numeric_limits<Int64>::max();
  switch (dest) {
    case varShortInt: lo = -128; hi = 127; break;
    case varSmallint: lo = -32768; hi = 32767; break;
    case varInteger: lo = std::numeric_limits<Integer>::min(); hi = std::numeric_limits<Integer>::max(); break;
    case varByte: lo = 0; hi = 255; break;
    case varWord: lo = 0; hi = 65535; break;
    case varLongWord: lo = 0; hi = 0xFFFFFFFFLL; break;
    default: break;
  }
  if (value < lo || value > hi) OverflowError(source, dest);
  return value;
}

// NaN fails both range comparisons and so needs its own test before Round. The lower limit -2^63
// is accepted because it fits an Int64.
Int64 FloatToInt64(Extended x, TVarType dest, TVarType source) {
  // 2^63 itself does not fit; the comparison is exact in extended precision.
  if (std::isnan(x) || x >= 9223372036854775808.0L || x < -9223372036854775808.0L)
    OverflowError(source, dest);
  return Round(x);
}

Extended TextToNumber(const Variant& V, TVarType source, TVarType dest) {
  Extended value;
  if (!VarTextToNumber(VarToStr(V), value)) VarCastError(source, dest);
  return value;
}

// Boolean True becomes -1, and a currency loses its scale: a stored 125000 gives 12.5. dest never
// affects the value; it is passed down through the recursion so that an error names the type first
// asked for.
Extended ToExtended(const Variant& V, TVarType dest) {
  const Variant& v = V.Deref();
  TVarType t = BaseType(v);
  if (t == varEmpty) return 0;
  if (IsIntegerType(t) || t == varBoolean) return static_cast<Extended>(v.IntegerValue());
  if (t == varCurrency) return static_cast<Extended>(v.IntegerValue()) / 10000;
  if (t == varSingle || t == varDouble || t == varDate) return v.FloatValue();
  if (IsStringType(t)) return TextToNumber(v, t, dest);
  if (auto* custom = FindCustomVariantType(t)) return ToExtended(custom->CastTo(v, varDouble), dest);
  VarCastError(v.VarType(), dest);
}

// Does not check the range of narrower targets; VarAsType does that on the result. Text that does
// not parse as an integer goes on to the float route, so text read as 2.5 rounds to 2.
Int64 ToInt64(const Variant& V, TVarType dest) {
  const Variant& v = V.Deref();
  TVarType t = BaseType(v);
  if (IsIntegerType(t) || t == varBoolean) return v.IntegerValue();
  if (IsStringType(t)) {
    Int64 i;
    if (TryStrToInt64(VarToStr(v), i)) return i;
  }
  if (auto* custom = FindCustomVariantType(t)) return ToInt64(custom->CastTo(v, varInt64), dest);
  return FloatToInt64(ToExtended(v, dest), dest, t);
}

Currency ToCurrency(const Variant& V) {
  const Variant& v = V.Deref();
  TVarType t = BaseType(v);
  if (t == varCurrency) return v.IntegerValue();
  if (IsIntegerType(t) || t == varBoolean) {
    Int64 i = v.IntegerValue();
    // The limit is tested before multiplying, because signed overflow is undefined in C++. Whole
    // amounts up to 922337203685477 pass.
    if (i > std::numeric_limits<Int64>::max() / 10000 || i < std::numeric_limits<Int64>::min() / 10000)
      OverflowError(t, varCurrency);
    return i * 10000;
  }
  // Scaling comes before rounding, so the fourth decimal is the one rounded: 1.23456 becomes
  // 12345.6, then 12346, which stands for 1.2346.
  return FloatToInt64(ToExtended(v, varCurrency) * 10000, varCurrency, t);
}

bool ToBoolean(const Variant& V) {
  const Variant& v = V.Deref();
  TVarType t = BaseType(v);
  if (IsStringType(t)) {
    AnsiString s = VarToStr(v);
    if (SameText(s, "True")) return true;
    if (SameText(s, "False")) return false;
  }
  // The number is compared unrounded, so 0.25 is True although it would become 0 as an integer.
  return ToExtended(v, varBoolean) != 0;
}

TDateTime ToDate(const Variant& V) {
  const Variant& v = V.Deref();
  TVarType t = BaseType(v);
  if (IsStringType(t)) {
    TDateTime d;
    if (TryStrToDateTime(VarToStr(v), d)) return d;
  }
  // A plain number is taken as a day count: 1.5 is noon on 1899-12-31.
  return static_cast<TDateTime>(ToExtended(v, varDate));
}

// Null has no branch here; VarToStr answers it beforehand, and VarAsType refuses it.
AnsiString ToText(const Variant& V) {
  const Variant& v = V.Deref();
  TVarType t = BaseType(v);
  switch (t) {
    case varEmpty: return AnsiString();
    case varString: return v.StringValue();
    case varOleStr: return WideToAnsi(v.OleStrValue());
    case varBoolean: return v.IntegerValue() != 0 ? "True" : "False";
    case varDate: return DateTimeToStr(v.FloatValue());
    case varSingle: case varDouble: return FloatToStr(v.FloatValue());
    case varCurrency: return FloatToStr(static_cast<Extended>(v.IntegerValue()) / 10000);
    default: break;
  }
  if (IsIntegerType(t)) return IntToStr(v.IntegerValue());
  // CastTo has to return a varString here, since StringValue gives the empty text for any other
  // payload.
  if (auto* custom = FindCustomVariantType(t)) return custom->CastTo(v, varString).StringValue();
  VarCastError(v.VarType(), varString);
}

template <typename T>
TVariantRelationship Relation(T a, T b) {
  if (a == b) return vrEqual;
  if (a < b) return vrLessThan;
  if (b < a) return vrGreaterThan;
  return vrNotEqual;  // unordered floats
}

// Needed when the operands were swapped for the comparison; equal and not equal read the same both
// ways.
TVariantRelationship Reversed(TVariantRelationship r) {
  return r == vrLessThan ? vrGreaterThan : r == vrGreaterThan ? vrLessThan : r;
}

}  // namespace

void VarCastError(TVarType ASource, TVarType ADest) {
  throw EVariantTypeCastError("Could not convert variant of type (" + VarTypeAsText(ASource) + ") into type (" +
                              VarTypeAsText(ADest) + ")");
}

bool VarIsEmpty(const Variant& V) { return V.Deref().VarType() == varEmpty; }
bool VarIsNull(const Variant& V) { return V.Deref().VarType() == varNull; }
bool VarIsArray(const Variant& V) { return (V.Deref().VarType() & varArray) != 0; }
// Looks at V itself, unlike the neighbouring tests, because following the reference would lose the
// flag being asked for.
bool VarIsByRef(const Variant& V) { return (V.VarType() & varByRef) != 0; }
bool VarIsStr(const Variant& V) { return IsStringType(V.Deref().VarType()); }
bool VarIsOrdinal(const Variant& V) {
  TVarType t = V.Deref().VarType();
  return IsIntegerType(t) || t == varBoolean;
}
// A date is not counted, so VarIsNumeric is false for it, although VarCompareValue does compare
// dates with numbers.
bool VarIsFloat(const Variant& V) {
  TVarType t = V.Deref().VarType();
  return t == varSingle || t == varDouble || t == varCurrency;
}
bool VarIsNumeric(const Variant& V) { return VarIsOrdinal(V) || VarIsFloat(V); }
bool VarIsCustom(const Variant& V) { return FindCustomVariantType(V.Deref().VarType()) != nullptr; }

// The base name is found first and the flags are put in front, so 0x600C reads "ByRef Array
// Variant". An unlisted code is shown in hex, such as "$0FFF".
AnsiString VarTypeAsText(TVarType AType) {
  AnsiString name;
  switch (AType & varTypeMask) {
    case varEmpty: name = "Empty"; break;
    case varNull: name = "Null"; break;
    case varSmallint: name = "Smallint"; break;
    case varInteger: name = "Integer"; break;
    case varSingle: name = "Single"; break;
    case varDouble: name = "Double"; break;
    case varCurrency: name = "Currency"; break;
    case varDate: name = "Date"; break;
    case varOleStr: name = "OleStr"; break;
    case varBoolean: name = "Boolean"; break;
    case varVariant: name = "Variant"; break;
    case varShortInt: name = "ShortInt"; break;
    case varByte: name = "Byte"; break;
    case varWord: name = "Word"; break;
    case varLongWord: name = "LongWord"; break;
    case varInt64: name = "Int64"; break;
    case varString: name = "String"; break;
    case varSQLTimeStamp: name = "SQLTimeStamp"; break;
    case varFMTBcd: name = "FMTBcd"; break;
    default: name = "$" + IntToHex(static_cast<Word>(AType & varTypeMask), 4); break;
  }
  if (AType & varArray) name = "Array " + name;
  if (AType & varByRef) name = "ByRef " + name;
  return name;
}

bool VarTextToNumber(const AnsiString& S, Extended& AValue) {
  if (TryStrToFloat(S, AValue)) return true;
  // The value is -1 to match the payload of a Boolean True, so the text and the Boolean compare as
  // equal.
  if (SameText(S, "True")) return AValue = -1, true;
  if (SameText(S, "False")) return AValue = 0, true;
  return false;
}

Variant VarAsType(const Variant& V, TVarType AType) {
  const Variant& v = V.Deref();
  TVarType source = v.VarType();
  // This test must come before the refusal of Null and arrays below: it lets either be copied as
  // varVariant or as its own type.
  if (AType == varVariant || AType == source) return v;
  if (AType == varNull) return Null();
  if (AType == varEmpty) return Variant();
  if (source == varNull || (source & varArray)) VarCastError(source, AType);
  if (IsIntegerType(AType)) {
    // The value is made a full Int64 first and only then checked, so the casts below cannot cut
    // it. For varByte, 255.5 rounds to 256 and overflows. Each cast also picks the constructor
    // that sets the matching type code.
    Int64 i = RangeChecked(ToInt64(v, AType), AType, source);
    switch (AType) {
      case varShortInt: return Variant(static_cast<ShortInt>(i));
      case varSmallint: return Variant(static_cast<SmallInt>(i));
      case varInteger: return Variant(static_cast<Integer>(i));
      case varByte: return Variant(static_cast<Byte>(i));
      case varWord: return Variant(static_cast<Word>(i));
      case varLongWord: return Variant(static_cast<LongWord>(i));
      default: return Variant(i);
    }
  }
  switch (AType) {
    case varSingle: return Variant(static_cast<float>(ToExtended(v, AType)));
    case varDouble: return Variant(static_cast<double>(ToExtended(v, AType)));
    case varCurrency: return VarFromCurrency(ToCurrency(v));
    case varDate: return VarFromDateTime(ToDate(v));
    case varBoolean: return Variant(ToBoolean(v));
    case varString: return Variant(ToText(v));
    case varOleStr: return Variant(source == varString ? AnsiToWide(v.StringValue()) : AnsiToWide(ToText(v)));
    default: break;
  }
  if (auto* custom = FindCustomVariantType(AType)) return custom->CastFrom(v);
  VarCastError(source, AType);
}

// Null is caught here because VarAsType to varString would raise for it.
AnsiString VarToStr(const Variant& V) { return VarIsNull(V) ? AnsiString() : ToText(V); }
WideString VarToWideStr(const Variant& V) {
  // UTF-16 text is returned directly, since a detour through VarToStr would lose characters the
  // 8-bit code page does not have.
  if (V.Deref().VarType() == varOleStr) return V.OleStrValue();
  return AnsiToWide(VarToStr(V));
}
Int64 VarToInt64(const Variant& V) { return VarAsType(V, varInt64).IntegerValue(); }
Integer VarToInteger(const Variant& V) { return static_cast<Integer>(VarAsType(V, varInteger).IntegerValue()); }
double VarToDouble(const Variant& V) { return VarAsType(V, varDouble).FloatValue(); }
bool VarToBool(const Variant& V) { return VarAsType(V, varBoolean).IntegerValue() != 0; }
TDateTime VarToDateTime(const Variant& V) { return VarAsType(V, varDate).FloatValue(); }
// The result keeps the scale of 10000, so an amount of 12.5 returns 125000.
Currency VarToCurrency(const Variant& V) { return VarAsType(V, varCurrency).IntegerValue(); }

TVariantRelationship VarCompareValue(const Variant& A, const Variant& B) {
  const Variant& a = A.Deref();
  const Variant& b = B.Deref();
  TVarType ta = a.VarType(), tb = b.VarType();
  // Null is settled before the array test, so Null against an array is unequal and does not raise.
  if (ta == varNull || tb == varNull) return ta == tb ? vrEqual : vrNotEqual;
  if ((ta | tb) & varArray) throw EVariantInvalidOpError("Invalid variant operation");
  if (auto* custom = FindCustomVariantType(ta)) return custom->Compare(a, b);
  // Compare is called with its own custom type on the left, so the operands are swapped and the
  // answer is turned round.
  if (auto* custom = FindCustomVariantType(tb)) return Reversed(custom->Compare(b, a));
  if (ta == varEmpty && tb == varEmpty) return vrEqual;
  // Empty counts as text here, which makes it equal to "". Against a number it passes on to
  // ToExtended and acts as 0.
  bool sa = IsStringType(ta) || ta == varEmpty, sb = IsStringType(tb) || tb == varEmpty;
  if (sa && sb) {
    if (ta == varOleStr || tb == varOleStr) return Relation(VarToWideStr(a), VarToWideStr(b));
    Integer c = CompareStr(VarToStr(a), VarToStr(b));
    return c == 0 ? vrEqual : c < 0 ? vrLessThan : vrGreaterThan;
  }
  if (!(sa || IsNumberKind(ta)) || !(sb || IsNumberKind(tb))) VarCastError(ta, tb);
  if (ta == varDate || tb == varDate) return Relation(ToDate(a), ToDate(b));
  bool ia = IsIntegerType(ta) || ta == varBoolean, ib = IsIntegerType(tb) || tb == varBoolean;
  // Raw payloads are comparable only at the same scale: a currency of 5 is stored as 50000, so
  // against the integer 5 it must take the ToExtended route. Integers stay exact this way.
  if ((ia && ib) || (ta == varCurrency && tb == varCurrency)) return Relation(a.IntegerValue(), b.IntegerValue());
  // Each side gets the other's type as its target, so that a failed conversion names both types.
  return Relation(ToExtended(a, tb), ToExtended(b, ta));
}

bool operator==(const Variant& A, const Variant& B) { return VarCompareValue(A, B) == vrEqual; }
// With Null or NaN on one side the relationship is vrNotEqual, so neither < nor > holds.
bool operator<(const Variant& A, const Variant& B) { return VarCompareValue(A, B) == vrLessThan; }
