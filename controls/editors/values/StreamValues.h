#pragma once
// Plain values in a byte stream, little-endian and without a tag: an 8-bit string (4-byte length,
// then the bytes), a UTF-16 string (4-byte length in characters, then 2 bytes each), a Boolean
// (1 byte), an 80-bit extended (10 bytes), currency (8), date-time (8-byte double), integer (4),
// 64-bit integer (8), small integer and word (2). A length read from the stream that is negative or
// longer than what the stream still holds raises EReadError before anything is allocated.
#include "platform/rtl/Stream.h"

// One value of a plain type, as its bytes (the stream's byte order is this machine's, little-endian).
template <typename T>
T uiReadStreamValue(TStream* AStream) {
  T value;
  AStream->ReadBuffer(&value, sizeof value);
  return value;
}
template <typename T>
void uiWriteStreamValue(TStream* AStream, T AValue) {
  AStream->WriteBuffer(&AValue, sizeof AValue);
}

// The stream error texts of the library's resources.
[[noreturn]] void uiStreamReadError();
[[noreturn]] void uiStreamWriteError();
// Raises the read error unless ACount items of AItemSize bytes can still be read from AStream.
void uiCheckStreamHolds(TStream* AStream, Int64 ACount, Int64 AItemSize);

AnsiString ReadStreamString(TStream* AStream);
void WriteStreamString(TStream* AStream, const AnsiString& S);
WideString ReadStreamWideString(TStream* AStream);
void WriteStreamWideString(TStream* AStream, const WideString& S);
bool ReadStreamBoolean(TStream* AStream);
void WriteStreamBoolean(TStream* AStream, bool AValue);
Extended ReadStreamExtended(TStream* AStream);
void WriteStreamExtended(TStream* AStream, Extended AValue);
Currency ReadStreamCurrency(TStream* AStream);
void WriteStreamCurrency(TStream* AStream, Currency AValue);
TDateTime ReadStreamDateTime(TStream* AStream);
void WriteStreamDateTime(TStream* AStream, TDateTime AValue);
Integer ReadStreamInteger(TStream* AStream);
void WriteStreamInteger(TStream* AStream, Integer AValue);
Int64 ReadStreamInt64(TStream* AStream);
void WriteStreamInt64(TStream* AStream, Int64 AValue);
SmallInt ReadStreamSmallInt(TStream* AStream);
void WriteStreamSmallInt(TStream* AStream, SmallInt AValue);
Word ReadStreamWord(TStream* AStream);
void WriteStreamWord(TStream* AStream, Word AValue);
