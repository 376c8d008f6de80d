#pragma once
// Variant: the runtime's tagged value. It holds nothing (Empty), "no value" (Null), one of the
// integer, float, currency, date, Boolean (True kept as -1) and string types, a variant array, a
// reference to another variant, or a value of a custom variant type (the BCD number and the SQL
// time stamp). Copies are values; a by-reference variant is followed by every routine that reads it.
//
// Conversions, used by casts and comparisons alike:
//   text -> number   the float text of the format settings, else "True"/"False" (any case) as -1/0
//   text -> date     the date-time text of the format settings, else a number as above
//   number -> text   integers in decimal, floats and currency as FloatToStr, a date as its date-time
//                    text, a Boolean as "True"/"False"
//   float -> integer rounded half to even; out of the target's range is an overflow
//   Null             converts to Null, Empty and varVariant only; everything else is a cast error
//   Empty            is 0, "", False
// Comparisons: Null equals Null and is unequal to everything else (never raising); two texts compare
// byte by byte (a UTF-16 one makes both UTF-16); a text against a date is read as a date, against any
// other number as a number; numbers compare by value. Failed conversions raise EVariantError.
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

using TVarType = Word;
constexpr TVarType varEmpty = 0x0000;
constexpr TVarType varNull = 0x0001;
constexpr TVarType varSmallint = 0x0002;
constexpr TVarType varInteger = 0x0003;
constexpr TVarType varSingle = 0x0004;
constexpr TVarType varDouble = 0x0005;
constexpr TVarType varCurrency = 0x0006;
constexpr TVarType varDate = 0x0007;
constexpr TVarType varOleStr = 0x0008;
constexpr TVarType varBoolean = 0x000B;
constexpr TVarType varVariant = 0x000C;
constexpr TVarType varShortInt = 0x0010;
constexpr TVarType varByte = 0x0011;
constexpr TVarType varWord = 0x0012;
constexpr TVarType varLongWord = 0x0013;
constexpr TVarType varInt64 = 0x0014;
constexpr TVarType varString = 0x0100;
// The custom variant types of the runtime (SqlTimeStamp.h, FMTBcd.h).
constexpr TVarType varSQLTimeStamp = 0x010F;
constexpr TVarType varFMTBcd = 0x0110;
constexpr TVarType varTypeMask = 0x0FFF;
constexpr TVarType varArray = 0x2000;
constexpr TVarType varByRef = 0x4000;

DECLARE_EXCEPTION(EVariantError, Exception)
DECLARE_EXCEPTION(EVariantTypeCastError, EVariantError)
DECLARE_EXCEPTION(EVariantOverflowError, EVariantError)
DECLARE_EXCEPTION(EVariantInvalidOpError, EVariantError)
DECLARE_EXCEPTION(EVariantBadIndexError, EVariantError)

enum TVariantRelationship { vrEqual, vrLessThan, vrGreaterThan, vrNotEqual };

class Variant;
struct TVarArrayData;

// The payload of a custom variant type; immutable once made, so copies share it.
class TCustomVariantData {
 public:
  virtual ~TCustomVariantData() = default;
};

class Variant {
 public:
  Variant() = default;
  template <typename T>
    requires std::is_integral_v<T> && (!std::is_same_v<T, bool>) && (!std::is_same_v<T, char>) &&
             (!std::is_same_v<T, char16_t>) && (!std::is_same_v<T, char32_t>) && (!std::is_same_v<T, wchar_t>)
  Variant(T value) : FType(IntegerTypeOf<T>()), FData(static_cast<Int64>(value)) {}
  Variant(bool value) : FType(varBoolean), FData(Int64(value ? -1 : 0)) {}
  Variant(float value) : FType(varSingle), FData(static_cast<double>(value)) {}
  Variant(double value) : FType(varDouble), FData(value) {}
  Variant(const char* value) : FType(varString), FData(AnsiString(value)) {}
  Variant(AnsiString value) : FType(varString), FData(std::move(value)) {}
  Variant(WideString value) : FType(varOleStr), FData(std::move(value)) {}

  // The type code; a by-reference variant gives varByRef with the type of what it refers to.
  TVarType VarType() const;
  // The variant this one refers to, or itself.
  const Variant& Deref() const;

  // Raw payloads, for code that has checked VarType (a by-reference variant is followed).
  Int64 IntegerValue() const;       // integer types, Boolean (-1/0), currency (amount * 10000)
  double FloatValue() const;        // single, double, date
  const AnsiString& StringValue() const;
  const WideString& OleStrValue() const;
  const TCustomVariantData* CustomData() const;

  // Makers of the types that share a C++ type with another.
  static Variant FromDateTime(TDateTime value);
  static Variant FromCurrency(Currency value);
  static Variant FromCustom(TVarType type, std::shared_ptr<const TCustomVariantData> data);
  static Variant NullValue();
  static Variant ByRef(Variant& target);

 private:
  friend struct TVarArrayAccess;
  using TData = std::variant<std::monostate, Int64, double, AnsiString, WideString, std::shared_ptr<TVarArrayData>,
                             Variant*, std::shared_ptr<const TCustomVariantData>>;
  Variant(TVarType type, TData data) : FType(type), FData(std::move(data)) {}

  template <typename T>
  static constexpr TVarType IntegerTypeOf() {
    if constexpr (std::is_signed_v<T>)
      return sizeof(T) == 1 ? varShortInt : sizeof(T) == 2 ? varSmallint : sizeof(T) == 4 ? varInteger : varInt64;
    else
      return sizeof(T) == 1 ? varByte : sizeof(T) == 2 ? varWord : sizeof(T) == 4 ? varLongWord : varInt64;
  }

  TVarType FType = varEmpty;
  TData FData;
};

inline Variant Null() { return Variant::NullValue(); }
inline Variant Unassigned() { return Variant(); }
inline Variant VarFromDateTime(TDateTime value) { return Variant::FromDateTime(value); }
inline Variant VarFromCurrency(Currency value) { return Variant::FromCurrency(value); }
inline Variant VarByRef(Variant& target) { return Variant::ByRef(target); }

inline TVarType VarType(const Variant& V) { return V.VarType(); }
bool VarIsEmpty(const Variant& V);
bool VarIsNull(const Variant& V);
bool VarIsArray(const Variant& V);
bool VarIsByRef(const Variant& V);
bool VarIsStr(const Variant& V);      // varString or varOleStr
bool VarIsOrdinal(const Variant& V);  // the integer types and Boolean
bool VarIsFloat(const Variant& V);    // varSingle, varDouble, varCurrency
bool VarIsNumeric(const Variant& V);  // ordinal or float
bool VarIsCustom(const Variant& V);
// The type's name as the runtime's messages give it ("Integer", "OleStr", "String", "FMTBcd").
AnsiString VarTypeAsText(TVarType AType);

// Casts: a copy of V converted to AType (a simple type, varVariant or a custom type). Raises
// EVariantTypeCastError when the value does not convert, EVariantOverflowError when it does not fit.
Variant VarAsType(const Variant& V, TVarType AType);
// V as text; Null gives the empty string.
AnsiString VarToStr(const Variant& V);
WideString VarToWideStr(const Variant& V);
// Casts to the C++ types (Null raises).
Int64 VarToInt64(const Variant& V);
Integer VarToInteger(const Variant& V);
double VarToDouble(const Variant& V);
bool VarToBool(const Variant& V);
TDateTime VarToDateTime(const Variant& V);
Currency VarToCurrency(const Variant& V);
// Text read as a number by the rule above; false when it is none.
bool VarTextToNumber(const AnsiString& S, Extended& AValue);

// The relationship of two values by the rules above.
TVariantRelationship VarCompareValue(const Variant& A, const Variant& B);
bool operator==(const Variant& A, const Variant& B);
bool operator<(const Variant& A, const Variant& B);
inline bool operator>(const Variant& A, const Variant& B) { return B < A; }

// Variant arrays. Bounds come in pairs (low, high) per dimension; the elements are variants and
// start Empty. Raises EVariantBadIndexError for an index outside the bounds.
Variant VarArrayCreate(std::initializer_list<Integer> Bounds, TVarType AVarType);
Variant VarArrayCreate(const std::vector<Integer>& Bounds, TVarType AVarType);
// A one-dimensional array from 0 with the given elements.
Variant VarArrayOf(std::initializer_list<Variant> Values);
Integer VarArrayDimCount(const Variant& A);
Integer VarArrayLowBound(const Variant& A, Integer Dim);
Integer VarArrayHighBound(const Variant& A, Integer Dim);
Variant VarArrayGet(const Variant& A, std::initializer_list<Integer> Indices);
void VarArrayPut(Variant& A, const Variant& Value, std::initializer_list<Integer> Indices);
