/*
 * Turns a tree of PDF values into text: containers write their own brackets and call Write on each
 * item, down to the simple values. Arrays and dictionaries hold their items through a deleter that
 * spares Shared ones, so an object that is not Shared may sit in only one container. Strings,
 * names and numbers are put into PDF syntax here, while dictionary keys go out as given.
 */
#include "image/model/pdf/IEPDFObjects.h"

#include <cmath>

#include "image/model/core/IETextRoutines.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatToText.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/List.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Stream.h"

DEFINE_METACLASS(TIEPDFObject)
DEFINE_METACLASS(TIEPDFRefObject)
DEFINE_METACLASS(TIEPDFBooleanObject)
DEFINE_METACLASS(TIEPDFNumericObject)
DEFINE_METACLASS(TIEPDFStringObject)
DEFINE_METACLASS(TIEPDFNameObject)
DEFINE_METACLASS(TIEPDFArrayObject)
DEFINE_METACLASS(TIEPDFDictionaryObject)
DEFINE_METACLASS(TIEPDFStreamObject)

AnsiString IEPDFNumberText(double Value) {
  const TFloatRec r = FloatToDecimal(Value, 15, 9999);
  // Zero has no digits and ends here as well.
  if (r.NaN || r.Infinite || r.Digits.empty()) return "0";
  // Value = 0.Digits x 10^Exponent, written out in fixed form.
  const Integer count = Integer(r.Digits.size());
  AnsiString text = r.Negative ? "-" : "";
  // The three cases place the point before, after or inside the digits. Digits "5" with Exponent
  // -1 give 0.05, "12" with 4 give 1200, and "125" with 2 give 12.5.
  if (r.Exponent <= 0) {
    text += "0.";
    text.append(std::size_t(-r.Exponent), '0');
    text += r.Digits;
  } else if (r.Exponent >= count) {
    text += r.Digits;
    text.append(std::size_t(r.Exponent - count), '0');
  } else {
    text += r.Digits.substr(0, std::size_t(r.Exponent));
    text += '.';
    text += r.Digits.substr(std::size_t(r.Exponent));
  }
  return text;
}

void TIEPDFRefObject::Write(TStream& Stream) {
  IEWriteText(Stream, IntToStr(RefNumber) + " " + IntToStr(Generation) + " R");
}

void TIEPDFBooleanObject::Write(TStream& Stream) { IEWriteText(Stream, Value ? "true" : "false"); }

void TIEPDFNumericObject::Write(TStream& Stream) { IEWriteText(Stream, IEPDFNumberText(Value)); }

// Parentheses are escaped even when they balance, so the string cannot end early. A bare carriage
// return would be read back as a line feed, hence its escape. Other bytes go out unchanged.
void TIEPDFStringObject::Write(TStream& Stream) {
  AnsiString text = "(";
  for (const char c : Value) {
    switch (Byte(c)) {
      case 8: text += "\\b"; break;
      case 9: text += "\\t"; break;
      case 10: text += "\\n"; break;
      case 12: text += "\\f"; break;
      case 13: text += "\\r"; break;
      case '(': text += "\\("; break;
      case ')': text += "\\)"; break;
      case '\\': text += "\\\\"; break;
      default: text += c;
    }
  }
  IEWriteText(Stream, text + ")");
}

void TIEPDFNameObject::Write(TStream& Stream) {
  static const char hex[] = "0123456789ABCDEF";
  AnsiString text = "/";
  for (const char c : Name) {
    const Byte b = Byte(c);
    // A blank, byte 32, becomes "#20"; written as it is, it would end the name.
    if (b < '!' || b > '~') {
      text += '#';
      text += hex[b >> 4];
      text += hex[b & 15];
    } else {
      text += c;
    }
  }
  IEWriteText(Stream, text);
}

TIEPDFObject* TIEPDFArrayObject::Add(TIEPDFObject* Obj) {
  Items.emplace_back(Obj);
  return Obj;
}

void TIEPDFArrayObject::Write(TStream& Stream) {
  IEWriteText(Stream, "[");
  for (const TIEPDFItem& item : Items) {
    item->Write(Stream);
    IEWriteText(Stream, " ");
  }
  IEWriteText(Stream, "]");
}

TIEPDFObject* TIEPDFDictionaryObject::Add(const AnsiString& Key, TIEPDFObject* Obj) {
  // Existing keys are not looked for: adding a key twice writes it twice, and IndexOf and Find
  // answer the first.
  Items.emplace_back(Key, TIEPDFItem(Obj));
  return Obj;
}

Integer TIEPDFDictionaryObject::IndexOf(const AnsiString& Key) const {
  for (std::size_t i = 0; i < Items.size(); ++i)
    if (Items[i].first == Key) return Integer(i);
  return -1;
}

TIEPDFObject* TIEPDFDictionaryObject::Find(const AnsiString& Key) const {
  const Integer i = IndexOf(Key);
  return i < 0 ? nullptr : Items[std::size_t(i)].second.get();
}

void TIEPDFDictionaryObject::Delete(Integer Index) {
  if (Index < 0 || Index >= Count()) throw EStringListError(Format(SListIndexError, {Index}));
  // Erasing frees a value that is not Shared, so a pointer got earlier from Find ends here.
  Items.erase(Items.begin() + Index);
}

void TIEPDFDictionaryObject::Write(TStream& Stream) {
  IEWriteText(Stream, "<< ");
  for (auto& [key, value] : Items) {
    IEWriteText(Stream, "/" + key + " ");
    value->Write(Stream);
    IEWriteText(Stream, "\n");
  }
  IEWriteText(Stream, ">>");
}

TIEPDFStreamObject::TIEPDFStreamObject() : Dictionary(std::make_unique<TIEPDFDictionaryObject>()) {
  // Added at once, so that Write finds an entry to replace; the 0 is only a placeholder until
  // then.
  Dictionary->Add("Length", new TIEPDFNumericObject(0));
}

TIEPDFStreamObject::TIEPDFStreamObject(const void* AData, Integer ASize) : TIEPDFStreamObject() {
  if (ASize > 0) Data.assign(static_cast<const Byte*>(AData), static_cast<const Byte*>(AData) + ASize);
}

void TIEPDFStreamObject::Write(TStream& Stream) {
  // The length entry keeps its place among the keys; its value follows the data.
  const Integer at = Dictionary->IndexOf("Length");
  // If the Length entry has been removed, the index is -1 and Delete raises EStringListError.
  Dictionary->Delete(at);
  // A new value object goes in at the old index, so pointers to the former length value must not
  // be kept across a write.
  Dictionary->Items.emplace(Dictionary->Items.begin() + at, "Length", TIEPDFItem(new TIEPDFNumericObject(Size())));
  Dictionary->Write(Stream);
  IEWriteText(Stream, "\nstream\n");
  if (!Data.empty()) Stream.WriteBuffer(Data.data(), Size());
  // The line feed before endstream is not part of the data and is not counted in Length.
  IEWriteText(Stream, "\nendstream");
}
