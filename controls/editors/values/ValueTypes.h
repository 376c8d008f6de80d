/*
 * Teaches each kind of value to live in a raw buffer: how many bytes it takes, how it becomes a
 * variant and back, how it passes through a stream and how two values are ordered. None of the
 * classes adds a field, so the data stays in the buffers the caller passes and Instance() gives
 * the object that works on them. Where the buffer holds an owning pointer, ReleaseBuffer has to
 * run before the buffer is dropped. For a variant cell, CompareStored and ValueOf take the pointer
 * that ResolveBuffer yields, not the buffer's address.
 */
#pragma once
// The fourteen value types. Pointers kept in buffers (the string, UTF-16 string and variant cells,
// the object reference) take the pointer's full width on this build.
#include "controls/editors/values/ValueType.h"

// Buffer: pointer to an 8-bit string cell. Stream: a plain 8-bit string.
class TuiStringValueType : public TuiValueType {
 public:
  static const TuiStringValueType* Instance();
  const char* ClassName() const override { return "TuiStringValueType"; }
  // Takes two buffers that each hold a pointer, whereas CompareStored takes the cells themselves
  // and so has to cope with null ones.
  Integer CompareBuffers(const void* ABuffer1, const void* ABuffer2) const override;
  // The buffer holds only a pointer, so dropping its bytes without this call would leave the
  // string cell allocated.
  void ReleaseBuffer(void* ABuffer) const override;
  Integer BufferSize() const override;
  Variant LoadValue(const void* ABuffer) const override;
  void ReadValue(void* ABuffer, TStream* AStream) const override;
  void StoreValue(void* ABuffer, const Variant& AValue) const override;
  void WriteValue(const void* ABuffer, TStream* AStream) const override;
  // Null cells first (two are equal), then the strings by byte order.
  Integer CompareStored(const void* AValue1, const void* AValue2) const override;
  Variant ValueOf(const void* AStored) const override;
  TVarType VariantType() const override;
  bool IsText() const override;
  void ResolveBuffer(const void*& ABuffer) const override;

 protected:
  // Protected rather than private because TuiWideStringValueType derives from this class; other
  // code gets the object from Instance().
  TuiStringValueType() = default;
};

// Buffer: pointer to a UTF-16 string cell. Written through the system code page, so characters
// outside it do not come back.
class TuiWideStringValueType : public TuiStringValueType {
 public:
  static const TuiWideStringValueType* Instance();
  const char* ClassName() const override { return "TuiWideStringValueType"; }
  // A cell has to be freed as the type it was made with, so this cannot be inherited. BufferSize,
  // CompareBuffers, ValueOf, IsText and ResolveBuffer do come from the string type and must
  // therefore hold for a UTF-16 cell too.
  void ReleaseBuffer(void* ABuffer) const override;
  Variant LoadValue(const void* ABuffer) const override;
  void ReadValue(void* ABuffer, TStream* AStream) const override;
  void StoreValue(void* ABuffer, const Variant& AValue) const override;
  void WriteValue(const void* ABuffer, TStream* AStream) const override;
  Integer CompareStored(const void* AValue1, const void* AValue2) const override;
  TVarType VariantType() const override;

 protected:
  TuiWideStringValueType() = default;
};

// For 16-bit signed values, -32768 to 32767. BufferSize and the methods that touch the buffer have
// to agree on one width, so change them together.
class TuiSmallintValueType : public TuiValueType {
 public:
  static const TuiSmallintValueType* Instance();
  const char* ClassName() const override { return "TuiSmallintValueType"; }
  Integer BufferSize() const override;
  Variant LoadValue(const void* ABuffer) const override;
  void ReadValue(void* ABuffer, TStream* AStream) const override;
  void StoreValue(void* ABuffer, const Variant& AValue) const override;
  void WriteValue(const void* ABuffer, TStream* AStream) const override;
  Integer CompareStored(const void* AValue1, const void* AValue2) const override;
  TVarType VariantType() const override;

 protected:
  TuiSmallintValueType() = default;
};

// For 32-bit signed values. TuiObjectValueType derives from this class, so a method added here
// that reads the buffer also reaches object buffers, which hold a full pointer instead.
class TuiIntegerValueType : public TuiValueType {
 public:
  static const TuiIntegerValueType* Instance();
  const char* ClassName() const override { return "TuiIntegerValueType"; }
  Integer BufferSize() const override;
  Variant LoadValue(const void* ABuffer) const override;
  void ReadValue(void* ABuffer, TStream* AStream) const override;
  void StoreValue(void* ABuffer, const Variant& AValue) const override;
  void WriteValue(const void* ABuffer, TStream* AStream) const override;
  // By sign, never by a difference that could overflow.
  Integer CompareStored(const void* AValue1, const void* AValue2) const override;
  TVarType VariantType() const override;

 protected:
  TuiIntegerValueType() = default;
};

// For 16-bit unsigned values, 0 to 65535. It cannot share the Smallint code: the bytes of 40000
// read as a signed value give -25536, which would also sort before 0.
class TuiWordValueType : public TuiValueType {
 public:
  static const TuiWordValueType* Instance();
  const char* ClassName() const override { return "TuiWordValueType"; }
  Integer BufferSize() const override;
  Variant LoadValue(const void* ABuffer) const override;
  void ReadValue(void* ABuffer, TStream* AStream) const override;
  void StoreValue(void* ABuffer, const Variant& AValue) const override;
  void WriteValue(const void* ABuffer, TStream* AStream) const override;
  Integer CompareStored(const void* AValue1, const void* AValue2) const override;
  TVarType VariantType() const override;

 protected:
  TuiWordValueType() = default;
};

// Buffer: one byte, 0 or 1. Text: "True" or "False".
class TuiBooleanValueType : public TuiValueType {
 public:
  static const TuiBooleanValueType* Instance();
  const char* ClassName() const override { return "TuiBooleanValueType"; }
  Integer BufferSize() const override;
  Variant LoadValue(const void* ABuffer) const override;
  AnsiString DefaultText(const void* ABuffer) const override;
  void ReadValue(void* ABuffer, TStream* AStream) const override;
  void StoreValue(void* ABuffer, const Variant& AValue) const override;
  void WriteValue(const void* ABuffer, TStream* AStream) const override;
  Integer CompareStored(const void* AValue1, const void* AValue2) const override;
  TVarType VariantType() const override;

 protected:
  TuiBooleanValueType() = default;
};

// Buffer: a double. Stream: the 10-byte extended.
class TuiFloatValueType : public TuiValueType {
 public:
  static const TuiFloatValueType* Instance();
  const char* ClassName() const override { return "TuiFloatValueType"; }
  Integer BufferSize() const override;
  Variant LoadValue(const void* ABuffer) const override;
  void ReadValue(void* ABuffer, TStream* AStream) const override;
  void StoreValue(void* ABuffer, const Variant& AValue) const override;
  // Widening a double to the extended format is exact, so the stream format itself costs no
  // precision.
  void WriteValue(const void* ABuffer, TStream* AStream) const override;
  // -1, 0 or 1; 0 also for unordered values.
  Integer CompareStored(const void* AValue1, const void* AValue2) const override;
  TVarType VariantType() const override;

 protected:
  TuiFloatValueType() = default;
};

// A Currency counts ten-thousandths in a 64-bit integer, 1.25 being 12500, so four decimals are
// held exactly, which a double cannot do for a value such as 0.1.
class TuiCurrencyValueType : public TuiValueType {
 public:
  static const TuiCurrencyValueType* Instance();
  const char* ClassName() const override { return "TuiCurrencyValueType"; }
  Integer BufferSize() const override;
  Variant LoadValue(const void* ABuffer) const override;
  void ReadValue(void* ABuffer, TStream* AStream) const override;
  void StoreValue(void* ABuffer, const Variant& AValue) const override;
  void WriteValue(const void* ABuffer, TStream* AStream) const override;
  Integer CompareStored(const void* AValue1, const void* AValue2) const override;
  TVarType VariantType() const override;

 protected:
  TuiCurrencyValueType() = default;
};

// Buffer: a double (TDateTime).
class TuiDateTimeValueType : public TuiValueType {
 public:
  static const TuiDateTimeValueType* Instance();
  const char* ClassName() const override { return "TuiDateTimeValueType"; }
  Integer BufferSize() const override;
  Variant LoadValue(const void* ABuffer) const override;
  // A TDateTime counts days and keeps the time of day as the fraction, 0.25 being six in the
  // morning, so the bare number would make no readable text.
  AnsiString DefaultText(const void* ABuffer) const override;
  void ReadValue(void* ABuffer, TStream* AStream) const override;
  void StoreValue(void* ABuffer, const Variant& AValue) const override;
  void WriteValue(const void* ABuffer, TStream* AStream) const override;
  Integer CompareStored(const void* AValue1, const void* AValue2) const override;
  TVarType VariantType() const override;

 protected:
  TuiDateTimeValueType() = default;
};

class TuiLargeIntValueType : public TuiValueType {
 public:
  static const TuiLargeIntValueType* Instance();
  const char* ClassName() const override { return "TuiLargeIntValueType"; }
  Integer BufferSize() const override;
  Variant LoadValue(const void* ABuffer) const override;
  void ReadValue(void* ABuffer, TStream* AStream) const override;
  void StoreValue(void* ABuffer, const Variant& AValue) const override;
  void WriteValue(const void* ABuffer, TStream* AStream) const override;
  // The result is a 32-bit Integer, so a 64-bit difference must not be returned as it is: two
  // values 4294967296 apart would be cut to 0 and count as equal.
  Integer CompareStored(const void* AValue1, const void* AValue2) const override;
  TVarType VariantType() const override;

 protected:
  TuiLargeIntValueType() = default;
};

// Buffer: a TBcd (34 bytes). Stream: the tagged variant, as its text.
class TuiFMTBcdValueType : public TuiValueType {
 public:
  static const TuiFMTBcdValueType* Instance();
  const char* ClassName() const override { return "TuiFMTBcdValueType"; }
  Integer BufferSize() const override;
  Variant LoadValue(const void* ABuffer) const override;
  AnsiString DefaultText(const void* ABuffer) const override;
  // The variant stream has no tag for a BCD, so a value that went through it comes back as a
  // string variant and not as a BCD one.
  void StoreValue(void* ABuffer, const Variant& AValue) const override;
  Integer CompareStored(const void* AValue1, const void* AValue2) const override;
  TVarType VariantType() const override;

 protected:
  TuiFMTBcdValueType() = default;
};

// Buffer: a TSQLTimeStamp (16 bytes), loaded as the date-time it makes. Stream: the tagged date.
class TuiSQLTimeStampValueType : public TuiValueType {
 public:
  static const TuiSQLTimeStampValueType* Instance();
  const char* ClassName() const override { return "TuiSQLTimeStampValueType"; }
  Integer BufferSize() const override;
  Variant LoadValue(const void* ABuffer) const override;
  // A value that went through the stream comes back as a date variant, not as a time-stamp one.
  void StoreValue(void* ABuffer, const Variant& AValue) const override;
  // Field by field, year first: the first difference.
  Integer CompareStored(const void* AValue1, const void* AValue2) const override;
  TVarType VariantType() const override;

 protected:
  TuiSQLTimeStampValueType() = default;
};

// Buffer: pointer to a variant cell. Stream: the tagged variant.
class TuiVariantValueType : public TuiValueType {
 public:
  static const TuiVariantValueType* Instance();
  const char* ClassName() const override { return "TuiVariantValueType"; }
  // Fetches the cell pointer out of each buffer and leaves the ordering to CompareStored, so both
  // ways of comparing give one order.
  Integer CompareBuffers(const void* ABuffer1, const void* ABuffer2) const override;
  // Deletes the cell and puts null in the buffer, so a second call does no harm and a later
  // LoadValue gives Null.
  void ReleaseBuffer(void* ABuffer) const override;
  // The size of the pointer, not of a Variant: the variant itself lies in a cell on the heap.
  Integer BufferSize() const override;
  // A copy of the cell's variant; Null when there is no cell.
  Variant LoadValue(const void* ABuffer) const override;
  // The first store into a null buffer makes the cell and later ones assign to it. The buffer must
  // therefore hold null or a live cell, never uninitialised bytes.
  void StoreValue(void* ABuffer, const Variant& AValue) const override;
  // A missing cell comes before a present one, even one that holds Empty or Null; two missing
  // cells are equal.
  Integer CompareStored(const void* AValue1, const void* AValue2) const override;
  Variant ValueOf(const void* AStored) const override;
  TVarType VariantType() const override;
  // Replaces the buffer's address by the cell pointer stored in it, which may be null.
  void ResolveBuffer(const void*& ABuffer) const override;

 protected:
  TuiVariantValueType() = default;
};

// Buffer: an object reference, owned (ReleaseBuffer frees the object), as a 64-bit integer. Nothing
// goes to or comes from a stream.
class TuiObjectValueType : public TuiIntegerValueType {
 public:
  static const TuiObjectValueType* Instance();
  const char* ClassName() const override { return "TuiObjectValueType"; }
  // Deletes the object through TObject and puts null in the buffer. A copy of the reference kept
  // elsewhere, such as the integer from LoadValue, dangles from then on.
  void ReleaseBuffer(void* ABuffer) const override;
  // Pointer-wide, unlike the inherited Integer. The methods that read or write the buffer are
  // overridden here for that reason: one left to the base class would handle only part of the
  // reference.
  Integer BufferSize() const override;
  Variant LoadValue(const void* ABuffer) const override;
  // Leaves the buffer untouched and consumes no bytes, matching WriteValue, which writes none. An
  // address means nothing outside the running process.
  void ReadValue(void* ABuffer, TStream* AStream) const override;
  void StoreValue(void* ABuffer, const Variant& AValue) const override;
  void WriteValue(const void* ABuffer, TStream* AStream) const override;
  // Orders by address, so the order is stable only while the objects live and says nothing about
  // their content. The arguments are buffer addresses, not the references themselves.
  Integer CompareStored(const void* AValue1, const void* AValue2) const override;
  TVarType VariantType() const override;

 protected:
  TuiObjectValueType() = default;
};
