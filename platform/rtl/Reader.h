#pragma once
// TReader: reads the binary form format from a stream. The primitives read one tagged value each
// and accept the neighbouring encodings a writer may have chosen (any integer width, any float
// tag, any string tag). Nothing read from the stream is trusted: an unknown tag, a wrong tag, a
// length past the end or a truncated stream raise EReadError.
#include "platform/rtl/Filer.h"
#include "platform/rtl/Set.h"

class TReader : public TFiler {
  DECLARE_CLASS(TReader, TFiler)

 public:
  explicit TReader(TStream* Stream, Integer BufSize = 4096);
  // Gives back the bytes read ahead into the buffer, so the stream stands just after the data read.
  ~TReader() override;

  void DefineProperty(const AnsiString& Name, TReaderProc ReadData, TWriterProc WriteData,
                      bool HasData) override;
  void DefineBinaryProperty(const AnsiString& Name, TStreamProc ReadData, TStreamProc WriteData,
                            bool HasData) override;
  void FlushBuffer() override;

  // Raw bytes, untagged.
  void Read(void* Buf, Integer Count);
  // The next tag; raises for a byte that is no tag of the format.
  TValueType ReadValue();
  TValueType NextValue();
  // True at a vaNull; looks at the byte without judging it, since a component header's flag byte
  // may stand where a list could end.
  bool EndOfList();
  void CheckValue(TValueType Value);
  void ReadListBegin() { CheckValue(TValueType::vaList); }
  void ReadListEnd() { CheckValue(TValueType::vaNull); }
  void ReadSignature();
  // The flags byte (0xF0 | flags) and child position that may open a component header.
  void ReadPrefix(Set<TFilerFlag>& Flags, Integer& AChildPos);

  Integer ReadInteger();
  Int64 ReadInt64();
  bool ReadBoolean();
  AnsiChar ReadChar();
  Extended ReadFloat();
  Single ReadSingle();
  Double ReadDouble();
  Currency ReadCurrency();
  TDateTime ReadDate();
  // 8-bit text: wide and UTF-8 strings are converted to the system's code page.
  AnsiString ReadString();
  WideString ReadWideString();
  // An identifier; the tags vaFalse, vaTrue, vaNil and vaNull read as "False", "True", "nil", "Null".
  AnsiString ReadIdent();
  // An untagged short string (length byte + text): property, class and component names.
  AnsiString ReadStr();
  // The member names of a set value, in stream order.
  std::vector<AnsiString> ReadSetNames();
  // The bytes of a vaBinary value.
  std::vector<Byte> ReadBinary();
  // Skips one value of any type, lists and collections included.
  void SkipValue();

  // Offset of the next byte to read from where the reader started; for messages.
  Int64 Offset() const { return FConsumed; }

  // Lists, collections and components nest; a guard on each level keeps a hostile stream from
  // exhausting the call stack.
  static constexpr int MaxNesting = 200;
  struct TNesting {
    explicit TNesting(TReader& r) : R(r) { R.Enter(); }
    ~TNesting() { R.Leave(); }
    TReader& R;
  };

 protected:
  void Enter();
  void Leave() { --FDepth; }
  [[noreturn]] void Error(const AnsiString& Message) const;
  [[noreturn]] void ValueError(TValueType Found, const char* Expected) const;
  // Reads Count bytes of text whose length came from the stream, growing the result only as data
  // arrives so a huge length cannot allocate more than the stream holds.
  std::string ReadChars(Cardinal Count);
  Cardinal ReadLength();
  WideString ReadWideBody(TValueType v);
  void SkipBytes(Cardinal Count);

 private:
  bool FillBuffer();
  Int64 FConsumed = 0;
  int FDepth = 0;
  // The name of a property no published property matched, offered to DefineProperties; cleared
  // by the DefineProperty call that reads it.
  AnsiString FPropName;
};
