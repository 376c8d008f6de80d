/*
 * Reads and writes untagged values, so a reader must ask for the same types in the same order as
 * the writer put them. Plain types go through the two templates as raw bytes; strings put a length
 * in front, which is checked against the rest of the stream before use.
 */
#include "controls/editors/values/StreamValues.h"

#include "controls/framework/base/RegisteredClasses.h"
#include "platform/rtl/Extended80.h"

namespace {

constexpr Integer kReadErrorText = 65266;
constexpr Integer kWriteErrorText = 65267;

}  // namespace

void uiStreamReadError() { throw EReadError(uiResourceText(kReadErrorText)); }
void uiStreamWriteError() { throw EWriteError(uiResourceText(kWriteErrorText)); }

// Divides what is left instead of multiplying the count, so a huge count cannot overflow: with 7
// bytes left and items of 2, 7 / 2 = 3 and a count of 4 fails. AItemSize must not be 0. A position
// past the end makes left negative and fails even for a count of 0.
void uiCheckStreamHolds(TStream* AStream, Int64 ACount, Int64 AItemSize) {
  Int64 left = AStream->Size() - AStream->Position();
  if (ACount < 0 || left < 0 || ACount > left / AItemSize) uiStreamReadError();
}

AnsiString ReadStreamString(TStream* AStream) {
  Integer length = ReadStreamInteger(AStream);
  // Has to come before the cast below, which would turn a negative length into a huge size.
  uiCheckStreamHolds(AStream, length, 1);
  AnsiString s(static_cast<std::size_t>(length), '\0');
  if (length > 0) AStream->ReadBuffer(s.data(), length);
  return s;
}

void WriteStreamString(TStream* AStream, const AnsiString& S) {
  WriteStreamInteger(AStream, static_cast<Integer>(S.size()));
  if (!S.empty()) AStream->WriteBuffer(S.data(), static_cast<Integer>(S.size()));
}

WideString ReadStreamWideString(TStream* AStream) {
  Integer length = ReadStreamInteger(AStream);
  uiCheckStreamHolds(AStream, length, 2);
  WideString s(static_cast<std::size_t>(length), u'\0');
  if (length > 0) AStream->ReadBuffer(s.data(), length * 2);
  return s;
}

void WriteStreamWideString(TStream* AStream, const WideString& S) {
  // The length counts characters, not bytes; the reader doubles it again.
  WriteStreamInteger(AStream, static_cast<Integer>(S.size()));
  if (!S.empty()) AStream->WriteBuffer(S.data(), static_cast<Integer>(S.size() * 2));
}

bool ReadStreamBoolean(TStream* AStream) { return uiReadStreamValue<Byte>(AStream) != 0; }
void WriteStreamBoolean(TStream* AStream, bool AValue) { uiWriteStreamValue<Byte>(AStream, AValue ? 1 : 0); }

// Converted byte by byte, since Extended in memory need not be 10 bytes long as the stream form
// is.
Extended ReadStreamExtended(TStream* AStream) {
  Byte bytes[10];
  AStream->ReadBuffer(bytes, sizeof bytes);
  return BytesToExtended(bytes);
}

void WriteStreamExtended(TStream* AStream, Extended AValue) {
  Byte bytes[10];
  ExtendedToBytes(AValue, bytes);
  AStream->WriteBuffer(bytes, sizeof bytes);
}

Currency ReadStreamCurrency(TStream* AStream) { return uiReadStreamValue<Int64>(AStream); }
void WriteStreamCurrency(TStream* AStream, Currency AValue) { uiWriteStreamValue<Int64>(AStream, AValue); }
TDateTime ReadStreamDateTime(TStream* AStream) { return uiReadStreamValue<double>(AStream); }
void WriteStreamDateTime(TStream* AStream, TDateTime AValue) { uiWriteStreamValue<double>(AStream, AValue); }
Integer ReadStreamInteger(TStream* AStream) { return uiReadStreamValue<Integer>(AStream); }
// T is deduced from AValue, so the parameter's type sets how many bytes are written and must stay
// the type the reader names.
void WriteStreamInteger(TStream* AStream, Integer AValue) { uiWriteStreamValue(AStream, AValue); }
Int64 ReadStreamInt64(TStream* AStream) { return uiReadStreamValue<Int64>(AStream); }
void WriteStreamInt64(TStream* AStream, Int64 AValue) { uiWriteStreamValue(AStream, AValue); }
SmallInt ReadStreamSmallInt(TStream* AStream) { return uiReadStreamValue<SmallInt>(AStream); }
void WriteStreamSmallInt(TStream* AStream, SmallInt AValue) { uiWriteStreamValue(AStream, AValue); }
Word ReadStreamWord(TStream* AStream) { return uiReadStreamValue<Word>(AStream); }
void WriteStreamWord(TStream* AStream, Word AValue) { uiWriteStreamValue(AStream, AValue); }
