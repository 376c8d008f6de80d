/*
 * Decodes a binary component stream of type bytes followed by little-endian numbers, lengths and
 * characters. The bytes pass through one buffer, where FBufPos to FBufEnd is the unread part, and
 * FConsumed counts what has been taken, for use in error messages. NextValue and EndOfList look at
 * the coming byte without taking it, whereas ReadValue takes it; a method that picks a decoder by
 * type therefore peeks first if that decoder reads its own type byte. Wrong types and a premature
 * end raise EReadError through Error.
 */
#include "platform/rtl/Reader.h"

#include <algorithm>
#include <cstring>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Extended80.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/StrUtils.h"

DEFINE_METACLASS(TReader)

namespace {
template <typename T>
T FromLittleEndian(const Byte* p) {
  // Assembling the bytes in an unsigned type makes the result independent of the host's byte
  // order; FE FF read as a 16-bit signed number gives 0xFFFE, that is -2.
  std::make_unsigned_t<T> u = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) u |= static_cast<std::make_unsigned_t<T>>(p[i]) << (8 * i);
  return static_cast<T>(u);
}
constexpr Cardinal ChunkSize = 64 * 1024;
}  // namespace

TReader::TReader(TStream* Stream, Integer BufSize) : TFiler(Stream, BufSize) {}

void TReader::Enter() {
  // The test comes before the increment, so a refused level leaves FDepth unchanged.
  if (FDepth >= MaxNesting) Error("Nesting too deep");
  ++FDepth;
}

TReader::~TReader() {
  // An exception leaving a destructor would end the program, so a failing seek is swallowed.
  try {
    FlushBuffer();
  } catch (...) {
    // A stream that cannot seek back keeps its position; nothing else to undo here.
  }
}

void TReader::DefineProperty(const AnsiString& Name, TReaderProc ReadData, TWriterProc, bool) {
  // FPropName is the property waiting for a reader. Clearing it before the callback marks it as
  // taken, so further define calls do not match it again.
  if (!FPropName.empty() && ReadData && SameText(Name, FPropName)) {
    FPropName.clear();
    ReadData(this);
  }
}

void TReader::DefineBinaryProperty(const AnsiString& Name, TStreamProc ReadData, TStreamProc, bool) {
  if (!FPropName.empty() && ReadData && SameText(Name, FPropName)) {
    FPropName.clear();
    const std::vector<Byte> bytes = ReadBinary();
    // The callback gets its own stream over a copy of the block, so however much it reads, this
    // reader already stands behind the block.
    TMemoryStream data;
    data.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
    data.SetPosition(0);
    ReadData(&data);
  }
}

void TReader::FlushBuffer() {
  // Moves the stream back over bytes buffered but not used: with 4096 buffered and 100 taken, it
  // seeks by -3996. FConsumed needs no change, as it never counted them.
  if (FBufEnd > FBufPos) FStream->Seek(FBufPos - FBufEnd, soCurrent);
  FBufPos = FBufEnd = 0;
}

void TReader::Error(const AnsiString& Message) const {
  throw EReadError(Message + " (at offset " + std::to_string(FConsumed) + ")");
}

void TReader::ValueError(TValueType Found, const char* Expected) const {
  Error(AnsiString("Invalid property value: ") + ValueTypeName(Found) + " found where " + Expected +
        " was expected");
}

// Overwrites the buffer, so it may be called only when FBufPos equals FBufEnd. False means that
// the stream gave nothing more.
bool TReader::FillBuffer() {
  FBufPos = 0;
  FBufEnd = FStream->Read(FBuffer.data(), static_cast<Integer>(FBuffer.size()));
  if (FBufEnd < 0) FBufEnd = 0;
  return FBufEnd > 0;
}

void TReader::Read(void* Buf, Integer Count) {
  auto* out = static_cast<Byte*>(Buf);
  while (Count > 0) {
    if (FBufPos == FBufEnd && !FillBuffer()) Error("Unexpected end of stream");
    // A request may span buffers: 10 bytes with 4 left copies 4, refills, then copies the other 6.
    const Integer n = std::min(Count, FBufEnd - FBufPos);
    std::memcpy(out, FBuffer.data() + FBufPos, static_cast<std::size_t>(n));
    FBufPos += n;
    FConsumed += n;
    out += n;
    Count -= n;
  }
}

// Consumes through the buffer instead of seeking, so a length running past the end of the stream
// is noticed.
void TReader::SkipBytes(Cardinal Count) {
  while (Count > 0) {
    if (FBufPos == FBufEnd && !FillBuffer()) Error("Unexpected end of stream");
    const auto n = std::min<Cardinal>(Count, static_cast<Cardinal>(FBufEnd - FBufPos));
    FBufPos += static_cast<Integer>(n);
    FConsumed += n;
    Count -= n;
  }
}

std::string TReader::ReadChars(Cardinal Count) {
  std::string s;
  while (s.size() < Count) {
    // Growing by at most ChunkSize per step lets a huge length in a short stream fail at the end
    // of the data, before memory for the full length is claimed.
    const std::size_t n = std::min<std::size_t>(Count - s.size(), ChunkSize);
    const std::size_t at = s.size();
    s.resize(at + n);
    Read(s.data() + at, static_cast<Integer>(n));
  }
  return s;
}

Cardinal TReader::ReadLength() {
  Byte b[4];
  Read(b, 4);
  return FromLittleEndian<Cardinal>(b);
}

TValueType TReader::ReadValue() {
  Byte b;
  Read(&b, 1);
  if (b > MaxValueType) Error("Unknown value type " + std::to_string(b));
  return static_cast<TValueType>(b);
}

TValueType TReader::NextValue() {
  if (FBufPos == FBufEnd && !FillBuffer()) Error("Unexpected end of stream");
  const Byte b = FBuffer[static_cast<std::size_t>(FBufPos)];
  if (b > MaxValueType) Error("Unknown value type " + std::to_string(b));
  return static_cast<TValueType>(b);
}

bool TReader::EndOfList() {
  if (FBufPos == FBufEnd && !FillBuffer()) Error("Unexpected end of stream");
  // Tests the raw byte instead of calling NextValue, because in a property list the next byte may
  // be the length of a name, which need not be a valid value type.
  return FBuffer[static_cast<std::size_t>(FBufPos)] == 0;
}

void TReader::CheckValue(TValueType Value) {
  const TValueType v = ReadValue();
  if (v != Value) ValueError(v, ValueTypeName(Value));
}

void TReader::ReadSignature() {
  char sig[4];
  Read(sig, 4);
  if (std::memcmp(sig, FilerSignature, 4) != 0) Error("Invalid stream format: no TPF0 signature");
}

void TReader::ReadPrefix(Set<TFilerFlag>& Flags, Integer& AChildPos) {
  Flags = {};
  AChildPos = 0;
  if (FBufPos == FBufEnd && !FillBuffer()) Error("Unexpected end of stream");
  const Byte b = FBuffer[static_cast<std::size_t>(FBufPos)];
  // The prefix is optional. A byte such as 0x0B lacks the high bits and stays unread for the next
  // reader; 0xF3 is taken and gives flag bits 3.
  if ((b & 0xF0) != 0xF0) return;
  ++FBufPos;
  ++FConsumed;
  Flags = Set<TFilerFlag>::FromBits(b & 0x07);
  if (Flags.Contains(TFilerFlag::ffChildPos)) AChildPos = ReadInteger();
}

Int64 TReader::ReadInt64() {
  const TValueType v = ReadValue();
  Byte b[8];
  switch (v) {
    // Narrow values are sign-extended: a vaInt8 byte of FF yields -1, not 255.
    case TValueType::vaInt8: Read(b, 1); return static_cast<std::int8_t>(b[0]);
    case TValueType::vaInt16: Read(b, 2); return FromLittleEndian<std::int16_t>(b);
    case TValueType::vaInt32: Read(b, 4); return FromLittleEndian<std::int32_t>(b);
    case TValueType::vaInt64: Read(b, 8); return FromLittleEndian<std::int64_t>(b);
    default: ValueError(v, "an integer");
  }
}

Integer TReader::ReadInteger() {
  // Refused by stored type, not by value: even a small number written as vaInt64 raises, so the
  // cast below cannot lose bits.
  if (NextValue() == TValueType::vaInt64) Error("Invalid property value: 64-bit integer where a 32-bit one was expected");
  return static_cast<Integer>(ReadInt64());
}

bool TReader::ReadBoolean() {
  const TValueType v = ReadValue();
  if (v == TValueType::vaTrue) return true;
  if (v == TValueType::vaFalse) return false;
  ValueError(v, "a Boolean");
}

AnsiChar TReader::ReadChar() {
  const AnsiString s = ReadString();
  if (s.size() != 1) Error("Invalid property value: a single character was expected");
  return s[0];
}

Extended TReader::ReadFloat() {
  // Only peeks, because the integer cases pass on to ReadInt64, which takes the type byte itself;
  // the other cases must call ReadValue first.
  const TValueType v = NextValue();
  Byte b[10];
  switch (v) {
    case TValueType::vaExtended: ReadValue(); Read(b, 10); return BytesToExtended(b);
    case TValueType::vaDouble:
    case TValueType::vaDate: {
      ReadValue();
      Read(b, 8);
      double d;
      const auto u = FromLittleEndian<std::uint64_t>(b);
      std::memcpy(&d, &u, 8);
      return d;
    }
    case TValueType::vaSingle: {
      ReadValue();
      Read(b, 4);
      float f;
      const auto u = FromLittleEndian<std::uint32_t>(b);
      std::memcpy(&f, &u, 4);
      return f;
    }
    // Currency is stored as an integer count of ten-thousandths: 12345 gives 1.2345.
    case TValueType::vaCurrency: ReadValue(); Read(b, 8); return FromLittleEndian<std::int64_t>(b) / 10000.0L;
    case TValueType::vaInt8:
    case TValueType::vaInt16:
    case TValueType::vaInt32:
    case TValueType::vaInt64: return static_cast<Extended>(ReadInt64());
    default: ReadValue(); ValueError(v, "a number");
  }
}

Single TReader::ReadSingle() { return static_cast<Single>(ReadFloat()); }
Double TReader::ReadDouble() { return static_cast<Double>(ReadFloat()); }
TDateTime TReader::ReadDate() { return static_cast<TDateTime>(ReadFloat()); }

Currency TReader::ReadCurrency() {
  // A stored currency is returned as its scaled integer and never passes through floating point,
  // so it stays exact.
  if (NextValue() == TValueType::vaCurrency) {
    ReadValue();
    Byte b[8];
    Read(b, 8);
    return FromLittleEndian<std::int64_t>(b);
  }
  const Extended f = ReadFloat() * 10000.0L;
  // The bound lies just under 2^63, about 9.22e18, which keeps the cast defined; written as a
  // negation, the test also rejects NaN.
  if (!(f > -9.2e18L && f < 9.2e18L)) Error("Invalid property value: currency out of range");
  // Rounds half away from zero, since the cast truncates: 1.23456 becomes 12345.6, then 12346.1,
  // then 12346.
  return static_cast<Currency>(f < 0 ? f - 0.5L : f + 0.5L);
}

// Expects the type byte to be taken already and passed as v; anything other than vaUTF8String is
// decoded as 16-bit units.
WideString TReader::ReadWideBody(TValueType v) {
  if (v == TValueType::vaUTF8String) return UTF8Decode(ReadChars(ReadLength()));
  const Cardinal n = ReadLength();
  // Keeps n * 2 within 32 bits; without it a length of 0x80000001 would wrap to 2 bytes and the
  // loop would index past them.
  if (n > 0x7FFFFFFFu / 2) Error("Invalid string length " + std::to_string(n));
  const std::string bytes = ReadChars(n * 2);
  WideString w(n, u'\0');
  for (Cardinal i = 0; i < n; ++i)
    w[i] = static_cast<char16_t>(static_cast<Byte>(bytes[2 * i]) | (static_cast<Byte>(bytes[2 * i + 1]) << 8));
  return w;
}

WideString TReader::ReadWideString() {
  const TValueType v = NextValue();
  // Wide forms are decoded directly; going through ReadString would convert them to AnsiString and
  // back, which can lose characters.
  if (v == TValueType::vaWString || v == TValueType::vaUTF8String) return ReadWideBody(ReadValue());
  return AnsiToWide(ReadString());
}

AnsiString TReader::ReadString() {
  const TValueType v = ReadValue();
  switch (v) {
    case TValueType::vaString: {
      Byte n;
      Read(&n, 1);
      return ReadChars(n);
    }
    case TValueType::vaLString: return ReadChars(ReadLength());
    case TValueType::vaWString:
    case TValueType::vaUTF8String: return WideToAnsi(ReadWideBody(v));
    default: ValueError(v, "a string");
  }
}

// Reads a string with no type byte, just a length byte and up to 255 characters. An empty result
// serves as the end mark of a set.
AnsiString TReader::ReadStr() {
  Byte n;
  Read(&n, 1);
  return ReadChars(n);
}

AnsiString TReader::ReadIdent() {
  const TValueType v = ReadValue();
  switch (v) {
    case TValueType::vaIdent: return ReadStr();
    // These words are stored as a bare type byte, so their text is supplied here and callers can
    // treat them like other identifiers.
    case TValueType::vaFalse: return "False";
    case TValueType::vaTrue: return "True";
    case TValueType::vaNil: return "nil";
    case TValueType::vaNull: return "Null";
    default: ValueError(v, "an identifier");
  }
}

std::vector<AnsiString> TReader::ReadSetNames() {
  CheckValue(TValueType::vaSet);
  std::vector<AnsiString> names;
  for (;;) {
    AnsiString s = ReadStr();
    if (s.empty()) break;
    names.push_back(std::move(s));
  }
  return names;
}

std::vector<Byte> TReader::ReadBinary() {
  CheckValue(TValueType::vaBinary);
  const std::string s = ReadChars(ReadLength());
  return std::vector<Byte>(s.begin(), s.end());
}

// Must take exactly the bytes the matching reader would, or everything after it is read out of
// step. It calls itself for nested values, and the nesting guard limits that depth.
void TReader::SkipValue() {
  TNesting nesting(*this);
  const TValueType v = ReadValue();
  switch (v) {
    // The type byte is the whole value, so nothing follows it.
    case TValueType::vaNull:
    case TValueType::vaFalse:
    case TValueType::vaTrue:
    case TValueType::vaNil: break;
    case TValueType::vaList:
      while (!EndOfList()) SkipValue();
      ReadListEnd();
      break;
    case TValueType::vaInt8: SkipBytes(1); break;
    case TValueType::vaInt16: SkipBytes(2); break;
    case TValueType::vaInt32:
    case TValueType::vaSingle: SkipBytes(4); break;
    case TValueType::vaInt64:
    case TValueType::vaDouble:
    case TValueType::vaDate:
    case TValueType::vaCurrency: SkipBytes(8); break;
    case TValueType::vaExtended: SkipBytes(10); break;
    case TValueType::vaString:
    case TValueType::vaIdent: {
      Byte n;
      Read(&n, 1);
      SkipBytes(n);
      break;
    }
    case TValueType::vaBinary:
    case TValueType::vaLString:
    case TValueType::vaUTF8String: SkipBytes(ReadLength()); break;
    case TValueType::vaWString: {
      const Cardinal n = ReadLength();
      if (n > 0x7FFFFFFFu / 2) Error("Invalid string length " + std::to_string(n));
      SkipBytes(n * 2);
      break;
    }
    case TValueType::vaSet:
      while (!ReadStr().empty()) {
      }
      break;
    case TValueType::vaCollection:
      while (!EndOfList()) {
        // Each item is an optional integer, which is read and dropped, then a list of name and
        // value pairs with its own end mark; one more end mark closes the collection.
        const TValueType n = NextValue();
        if (n == TValueType::vaInt8 || n == TValueType::vaInt16 || n == TValueType::vaInt32) ReadInteger();
        ReadListBegin();
        while (!EndOfList()) {
          ReadStr();  // property name
          SkipValue();
        }
        ReadListEnd();
      }
      ReadListEnd();
      break;
  }
}
