#pragma once
// TReader: reads the binary form format from a stream. The primitives read one tagged value each
// and accept the neighbouring encodings a writer may have chosen (any integer width, any float
// tag, any string tag). Nothing read from the stream is trusted: an unknown tag, a wrong tag, a
// length past the end or a truncated stream raise EReadError.
#include "platform/rtl/Filer.h"
#include "platform/rtl/Set.h"

class TCollection;
struct TPropInfo;

class TReader : public TFiler {
  DECLARE_METACLASS(TReader, TFiler)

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

  // Reads a whole component stream: the signature, the root's header, its properties and
  // children; then resolves the component references by name and calls Loaded on every component
  // read, in reading order. With Root null the root is created from its registered class (and
  // freed again when reading fails). On failure nothing read stays half-built: a component whose
  // reading failed is freed, and those read before it stay with their owners.
  TComponent* ReadRootComponent(TComponent* Root);
  // One component header and body. Null creates the component from its registered class, owned
  // by Owner() and given Parent() as its parent.
  TComponent* ReadComponent(TComponent* Component);
  // The properties, then the children, of Instance (what TComponent::ReadState does).
  void ReadData(TComponent* Instance);
  // One property: its (dotted) name, then its value. Names that no published property has are
  // offered to the target's DefineProperties before "Property X does not exist" is raised.
  void ReadProperty(TPersistent* Instance);
  void ReadCollection(TCollection* Collection);

  TComponent* Owner() const { return FOwner; }
  void SetOwner(TComponent* Value) { FOwner = Value; }
  TComponent* Parent() const { return FParent; }
  void SetParent(TComponent* Value) { FParent = Value; }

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
  // A component reference waiting for the whole stream to be read: references may point at
  // components further down. The list belongs to this read (not to a global list): a reference
  // names a component of this root, or of another root found through FindGlobalComponent when the
  // read ends; one that resolves nowhere stays nil. Nothing then outlives the read that could
  // point at a component freed later.
  struct TFixup {
    TPersistent* Instance;
    const TPropInfo* Prop;
    AnsiString Name;
  };
  void ReadPropValue(TPersistent* Instance, const TPropInfo& Prop, const AnsiString& Path);
  TComponent* FindReference(const AnsiString& Name) const;
  void ResolveFixups();
  // Leaves the components recorded from Mark on: their reading stops, they get no Loaded.
  void Abandon(std::size_t Mark);
  void SetCompName(TComponent* Component, const AnsiString& Name);
  bool FillBuffer();
  Int64 FConsumed = 0;
  int FDepth = 0;
  // The name of a property no published property matched, offered to DefineProperties; cleared
  // by the DefineProperty call that reads it.
  AnsiString FPropName;
  TComponent* FOwner = nullptr;
  TComponent* FParent = nullptr;
  std::vector<TFixup> FFixups;
  std::vector<TComponent*> FLoaded;  // components read, in order, waiting for Loaded
};
