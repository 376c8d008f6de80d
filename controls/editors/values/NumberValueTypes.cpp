/*
 * Moves numbers, Booleans and dates between fixed-size record buffers, variants and streams.
 * StoreValue converts a variant and then copies plain bytes into the buffer, LoadValue wraps those
 * bytes in a variant again, and the stream pair uses the tagless forms of StreamValues. The
 * buffers hold the value itself and no pointer, so CompareStored reads straight from the addresses
 * it gets. There is no state for null: LoadValue gives a value whatever the bytes are.
 */
#include "controls/editors/values/StreamValues.h"
#include "controls/editors/values/ValueTypes.h"
#include "platform/rtl/FormatDateTime.h"

namespace {

// Answers with the sign only and never subtracts, so extreme values cannot overflow: -2147483648
// against 1 gives -1, where a 32-bit difference would not fit. If one of two floats is NaN the
// result is 0, since neither is less.
template <typename T>
Integer Order(T a, T b) {
  return a < b ? -1 : b < a ? 1 : 0;
}

// For types narrower than Integer: both sides are widened before the subtraction, so even the
// widest gap fits. The result is not limited to -1, 0 and 1: SmallInt -32768 against 32767 gives
// -65535.
template <typename T>
Integer Difference(const void* AValue1, const void* AValue2) {
  return static_cast<Integer>(uiBufferGet<T>(AValue1)) - static_cast<Integer>(uiBufferGet<T>(AValue2));
}

}  // namespace

UI_VALUE_TYPE_INSTANCE(TuiSmallintValueType)
Integer TuiSmallintValueType::BufferSize() const { return 2; }
Variant TuiSmallintValueType::LoadValue(const void* ABuffer) const { return Variant(uiBufferGet<SmallInt>(ABuffer)); }
void TuiSmallintValueType::ReadValue(void* ABuffer, TStream* AStream) const {
  uiBufferPut(ABuffer, ReadStreamSmallInt(AStream));
}
// The conversion runs before the buffer is touched, so a value that fails to convert leaves the
// old bytes in place. The cast sets the size of the write: uiBufferPut copies as many bytes as its
// argument's type has, and an Integer would put 4 bytes into a 2-byte place.
void TuiSmallintValueType::StoreValue(void* ABuffer, const Variant& AValue) const {
  uiBufferPut(ABuffer, static_cast<SmallInt>(VarAsType(AValue, varSmallint).IntegerValue()));
}
void TuiSmallintValueType::WriteValue(const void* ABuffer, TStream* AStream) const {
  WriteStreamSmallInt(AStream, uiBufferGet<SmallInt>(ABuffer));
}
Integer TuiSmallintValueType::CompareStored(const void* AValue1, const void* AValue2) const {
  return Difference<SmallInt>(AValue1, AValue2);
}
// The base IsValidValue casts its argument to the kind named here, so it has to agree with what
// StoreValue converts to.
TVarType TuiSmallintValueType::VariantType() const { return varSmallint; }

UI_VALUE_TYPE_INSTANCE(TuiIntegerValueType)
Integer TuiIntegerValueType::BufferSize() const { return 4; }
Variant TuiIntegerValueType::LoadValue(const void* ABuffer) const { return Variant(uiBufferGet<Integer>(ABuffer)); }
void TuiIntegerValueType::ReadValue(void* ABuffer, TStream* AStream) const {
  uiBufferPut(ABuffer, ReadStreamInteger(AStream));
}
void TuiIntegerValueType::StoreValue(void* ABuffer, const Variant& AValue) const {
  uiBufferPut(ABuffer, VarToInteger(AValue));
}
void TuiIntegerValueType::WriteValue(const void* ABuffer, TStream* AStream) const {
  WriteStreamInteger(AStream, uiBufferGet<Integer>(ABuffer));
}
Integer TuiIntegerValueType::CompareStored(const void* AValue1, const void* AValue2) const {
  return Order(uiBufferGet<Integer>(AValue1), uiBufferGet<Integer>(AValue2));
}
TVarType TuiIntegerValueType::VariantType() const { return varInteger; }

UI_VALUE_TYPE_INSTANCE(TuiWordValueType)
Integer TuiWordValueType::BufferSize() const { return 2; }
Variant TuiWordValueType::LoadValue(const void* ABuffer) const { return Variant(uiBufferGet<Word>(ABuffer)); }
void TuiWordValueType::ReadValue(void* ABuffer, TStream* AStream) const { uiBufferPut(ABuffer, ReadStreamWord(AStream)); }
void TuiWordValueType::StoreValue(void* ABuffer, const Variant& AValue) const {
  uiBufferPut(ABuffer, static_cast<Word>(VarAsType(AValue, varWord).IntegerValue()));
}
void TuiWordValueType::WriteValue(const void* ABuffer, TStream* AStream) const {
  WriteStreamWord(AStream, uiBufferGet<Word>(ABuffer));
}
// Words compare as unsigned: 40000 against 1 gives 39999, whereas the same bytes read as SmallInt
// would be negative.
Integer TuiWordValueType::CompareStored(const void* AValue1, const void* AValue2) const {
  return Difference<Word>(AValue1, AValue2);
}
TVarType TuiWordValueType::VariantType() const { return varWord; }

UI_VALUE_TYPE_INSTANCE(TuiBooleanValueType)
Integer TuiBooleanValueType::BufferSize() const { return 1; }
// A nonzero byte of whatever value loads as true, while StoreValue and ReadValue write just 1 or
// 0.
Variant TuiBooleanValueType::LoadValue(const void* ABuffer) const { return Variant(uiBufferGet<Byte>(ABuffer) != 0); }
AnsiString TuiBooleanValueType::DefaultText(const void* ABuffer) const {
  try {
    return VarToBool(LoadValue(ABuffer)) ? "True" : "False";
  } catch (const EVariantError&) {
    return AnsiString();
  }
}
void TuiBooleanValueType::ReadValue(void* ABuffer, TStream* AStream) const {
  uiBufferPut<Byte>(ABuffer, ReadStreamBoolean(AStream) ? 1 : 0);
}
// Byte is named explicitly because the type deduced from the conditional would be int, which would
// write past the single byte of the buffer.
void TuiBooleanValueType::StoreValue(void* ABuffer, const Variant& AValue) const {
  uiBufferPut<Byte>(ABuffer, VarToBool(AValue) ? 1 : 0);
}
void TuiBooleanValueType::WriteValue(const void* ABuffer, TStream* AStream) const {
  WriteStreamBoolean(AStream, uiBufferGet<Byte>(ABuffer) != 0);
}
// Compares the raw bytes and so counts on the 1 or 0 that StoreValue and ReadValue leave; false
// then sorts before true.
Integer TuiBooleanValueType::CompareStored(const void* AValue1, const void* AValue2) const {
  return Difference<Byte>(AValue1, AValue2);
}
TVarType TuiBooleanValueType::VariantType() const { return varBoolean; }

UI_VALUE_TYPE_INSTANCE(TuiFloatValueType)
Integer TuiFloatValueType::BufferSize() const { return 8; }
Variant TuiFloatValueType::LoadValue(const void* ABuffer) const { return Variant(uiBufferGet<double>(ABuffer)); }
// The stream form is the 10-byte extended, not the 8 bytes of the buffer. The cast back to double
// also fixes the size that uiBufferPut copies.
void TuiFloatValueType::ReadValue(void* ABuffer, TStream* AStream) const {
  uiBufferPut(ABuffer, static_cast<double>(ReadStreamExtended(AStream)));
}
void TuiFloatValueType::StoreValue(void* ABuffer, const Variant& AValue) const {
  uiBufferPut(ABuffer, VarToDouble(AValue));
}
void TuiFloatValueType::WriteValue(const void* ABuffer, TStream* AStream) const {
  WriteStreamExtended(AStream, uiBufferGet<double>(ABuffer));
}
Integer TuiFloatValueType::CompareStored(const void* AValue1, const void* AValue2) const {
  return Order(uiBufferGet<double>(AValue1), uiBufferGet<double>(AValue2));
}
TVarType TuiFloatValueType::VariantType() const { return varDouble; }

UI_VALUE_TYPE_INSTANCE(TuiCurrencyValueType)
Integer TuiCurrencyValueType::BufferSize() const { return 8; }
Variant TuiCurrencyValueType::LoadValue(const void* ABuffer) const {
  return VarFromCurrency(uiBufferGet<Currency>(ABuffer));
}
void TuiCurrencyValueType::ReadValue(void* ABuffer, TStream* AStream) const {
  uiBufferPut(ABuffer, ReadStreamCurrency(AStream));
}
void TuiCurrencyValueType::StoreValue(void* ABuffer, const Variant& AValue) const {
  uiBufferPut(ABuffer, VarToCurrency(AValue));
}
void TuiCurrencyValueType::WriteValue(const void* ABuffer, TStream* AStream) const {
  WriteStreamCurrency(AStream, uiBufferGet<Currency>(ABuffer));
}
Integer TuiCurrencyValueType::CompareStored(const void* AValue1, const void* AValue2) const {
  return Order(uiBufferGet<Currency>(AValue1), uiBufferGet<Currency>(AValue2));
}
TVarType TuiCurrencyValueType::VariantType() const { return varCurrency; }

UI_VALUE_TYPE_INSTANCE(TuiDateTimeValueType)
Integer TuiDateTimeValueType::BufferSize() const { return 8; }
Variant TuiDateTimeValueType::LoadValue(const void* ABuffer) const {
  return VarFromDateTime(uiBufferGet<TDateTime>(ABuffer));
}
// Tries the string conversion of the variant as the base does, but on EVariantError formats the
// buffer's date directly, where the base would give the empty string. Errors raised by
// DateTimeToStr itself pass on to the caller.
AnsiString TuiDateTimeValueType::DefaultText(const void* ABuffer) const {
  try {
    return VarAsType(LoadValue(ABuffer), varString).StringValue();
  } catch (const EVariantError&) {
    return DateTimeToStr(uiBufferGet<TDateTime>(ABuffer));
  }
}
void TuiDateTimeValueType::ReadValue(void* ABuffer, TStream* AStream) const {
  uiBufferPut(ABuffer, ReadStreamDateTime(AStream));
}
void TuiDateTimeValueType::StoreValue(void* ABuffer, const Variant& AValue) const {
  uiBufferPut(ABuffer, VarToDateTime(AValue));
}
void TuiDateTimeValueType::WriteValue(const void* ABuffer, TStream* AStream) const {
  WriteStreamDateTime(AStream, uiBufferGet<TDateTime>(ABuffer));
}
Integer TuiDateTimeValueType::CompareStored(const void* AValue1, const void* AValue2) const {
  return Order(uiBufferGet<TDateTime>(AValue1), uiBufferGet<TDateTime>(AValue2));
}
TVarType TuiDateTimeValueType::VariantType() const { return varDate; }

UI_VALUE_TYPE_INSTANCE(TuiLargeIntValueType)
Integer TuiLargeIntValueType::BufferSize() const { return 8; }
Variant TuiLargeIntValueType::LoadValue(const void* ABuffer) const { return Variant(uiBufferGet<Int64>(ABuffer)); }
void TuiLargeIntValueType::ReadValue(void* ABuffer, TStream* AStream) const {
  uiBufferPut(ABuffer, ReadStreamInt64(AStream));
}
void TuiLargeIntValueType::StoreValue(void* ABuffer, const Variant& AValue) const {
  uiBufferPut(ABuffer, VarToInt64(AValue));
}
void TuiLargeIntValueType::WriteValue(const void* ABuffer, TStream* AStream) const {
  WriteStreamInt64(AStream, uiBufferGet<Int64>(ABuffer));
}
// Difference would not do here: it casts both sides to Integer first, so 4294967296 would become 0
// and compare equal to 0.
Integer TuiLargeIntValueType::CompareStored(const void* AValue1, const void* AValue2) const {
  return Order(uiBufferGet<Int64>(AValue1), uiBufferGet<Int64>(AValue2));
}
TVarType TuiLargeIntValueType::VariantType() const { return varInt64; }
