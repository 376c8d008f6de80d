/*
 * Stores strings outside the record: the buffer holds only a pointer to a heap cell that the
 * record owns. StoreValue makes the cell when there is none and reuses it afterwards, and
 * ReleaseBuffer deletes it. A new buffer must therefore hold a null pointer before the first
 * StoreValue, or its bytes would be taken for a cell.
 */
#include "controls/editors/values/StreamValues.h"
#include "controls/editors/values/ValueTypes.h"
#include "platform/rtl/CodePage.h"

namespace {

template <typename S>
S* Cell(const void* ABuffer) {
  return static_cast<S*>(uiBufferGet<void*>(ABuffer));
}

// Takes the cell pointers themselves. A missing cell sorts before every string, the empty one
// included: null against "" gives 0 - 1 = -1, and two nulls are equal.
template <typename S>
Integer CompareCells(const void* AValue1, const void* AValue2) {
  const S* s1 = static_cast<const S*>(AValue1);
  const S* s2 = static_cast<const S*>(AValue2);
  if (!s1 || !s2) return (s1 ? 1 : 0) - (s2 ? 1 : 0);
  Integer c = s1->compare(*s2);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace

UI_VALUE_TYPE_INSTANCE(TuiStringValueType)

Integer TuiStringValueType::CompareBuffers(const void* ABuffer1, const void* ABuffer2) const {
  return CompareStored(uiBufferGet<void*>(ABuffer1), uiBufferGet<void*>(ABuffer2));
}

void TuiStringValueType::ReleaseBuffer(void* ABuffer) const {
  delete Cell<AnsiString>(ABuffer);
  // Without the reset a second release would delete the cell twice, and StoreValue would write
  // into freed memory.
  uiBufferPut<void*>(ABuffer, nullptr);
}

Integer TuiStringValueType::BufferSize() const { return sizeof(void*); }

Variant TuiStringValueType::LoadValue(const void* ABuffer) const {
  const AnsiString* s = Cell<AnsiString>(ABuffer);
  return s ? Variant(*s) : Null();
}

void TuiStringValueType::ReadValue(void* ABuffer, TStream* AStream) const {
  StoreValue(ABuffer, Variant(ReadStreamString(AStream)));
}

// StoreText may make a cell, so it works on a copy of the pointer, which is then put back; the
// buffer may be unaligned and cannot be passed as a pointer reference.
void TuiStringValueType::StoreValue(void* ABuffer, const Variant& AValue) const {
  AnsiString* s = Cell<AnsiString>(ABuffer);
  StoreText(s, VarToStr(AValue));
  uiBufferPut<void*>(ABuffer, s);
}

// The stream has no mark for null: after ReadValue the buffer holds a cell even where none was
// written.
void TuiStringValueType::WriteValue(const void* ABuffer, TStream* AStream) const {
  WriteStreamString(AStream, VarToStr(LoadValue(ABuffer)));
}

Integer TuiStringValueType::CompareStored(const void* AValue1, const void* AValue2) const {
  return CompareCells<AnsiString>(AValue1, AValue2);
}

// AStored is already the cell pointer, so the address of the parameter serves as a buffer holding
// it.
Variant TuiStringValueType::ValueOf(const void* AStored) const { return LoadValue(&AStored); }
TVarType TuiStringValueType::VariantType() const { return varString; }
bool TuiStringValueType::IsText() const { return true; }
void TuiStringValueType::ResolveBuffer(const void*& ABuffer) const { ABuffer = uiBufferGet<void*>(ABuffer); }

UI_VALUE_TYPE_INSTANCE(TuiWideStringValueType)

void TuiWideStringValueType::ReleaseBuffer(void* ABuffer) const {
  delete Cell<WideString>(ABuffer);
  uiBufferPut<void*>(ABuffer, nullptr);
}

Variant TuiWideStringValueType::LoadValue(const void* ABuffer) const {
  const WideString* s = Cell<WideString>(ABuffer);
  return s ? Variant(*s) : Null();
}

void TuiWideStringValueType::ReadValue(void* ABuffer, TStream* AStream) const {
  StoreValue(ABuffer, Variant(ReadStreamWideString(AStream)));
}

void TuiWideStringValueType::StoreValue(void* ABuffer, const Variant& AValue) const {
  // The new cell enters the buffer before the conversion, so if VarToWideStr throws, the cell is
  // still owned and holds an empty string.
  WideString* s = Cell<WideString>(ABuffer);
  // The cell belongs to the record; ReleaseBuffer frees it.
  if (!s) uiBufferPut<void*>(ABuffer, s = new WideString);
  *s = VarToWideStr(AValue);
}

void TuiWideStringValueType::WriteValue(const void* ABuffer, TStream* AStream) const {
  WriteStreamWideString(AStream, AnsiToWide(VarToStr(LoadValue(ABuffer))));
}

Integer TuiWideStringValueType::CompareStored(const void* AValue1, const void* AValue2) const {
  return CompareCells<WideString>(AValue1, AValue2);
}

TVarType TuiWideStringValueType::VariantType() const { return varOleStr; }
