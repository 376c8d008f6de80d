#include "controls/editors/values/StreamValues.h"

#include "controls/framework/base/RegisteredClasses.h"
#include "platform/rtl/Extended80.h"

namespace {

constexpr Integer kReadErrorText = 65266;
constexpr Integer kWriteErrorText = 65267;

// The byte order of the stream is little-endian, as is this machine's.
template <typename T>
T ReadPlain(TStream* AStream) {
  T value;
  AStream->ReadBuffer(&value, sizeof value);
  return value;
}

template <typename T>
void WritePlain(TStream* AStream, T value) {
  AStream->WriteBuffer(&value, sizeof value);
}

}  // namespace

void uiStreamReadError() { throw EReadError(uiResourceText(kReadErrorText)); }
void uiStreamWriteError() { throw EWriteError(uiResourceText(kWriteErrorText)); }

void uiCheckStreamHolds(TStream* AStream, Int64 ACount, Int64 AItemSize) {
  Int64 left = AStream->Size() - AStream->Position();
  if (ACount < 0 || left < 0 || ACount > left / AItemSize) uiStreamReadError();
}

AnsiString ReadStreamString(TStream* AStream) {
  Integer length = ReadStreamInteger(AStream);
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
  WriteStreamInteger(AStream, static_cast<Integer>(S.size()));
  if (!S.empty()) AStream->WriteBuffer(S.data(), static_cast<Integer>(S.size() * 2));
}

bool ReadStreamBoolean(TStream* AStream) { return ReadPlain<Byte>(AStream) != 0; }
void WriteStreamBoolean(TStream* AStream, bool AValue) { WritePlain<Byte>(AStream, AValue ? 1 : 0); }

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

Currency ReadStreamCurrency(TStream* AStream) { return ReadPlain<Int64>(AStream); }
void WriteStreamCurrency(TStream* AStream, Currency AValue) { WritePlain<Int64>(AStream, AValue); }
TDateTime ReadStreamDateTime(TStream* AStream) { return ReadPlain<double>(AStream); }
void WriteStreamDateTime(TStream* AStream, TDateTime AValue) { WritePlain<double>(AStream, AValue); }
Integer ReadStreamInteger(TStream* AStream) { return ReadPlain<Integer>(AStream); }
void WriteStreamInteger(TStream* AStream, Integer AValue) { WritePlain(AStream, AValue); }
Int64 ReadStreamInt64(TStream* AStream) { return ReadPlain<Int64>(AStream); }
void WriteStreamInt64(TStream* AStream, Int64 AValue) { WritePlain(AStream, AValue); }
SmallInt ReadStreamSmallInt(TStream* AStream) { return ReadPlain<SmallInt>(AStream); }
void WriteStreamSmallInt(TStream* AStream, SmallInt AValue) { WritePlain(AStream, AValue); }
Word ReadStreamWord(TStream* AStream) { return ReadPlain<Word>(AStream); }
void WriteStreamWord(TStream* AStream, Word AValue) { WritePlain(AStream, AValue); }
