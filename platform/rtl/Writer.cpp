/*
 * Encodes single values into the binary form format and gathers the bytes in FBuffer before they
 * reach FStream. The value methods first send a type tag through WriteValue and then the payload,
 * numbers with the low byte first; names, lengths and the signature go out untagged. Everything
 * passes through Write, which alone fills the buffer, and FlushBuffer hands the filled part to the
 * stream. The stream must therefore still exist at the last flush, at the latest in the
 * destructor.
 */
#include "platform/rtl/Writer.h"

#include <cstring>
#include <limits>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Extended80.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/StrUtils.h"

DEFINE_METACLASS(TWriter)

namespace {
template <typename T>
void ToLittleEndian(T v, Byte* p) {
  // The unsigned type makes the shifts plain bit moves for negative values too, whatever the
  // machine's byte order: a 16-bit -2 becomes 0xFFFE and is stored as FE FF.
  auto u = static_cast<std::make_unsigned_t<T>>(v);
  for (std::size_t i = 0; i < sizeof(T); ++i) p[i] = static_cast<Byte>(u >> (8 * i));
}
}  // namespace

TWriter::TWriter(TStream* Stream, Integer BufSize) : TFiler(Stream, BufSize) {}

TWriter::~TWriter() {
  try {
    FlushBuffer();
  } catch (...) {
    // A destructor cannot report a failing stream; WriteComponent flushes explicitly before.
  }
}

void TWriter::DefineProperty(const AnsiString& Name, TReaderProc, TWriterProc WriteData, bool HasData) {
  if (HasData && WriteData) {
    WritePropName(Name);
    WriteData(this);
  }
}

void TWriter::DefineBinaryProperty(const AnsiString& Name, TStreamProc, TStreamProc WriteData, bool HasData) {
  if (HasData && WriteData) {
    // The length goes before the bytes, so they are gathered in memory first; if WriteData throws,
    // not even the name has been written.
    TMemoryStream data;
    WriteData(&data);
    WritePropName(Name);
    WriteBinary(data.Memory(), static_cast<Cardinal>(data.Size()));
  }
}

void TWriter::FlushBuffer() {
  if (FBufPos > 0) {
    const Integer n = FBufPos;
    // Reset before the write: when the stream throws, the buffer counts as empty and a later flush
    // does not send the same bytes again.
    FBufPos = 0;
    FStream->WriteBuffer(FBuffer.data(), n);
  }
}

void TWriter::Write(const void* Buf, Integer Count) {
  const auto* in = static_cast<const Byte*>(Buf);
  while (Count > 0) {
    // A full buffer is flushed only when more bytes come. With 4096 bytes and FBufPos at 4090, a
    // 10-byte write copies 6, flushes, then copies 4.
    if (FBufPos == static_cast<Integer>(FBuffer.size())) FlushBuffer();
    const Integer n = std::min(Count, static_cast<Integer>(FBuffer.size()) - FBufPos);
    std::memcpy(FBuffer.data() + FBufPos, in, static_cast<std::size_t>(n));
    FBufPos += n;
    in += n;
    Count -= n;
  }
}

void TWriter::WriteValue(TValueType Value) {
  const Byte b = static_cast<Byte>(Value);
  Write(&b, 1);
}

void TWriter::WriteSignature() { Write(FilerSignature, 4); }

void TWriter::WritePrefix(Set<TFilerFlag> Flags, Integer AChildPos) {
  if (Flags.Empty()) return;
  // The high nibble 0xF marks the prefix, so the flag bits must fit in the low four: bits 0x02
  // give 0xF2.
  const Byte b = static_cast<Byte>(0xF0 | Flags.Bits());
  Write(&b, 1);
  if (Flags.Contains(TFilerFlag::ffChildPos)) WriteInteger(AChildPos);
}

void TWriter::WriteLength(Cardinal Value) {
  Byte b[4];
  ToLittleEndian(Value, b);
  Write(b, 4);
}

// The first range that holds the value decides the size: 200 is too big for 8 signed bits and goes
// out as vaInt16, C8 00.
void TWriter::WriteInteger(Int64 Value) {
  Byte b[8];
  if (Value >= -128 && Value <= 127) {
    WriteValue(TValueType::vaInt8);
    b[0] = static_cast<Byte>(Value);
    Write(b, 1);
  } else if (Value >= -32768 && Value <= 32767) {
    WriteValue(TValueType::vaInt16);
    ToLittleEndian(static_cast<std::int16_t>(Value), b);
    Write(b, 2);
  } else if (Value >= std::numeric_limits<std::int32_t>::min() && Value <= std::numeric_limits<std::int32_t>::max()) {
    WriteValue(TValueType::vaInt32);
    ToLittleEndian(static_cast<std::int32_t>(Value), b);
    Write(b, 4);
  } else {
    WriteValue(TValueType::vaInt64);
    ToLittleEndian(Value, b);
    Write(b, 8);
  }
}

void TWriter::WriteBoolean(bool Value) { WriteValue(Value ? TValueType::vaTrue : TValueType::vaFalse); }

void TWriter::WriteChar(AnsiChar Value) { WriteString(AnsiString(1, Value)); }

void TWriter::WriteFloat(Extended Value) {
  WriteValue(TValueType::vaExtended);
  Byte b[10];
  ExtendedToBytes(Value, b);
  Write(b, 10);
}

void TWriter::WriteSingle(Single Value) {
  WriteValue(TValueType::vaSingle);
  std::uint32_t u;
  std::memcpy(&u, &Value, 4);
  Byte b[4];
  ToLittleEndian(u, b);
  Write(b, 4);
}

// A double and a date share one layout: the tag, then the IEEE double little-endian.
void TWriter::WriteDoubleValue(TValueType Tag, Double Value) {
  WriteValue(Tag);
  std::uint64_t u;
  std::memcpy(&u, &Value, 8);
  Byte b[8];
  ToLittleEndian(u, b);
  Write(b, 8);
}

void TWriter::WriteDouble(Double Value) { WriteDoubleValue(TValueType::vaDouble, Value); }

void TWriter::WriteDate(TDateTime Value) { WriteDoubleValue(TValueType::vaDate, Value); }

void TWriter::WriteCurrency(Currency Value) {
  WriteValue(TValueType::vaCurrency);
  Byte b[8];
  ToLittleEndian(Value, b);
  Write(b, 8);
}

void TWriter::WriteString(const AnsiString& Value) {
  // One length byte reaches to 255; a string of 256 bytes takes the long form with the length 00
  // 01 00 00.
  if (Value.size() <= 255) {
    WriteValue(TValueType::vaString);
    const Byte n = static_cast<Byte>(Value.size());
    Write(&n, 1);
  } else {
    // Write takes a signed count; checking before the tag leaves nothing half written.
    if (Value.size() > 0x7FFFFFFFu) throw EWriteError("String too long to store");
    WriteValue(TValueType::vaLString);
    WriteLength(static_cast<Cardinal>(Value.size()));
  }
  Write(Value.data(), static_cast<Integer>(Value.size()));
}

void TWriter::WriteWideString(const WideString& Value) {
  // The length counts 16-bit units, not bytes; the limit keeps twice that number below 2^31.
  if (Value.size() > 0x3FFFFFFFu) throw EWriteError("String too long to store");
  WriteValue(TValueType::vaWString);
  WriteLength(static_cast<Cardinal>(Value.size()));
  for (char16_t c : Value) {
    Byte b[2];
    ToLittleEndian(static_cast<std::uint16_t>(c), b);
    Write(b, 2);
  }
}

void TWriter::WriteUTF8String(const std::string& Value) {
  if (Value.size() > 0x7FFFFFFFu) throw EWriteError("String too long to store");
  WriteValue(TValueType::vaUTF8String);
  WriteLength(static_cast<Cardinal>(Value.size()));
  Write(Value.data(), static_cast<Integer>(Value.size()));
}

void TWriter::WriteStr(const AnsiString& Value) {
  if (Value.size() > 255) throw EWriteError("Name too long to store: " + Value.substr(0, 40) + "...");
  const Byte n = static_cast<Byte>(Value.size());
  Write(&n, 1);
  Write(Value.data(), n);
}

void TWriter::WriteIdent(const AnsiString& Ident) {
  if (SameText(Ident, "False")) WriteValue(TValueType::vaFalse);
  else if (SameText(Ident, "True")) WriteValue(TValueType::vaTrue);
  else if (SameText(Ident, "nil")) WriteValue(TValueType::vaNil);
  else if (SameText(Ident, "Null")) WriteValue(TValueType::vaNull);
  else {
    WriteValue(TValueType::vaIdent);
    WriteStr(Ident);
  }
}

void TWriter::WriteSetNames(const std::vector<AnsiString>& Names) {
  WriteValue(TValueType::vaSet);
  for (const AnsiString& n : Names) WriteStr(n);
  // The empty name, a single 0 byte, ends the set, so no name in the list may be empty; an empty
  // set is the tag and this byte.
  WriteStr("");
}

void TWriter::WriteBinary(const void* Data, Cardinal Count) {
  if (Count > 0x7FFFFFFFu) throw EWriteError("Binary value too long to store");
  WriteValue(TValueType::vaBinary);
  WriteLength(Count);
  Write(Data, static_cast<Integer>(Count));
}
