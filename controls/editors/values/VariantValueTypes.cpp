/*
 * Implements the two value types whose buffer holds a pointer to something on the heap: a variant
 * cell and an object. Both free it in ReleaseBuffer and then put null in the buffer. They differ
 * in what CompareStored receives: the variant type gets the cell pointer itself, the object type
 * gets the address of the buffer that holds the reference.
 */
#include "controls/editors/values/ValueTypes.h"
#include "controls/editors/values/VariantRoutines.h"
#include "platform/rtl/Object.h"

namespace {

Variant* VariantValueTypesCell(const void* ABuffer) { return static_cast<Variant*>(uiBufferGet<void*>(ABuffer)); }

}  // namespace

UI_VALUE_TYPE_INSTANCE(TuiVariantValueType)

Integer TuiVariantValueType::CompareBuffers(const void* ABuffer1, const void* ABuffer2) const {
  return CompareStored(uiBufferGet<void*>(ABuffer1), uiBufferGet<void*>(ABuffer2));
}

void TuiVariantValueType::ReleaseBuffer(void* ABuffer) const {
  delete VariantValueTypesCell(ABuffer);
  uiBufferPut<void*>(ABuffer, nullptr);
}

Integer TuiVariantValueType::BufferSize() const { return sizeof(void*); }

Variant TuiVariantValueType::LoadValue(const void* ABuffer) const {
  const Variant* v = VariantValueTypesCell(ABuffer);
  return v ? *v : Null();
}

void TuiVariantValueType::StoreValue(void* ABuffer, const Variant& AValue) const {
  Variant* v = VariantValueTypesCell(ABuffer);
  // The cell belongs to the record; ReleaseBuffer frees it.
  if (!v) uiBufferPut<void*>(ABuffer, v = new Variant);
  *v = AValue;
}

Integer TuiVariantValueType::CompareStored(const void* AValue1, const void* AValue2) const {
  const auto* v1 = static_cast<const Variant*>(AValue1);
  const auto* v2 = static_cast<const Variant*>(AValue2);
  // With a cell missing the result is 1, -1 or 0 without reading either: no first cell against a
  // present second one gives 0 - 1 = -1.
  if (!v1 || !v2) return (v1 ? 1 : 0) - (v2 ? 1 : 0);
  return CompareVariants(*v1, *v2);
}

// LoadValue expects a buffer that contains the cell pointer, so the address of the parameter
// serves as such a buffer. A null pointer thus gives Null here too.
Variant TuiVariantValueType::ValueOf(const void* AStored) const { return LoadValue(&AStored); }
TVarType TuiVariantValueType::VariantType() const { return varVariant; }
void TuiVariantValueType::ResolveBuffer(const void*& ABuffer) const { ABuffer = uiBufferGet<void*>(ABuffer); }

UI_VALUE_TYPE_INSTANCE(TuiObjectValueType)

void TuiObjectValueType::ReleaseBuffer(void* ABuffer) const {
  // Deleting through TObject requires that the stored reference points to a TObject; null is
  // allowed.
  delete static_cast<TObject*>(uiBufferGet<void*>(ABuffer));
  uiBufferPut<void*>(ABuffer, nullptr);
}

Integer TuiObjectValueType::BufferSize() const { return sizeof(void*); }

Variant TuiObjectValueType::LoadValue(const void* ABuffer) const {
  return Variant(static_cast<Int64>(reinterpret_cast<std::intptr_t>(uiBufferGet<void*>(ABuffer))));
}

void TuiObjectValueType::ReadValue(void*, TStream*) const {}

void TuiObjectValueType::StoreValue(void* ABuffer, const Variant& AValue) const {
  // Undoes LoadValue: the Int64 must be an address obtained from an object reference, or 0 for
  // none.
  uiBufferPut(ABuffer, reinterpret_cast<void*>(static_cast<std::intptr_t>(VarToInt64(AValue))));
}

void TuiObjectValueType::WriteValue(const void*, TStream*) const {}

Integer TuiObjectValueType::CompareStored(const void* AValue1, const void* AValue2) const {
  auto a = reinterpret_cast<std::intptr_t>(uiBufferGet<void*>(AValue1));
  auto b = reinterpret_cast<std::intptr_t>(uiBufferGet<void*>(AValue2));
  // Compared by order, as the difference of two addresses may not fit the Integer result.
  return a < b ? -1 : a > b ? 1 : 0;
}

TVarType TuiObjectValueType::VariantType() const { return varInt64; }
