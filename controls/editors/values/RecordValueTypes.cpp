/*
 * Keeps decimals and SQL timestamps as whole structures in the buffer, copied by bytes, with no
 * separate cell to free. Values come in and go out through variants, but comparison works on the
 * structures directly.
 */
#include "controls/editors/values/ValueTypes.h"
#include "platform/rtl/FMTBcd.h"
#include "platform/rtl/SqlTimeStamp.h"

UI_VALUE_TYPE_INSTANCE(TuiFMTBcdValueType)
Integer TuiFMTBcdValueType::BufferSize() const { return sizeof(TBcd); }
Variant TuiFMTBcdValueType::LoadValue(const void* ABuffer) const {
  return VarFMTBcdCreate(uiBufferGet<TBcd>(ABuffer));
}
// Formats the decimal straight from the buffer, without the variant that the base goes through.
AnsiString TuiFMTBcdValueType::DefaultText(const void* ABuffer) const { return BcdToStr(uiBufferGet<TBcd>(ABuffer)); }
void TuiFMTBcdValueType::StoreValue(void* ABuffer, const Variant& AValue) const {
  uiBufferPut(ABuffer, VarToBcd(AValue));
}
Integer TuiFMTBcdValueType::CompareStored(const void* AValue1, const void* AValue2) const {
  return BcdCompare(uiBufferGet<TBcd>(AValue1), uiBufferGet<TBcd>(AValue2));
}
TVarType TuiFMTBcdValueType::VariantType() const { return varFMTBcd; }

UI_VALUE_TYPE_INSTANCE(TuiSQLTimeStampValueType)
Integer TuiSQLTimeStampValueType::BufferSize() const { return sizeof(TSQLTimeStamp); }
// Hands the value out as a date-time variant, whereas StoreValue builds the structure with
// VarToSQLTimeStamp.
Variant TuiSQLTimeStampValueType::LoadValue(const void* ABuffer) const {
  return VarFromDateTime(SQLTimeStampToDateTime(uiBufferGet<TSQLTimeStamp>(ABuffer)));
}
void TuiSQLTimeStampValueType::StoreValue(void* ABuffer, const Variant& AValue) const {
  uiBufferPut(ABuffer, VarToSQLTimeStamp(AValue));
}
// Goes from the largest unit down and stops at the first that differs: for 31 January against 1
// February of one year the months give 1 - 2 = -1 and the days are not looked at.
Integer TuiSQLTimeStampValueType::CompareStored(const void* AValue1, const void* AValue2) const {
  TSQLTimeStamp a = uiBufferGet<TSQLTimeStamp>(AValue1), b = uiBufferGet<TSQLTimeStamp>(AValue2);
  if (a.Year != b.Year) return a.Year - b.Year;
  if (a.Month != b.Month) return a.Month - b.Month;
  if (a.Day != b.Day) return a.Day - b.Day;
  if (a.Hour != b.Hour) return a.Hour - b.Hour;
  if (a.Minute != b.Minute) return a.Minute - b.Minute;
  if (a.Second != b.Second) return a.Second - b.Second;
  // Fractions are unsigned 32-bit: a difference would overflow.
  return a.Fractions < b.Fractions ? -1 : a.Fractions > b.Fractions ? 1 : 0;
}
TVarType TuiSQLTimeStampValueType::VariantType() const { return varSQLTimeStamp; }
