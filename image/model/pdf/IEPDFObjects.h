#pragma once
// PDF values, each writing its own PDF text to a stream. Arrays and dictionaries own their items
// unless an item is Shared (another owner frees it); a stream object owns its data and dictionary.
// All text is 8-bit and lines end with a single line feed.
#include <memory>
#include <utility>
#include <vector>

#include "platform/rtl/Object.h"

class TStream;

class TIEPDFObject : public TObject {
  DECLARE_METACLASS(TIEPDFObject, TObject)
 public:
  ~TIEPDFObject() override = default;
  virtual void Write(TStream& Stream) = 0;

  // 1, 2, 3 ... in order of registration as an indirect object (IEPDFAddObject); 0 before.
  Integer ObjectNumber = 0;
  // Where the object was last written; for registered objects the line "N 0 obj".
  Integer Position = 0;
  // True when arrays and dictionaries holding the object must not free it.
  bool Shared = false;
};

// Frees an item of an array or dictionary unless it is Shared.
struct TIEPDFItemDeleter {
  void operator()(TIEPDFObject* Obj) const {
    if (Obj && !Obj->Shared) delete Obj;
  }
};
using TIEPDFItem = std::unique_ptr<TIEPDFObject, TIEPDFItemDeleter>;

// "5 0 R"
class TIEPDFRefObject : public TIEPDFObject {
  DECLARE_METACLASS(TIEPDFRefObject, TIEPDFObject)
 public:
  TIEPDFRefObject(Integer ARefNumber, Integer AGeneration) : RefNumber(ARefNumber), Generation(AGeneration) {}
  void Write(TStream& Stream) override;
  Integer RefNumber;
  Integer Generation;
};

class TIEPDFBooleanObject : public TIEPDFObject {
  DECLARE_METACLASS(TIEPDFBooleanObject, TIEPDFObject)
 public:
  explicit TIEPDFBooleanObject(bool AValue) : Value(AValue) {}
  void Write(TStream& Stream) override;
  bool Value;
};

// Written by IEPDFNumberText: never with an exponent, always with a point.
class TIEPDFNumericObject : public TIEPDFObject {
  DECLARE_METACLASS(TIEPDFNumericObject, TIEPDFObject)
 public:
  explicit TIEPDFNumericObject(double AValue) : Value(AValue) {}
  void Write(TStream& Stream) override;
  double Value;
};

// "(...)" with \b \t \n \f \r \( \) \\ escaped.
class TIEPDFStringObject : public TIEPDFObject {
  DECLARE_METACLASS(TIEPDFStringObject, TIEPDFObject)
 public:
  explicit TIEPDFStringObject(AnsiString AValue) : Value(std::move(AValue)) {}
  void Write(TStream& Stream) override;
  AnsiString Value;
};

// "/Name" with bytes outside "!".."~" written as "#XX".
class TIEPDFNameObject : public TIEPDFObject {
  DECLARE_METACLASS(TIEPDFNameObject, TIEPDFObject)
 public:
  explicit TIEPDFNameObject(AnsiString AName) : Name(std::move(AName)) {}
  void Write(TStream& Stream) override;
  AnsiString Name;
};

// "[" each item and a blank "]"
class TIEPDFArrayObject : public TIEPDFObject {
  DECLARE_METACLASS(TIEPDFArrayObject, TIEPDFObject)
 public:
  TIEPDFArrayObject() = default;
  void Write(TStream& Stream) override;
  // Takes Obj over (unless it is Shared); answers it.
  TIEPDFObject* Add(TIEPDFObject* Obj);
  Integer Count() const { return Integer(Items.size()); }
  std::vector<TIEPDFItem> Items;
};

// "<< " then "/Key value" lines in insertion order, then ">>". Keys are written unescaped.
class TIEPDFDictionaryObject : public TIEPDFObject {
  DECLARE_METACLASS(TIEPDFDictionaryObject, TIEPDFObject)
 public:
  TIEPDFDictionaryObject() = default;
  void Write(TStream& Stream) override;
  // Appends Key with Obj, taken over (unless it is Shared); answers Obj.
  TIEPDFObject* Add(const AnsiString& Key, TIEPDFObject* Obj);
  // The index of Key, -1 when absent.
  Integer IndexOf(const AnsiString& Key) const;
  TIEPDFObject* Find(const AnsiString& Key) const;
  // Frees the entry's value and removes the entry; raises EStringListError for a bad index.
  void Delete(Integer Index);
  Integer Count() const { return Integer(Items.size()); }
  std::vector<std::pair<AnsiString, TIEPDFItem>> Items;
};

// The dictionary, "stream", the data bytes, "endstream". The dictionary's "Length" is rewritten
// from the data's size on every write.
class TIEPDFStreamObject : public TIEPDFObject {
  DECLARE_METACLASS(TIEPDFStreamObject, TIEPDFObject)
 public:
  TIEPDFStreamObject();
  // A copy of Size bytes of AData.
  TIEPDFStreamObject(const void* AData, Integer ASize);
  void Write(TStream& Stream) override;
  Integer Size() const { return Integer(Data.size()); }
  std::vector<Byte> Data;
  std::unique_ptr<TIEPDFDictionaryObject> Dictionary;
};

// The shortest decimal form with at most 15 significant digits, "." as separator, no exponent and no
// point for whole values. Values that are not finite, which PDF cannot hold, are written as 0.
AnsiString IEPDFNumberText(double Value);
