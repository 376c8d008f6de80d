/*
 * Gives the default behaviour that value types build on. Text, stream form, comparison and
 * validity all go through the virtual LoadValue, StoreValue and VariantType, so a type that
 * overrides these gets the rest to match. The base itself holds nothing: its size is 0, it loads
 * Null and ignores stores.
 */
#include "controls/editors/values/ValueType.h"

#include "controls/editors/values/StreamValues.h"
#include "controls/editors/values/VariantRoutines.h"
#include "controls/editors/values/VariantStream.h"

const TuiValueType* TuiValueType::Instance() {
  static const TuiValueType type;
  return &type;
}

// Passes the buffers on as stored values, which is right only while the value lies in the buffer
// itself; pointer-holding types must override this along with ValueOf and ResolveBuffer.
Integer TuiValueType::CompareBuffers(const void* ABuffer1, const void* ABuffer2) const {
  return CompareStored(ABuffer1, ABuffer2);
}

void TuiValueType::ReleaseBuffer(void*) const {}

void TuiValueType::ReleaseTextBuffer(TuiTextBuffer& ATextBuffer) const {
  delete ATextBuffer;
  ATextBuffer = nullptr;
}

Integer TuiValueType::BufferSize() const { return 0; }

Variant TuiValueType::LoadValue(const void*) const { return Null(); }

AnsiString TuiValueType::DefaultText(const void* ABuffer) const {
  try {
    return VarAsType(LoadValue(ABuffer), varString).StringValue();
  } catch (const EVariantError&) {
    return AnsiString();
  }
}

AnsiString TuiValueType::LoadText(TuiTextBuffer ATextBuffer) const {
  return ATextBuffer ? *ATextBuffer : AnsiString();
}

void TuiValueType::ReadValue(void* ABuffer, TStream* AStream) const {
  StoreValue(ABuffer, ReadStreamVariant(AStream));
}

// WriteText writes a null text buffer as an empty string, so after reading it back there is a cell
// with empty text instead of null.
void TuiValueType::ReadText(TuiTextBuffer& ATextBuffer, TStream* AStream) const {
  StoreText(ATextBuffer, ReadStreamString(AStream));
}

void TuiValueType::StoreValue(void*, const Variant&) const {}

void TuiValueType::StoreText(TuiTextBuffer& ATextBuffer, const AnsiString& AText) const {
  // The cell belongs to the record; ReleaseTextBuffer frees it.
  if (!ATextBuffer) ATextBuffer = new AnsiString;
  *ATextBuffer = AText;
}

void TuiValueType::WriteValue(const void* ABuffer, TStream* AStream) const {
  WriteStreamVariant(AStream, LoadValue(ABuffer));
}

void TuiValueType::WriteText(TuiTextBuffer ATextBuffer, TStream* AStream) const {
  WriteStreamString(AStream, LoadText(ATextBuffer));
}

// For example, "TuiSmallintValueType" loses 3 characters in front, then the 9 of "ValueType",
// leaving "Smallint".
AnsiString TuiValueType::TypeCaption() const {
  AnsiString caption = ClassName();
  if (caption.starts_with("Tui")) caption.erase(0, 3);
  if (auto at = caption.find("ValueType"); at != AnsiString::npos) caption.erase(at, 9);
  return caption;
}

Integer TuiValueType::CompareStored(const void* AValue1, const void* AValue2) const {
  return CompareVariants(ValueOf(AValue1), ValueOf(AValue2));
}

Variant TuiValueType::ValueOf(const void* AStored) const { return LoadValue(AStored); }

TVarType TuiValueType::VariantType() const { return varVariant; }

// A type of varVariant accepts everything unchanged. When the cast throws, the assignment has not
// happened, so AValue keeps its old content.
bool TuiValueType::IsValidValue(Variant& AValue) const {
  if (VarIsNull(AValue) || VariantType() == varVariant) return true;
  try {
    AValue = VarAsType(AValue, VariantType());
    return true;
  } catch (const EVariantError&) {
    return false;
  }
}

bool TuiValueType::IsText() const { return false; }

void TuiValueType::ResolveBuffer(const void*&) const {}
