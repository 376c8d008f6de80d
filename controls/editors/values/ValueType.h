#pragma once
// TuiValueType: how values of one kind live in a raw record buffer - their size, their way into and
// out of variants, their order, their stream form and their text. Value types are used through their
// class only: each class has one stateless object (Instance), reached through a pointer
// (TuiValueTypeClass), and every class operation is a virtual member, so that the base operations
// call the overrides of the class they run for. The operations keep their slot order (numbers in the
// comments).
//
// A value buffer is the place in a record where one value lives, BufferSize bytes, not necessarily
// aligned. Types that hold strings or variants keep in it a pointer to a cell of their own (null when
// none); such cells are made by StoreValue and freed by ReleaseBuffer, as the record's owner calls
// them. A text buffer is a pointer to a separately made display text (null when none), freed by
// ReleaseTextBuffer. A "stored value" is what CompareStored and ValueOf take: the buffer itself, or
// for the pointer-holding types the pointer in it (ResolveBuffer turns the one into the other).
#include <cstring>

#include "platform/rtl/Stream.h"
#include "platform/rtl/Variant.h"

using TuiTextBuffer = AnsiString*;

class TuiValueType {
 public:
  virtual ~TuiValueType() = default;
  TuiValueType(const TuiValueType&) = delete;
  TuiValueType& operator=(const TuiValueType&) = delete;
  static const TuiValueType* Instance();
  virtual const char* ClassName() const { return "TuiValueType"; }

  virtual Integer CompareBuffers(const void* ABuffer1, const void* ABuffer2) const;  // 0
  virtual void ReleaseBuffer(void* ABuffer) const;                                    // 1
  virtual void ReleaseTextBuffer(TuiTextBuffer& ATextBuffer) const;                   // 2
  virtual Integer BufferSize() const;                                                 // 3
  virtual Variant LoadValue(const void* ABuffer) const;                               // 4
  // The value as text; a value without text gives the empty string.
  virtual AnsiString DefaultText(const void* ABuffer) const;                          // 5
  virtual AnsiString LoadText(TuiTextBuffer ATextBuffer) const;                       // 6
  virtual void ReadValue(void* ABuffer, TStream* AStream) const;                      // 7
  virtual void ReadText(TuiTextBuffer& ATextBuffer, TStream* AStream) const;          // 8
  virtual void StoreValue(void* ABuffer, const Variant& AValue) const;                // 9
  virtual void StoreText(TuiTextBuffer& ATextBuffer, const AnsiString& AText) const;  // 10
  virtual void WriteValue(const void* ABuffer, TStream* AStream) const;               // 11
  virtual void WriteText(TuiTextBuffer ATextBuffer, TStream* AStream) const;          // 12
  // The class name less a leading "Tui" and the first "ValueType" ("WideString").
  virtual AnsiString TypeCaption() const;                                             // 13
  virtual Integer CompareStored(const void* AValue1, const void* AValue2) const;      // 14
  virtual Variant ValueOf(const void* AStored) const;                                 // 15
  virtual TVarType VariantType() const;                                               // 16
  // Null always; otherwise the value is cast in place to VariantType: false when it does not convert
  // (other errors pass on).
  virtual bool IsValidValue(Variant& AValue) const;                                   // 17
  virtual bool IsText() const;                                                        // 18
  virtual void ResolveBuffer(const void*& ABuffer) const;                             // 19

 protected:
  TuiValueType() = default;
};

using TuiValueTypeClass = const TuiValueType*;

// Defines a value type's Instance: the one object of the class, made on first use.
#define UI_VALUE_TYPE_INSTANCE(Cls) \
  const Cls* Cls::Instance() {      \
    static const Cls type;          \
    return &type;                   \
  }

// A buffer's content, read and written whatever the buffer's alignment.
template <typename T>
T uiBufferGet(const void* ABuffer) {
  T value;
  std::memcpy(&value, ABuffer, sizeof value);
  return value;
}
template <typename T>
void uiBufferPut(void* ABuffer, const T& AValue) {
  std::memcpy(ABuffer, &AValue, sizeof AValue);
}
