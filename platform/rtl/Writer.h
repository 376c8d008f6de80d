#pragma once
// TWriter: writes the binary form format to a stream. Each primitive writes one tagged value in
// its smallest encoding (integers in 8, 16, 32 or 64 bits; strings short or long).
#include "platform/rtl/Filer.h"
#include "platform/rtl/Set.h"

class TCollection;
struct TPropInfo;

class TWriter : public TFiler {
  DECLARE_METACLASS(TWriter, TFiler)

 public:
  explicit TWriter(TStream* Stream, Integer BufSize = 4096);
  // Writes what is still buffered.
  ~TWriter() override;

  void DefineProperty(const AnsiString& Name, TReaderProc ReadData, TWriterProc WriteData,
                      bool HasData) override;
  void DefineBinaryProperty(const AnsiString& Name, TStreamProc ReadData, TStreamProc WriteData,
                            bool HasData) override;
  void FlushBuffer() override;

  void Write(const void* Buf, Integer Count);
  void WriteValue(TValueType Value);
  void WriteListBegin() { WriteValue(TValueType::vaList); }
  void WriteListEnd() { WriteValue(TValueType::vaNull); }
  void WriteSignature();
  void WritePrefix(Set<TFilerFlag> Flags, Integer AChildPos);

  void WriteInteger(Int64 Value);
  void WriteBoolean(bool Value);
  void WriteChar(AnsiChar Value);
  void WriteFloat(Extended Value);
  void WriteSingle(Single Value);
  void WriteDouble(Double Value);
  void WriteCurrency(Currency Value);
  void WriteDate(TDateTime Value);
  void WriteString(const AnsiString& Value);
  void WriteWideString(const WideString& Value);
  void WriteUTF8String(const std::string& Value);
  // "False", "True", "nil" and "Null" are written as their own tags.
  void WriteIdent(const AnsiString& Ident);
  // Untagged short string; a name longer than 255 bytes raises EWriteError.
  void WriteStr(const AnsiString& Value);
  void WriteSetNames(const std::vector<AnsiString>& Names);
  void WriteBinary(const void* Data, Cardinal Count);

  // A whole component stream: signature, then the root with its properties and children.
  void WriteRootComponent(TComponent* Root) { WriteDescendent(Root, nullptr); }
  // As WriteRootComponent, leaving out what equals Ancestor (a root of the class Root descends
  // from): equal property values, and the inherited children are marked "inherited".
  void WriteDescendent(TComponent* Root, TComponent* Ancestor);
  void WriteComponent(TComponent* Component);
  // Header, properties and children of Instance (what TComponent::WriteState does).
  void WriteData(TComponent* Instance);
  // The published properties that differ from their default (or from the ancestor's), then the
  // defined ones.
  void WriteProperties(TPersistent* Instance);
  void WriteCollection(TCollection* Value);
  // The properties of one collection item, named without the path of the object being written (for
  // collections that a class stores itself).
  void WriteItemProperties(TPersistent* Item);

  // A property name, prefixed with the path of the object being written ("Font.").
  void WritePropName(const AnsiString& Name) { WriteStr(FPropPath + Name); }

 protected:
  void WriteLength(Cardinal Value);
  AnsiString FPropPath;

 private:
  void WriteProperty(TPersistent* Instance, const TPropInfo& Prop);
  void WriteDoubleValue(TValueType Tag, Double Value);
  // The name a reference is written with: plain for components of the root being written,
  // "Owner.Name" for others; "" for one that cannot be named.
  AnsiString ReferenceName(TComponent* Component) const;
  TComponent* FRootAncestor = nullptr;
};
