#include "controls/editors/values/VariantStream.h"

#include <limits>

#include "controls/editors/values/StreamValues.h"
#include "platform/rtl/Extended80.h"

namespace {

enum TVariantTag : Byte {
  tagNull = 0, tagArray = 1, tagShortInt = 2, tagSmallint = 3, tagInteger = 4, tagExtended = 5,
  tagShortString = 6, tagFalse = 8, tagTrue = 9, tagLongString = 12, tagEmpty = 13, tagSingle = 15,
  tagCurrency = 16, tagDate = 17, tagOleStr = 18, tagInt64 = 19
};

template <typename T>
T Read(TStream* AStream) {
  T value;
  AStream->ReadBuffer(&value, sizeof value);
  return value;
}

template <typename T>
void Write(TStream* AStream, T value) {
  AStream->WriteBuffer(&value, sizeof value);
}

Int64 ReadTaggedInteger(TStream* AStream) {
  switch (Read<Byte>(AStream)) {
    case tagShortInt: return Read<ShortInt>(AStream);
    case tagSmallint: return Read<SmallInt>(AStream);
    case tagInteger: return Read<Integer>(AStream);
    case tagInt64: return Read<Int64>(AStream);
    default: uiStreamReadError();
  }
}

void WriteInteger(TStream* AStream, Int64 value) {
  if (value >= -128 && value <= 127) {
    Write<Byte>(AStream, tagShortInt);
    Write<ShortInt>(AStream, static_cast<ShortInt>(value));
  } else if (value >= -32768 && value <= 32767) {
    Write<Byte>(AStream, tagSmallint);
    Write<SmallInt>(AStream, static_cast<SmallInt>(value));
  } else if (value >= std::numeric_limits<Integer>::min() && value <= std::numeric_limits<Integer>::max()) {
    Write<Byte>(AStream, tagInteger);
    Write<Integer>(AStream, static_cast<Integer>(value));
  } else {
    Write<Byte>(AStream, tagInt64);
    Write<Int64>(AStream, value);
  }
}

void WriteText(TStream* AStream, const AnsiString& s) {
  if (s.size() <= 255) {
    Write<Byte>(AStream, tagShortString);
    Write<Byte>(AStream, static_cast<Byte>(s.size()));
    if (!s.empty()) AStream->WriteBuffer(s.data(), static_cast<Integer>(s.size()));
  } else {
    Write<Byte>(AStream, tagLongString);
    WriteStreamString(AStream, s);
  }
}

Variant ReadVariant(TStream* AStream, Integer depth) {
  switch (Byte tag = Read<Byte>(AStream)) {
    case tagNull: return Null();
    case tagArray: {
      if (depth >= kMaxVariantStreamDepth) uiStreamReadError();
      Int64 count = ReadTaggedInteger(AStream);
      // Every element takes at least its tag byte.
      uiCheckStreamHolds(AStream, count, 1);
      Variant a = VarArrayCreate({0, static_cast<Integer>(count - 1)}, varVariant);
      for (Integer i = 0; i < count; ++i) VarArrayPut(a, ReadVariant(AStream, depth + 1), {i});
      return a;
    }
    case tagShortInt: return Variant(Read<ShortInt>(AStream));
    case tagSmallint: return Variant(Read<SmallInt>(AStream));
    case tagInteger: return Variant(Read<Integer>(AStream));
    case tagInt64: return Variant(Read<Int64>(AStream));
    case tagExtended: return Variant(static_cast<double>(ReadStreamExtended(AStream)));
    case tagShortString: {
      Byte length = Read<Byte>(AStream);
      uiCheckStreamHolds(AStream, length, 1);
      AnsiString s(length, '\0');
      if (length > 0) AStream->ReadBuffer(s.data(), length);
      return Variant(std::move(s));
    }
    case tagLongString: return Variant(ReadStreamString(AStream));
    case tagOleStr: return Variant(ReadStreamWideString(AStream));
    case tagFalse: return Variant(false);
    case tagTrue: return Variant(true);
    case tagEmpty: return Variant();
    case tagSingle: return Variant(Read<float>(AStream));
    case tagCurrency: return VarFromCurrency(Read<Int64>(AStream));
    case tagDate: return VarFromDateTime(Read<double>(AStream));
    default: (void)tag; uiStreamReadError();
  }
}

}  // namespace

Variant ReadStreamVariant(TStream* AStream) { return ReadVariant(AStream, 0); }
void ReadStreamVariant(TStream* AStream, Variant& V) { V = ReadVariant(AStream, 0); }

void WriteStreamVariant(TStream* AStream, const Variant& V) {
  const Variant& v = V.Deref();
  if (VarIsArray(v)) {
    if (VarArrayDimCount(v) != 1) uiStreamWriteError();
    Integer low = VarArrayLowBound(v, 1), high = VarArrayHighBound(v, 1);
    Write<Byte>(AStream, tagArray);
    WriteInteger(AStream, Int64(high) - low + 1);
    for (Integer i = low; i <= high; ++i) WriteStreamVariant(AStream, VarArrayGet(v, {i}));
    return;
  }
  switch (TVarType t = v.VarType() & varTypeMask) {
    case varEmpty: Write<Byte>(AStream, tagEmpty); return;
    case varNull: Write<Byte>(AStream, tagNull); return;
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: case varLongWord: case varInt64:
      WriteInteger(AStream, v.IntegerValue());
      return;
    case varSingle:
      Write<Byte>(AStream, tagSingle);
      Write<float>(AStream, static_cast<float>(v.FloatValue()));
      return;
    case varDouble:
      Write<Byte>(AStream, tagExtended);
      WriteStreamExtended(AStream, v.FloatValue());
      return;
    case varCurrency:
      Write<Byte>(AStream, tagCurrency);
      Write<Int64>(AStream, v.IntegerValue());
      return;
    case varDate:
      Write<Byte>(AStream, tagDate);
      Write<double>(AStream, v.FloatValue());
      return;
    case varOleStr:
      Write<Byte>(AStream, tagOleStr);
      WriteStreamWideString(AStream, v.OleStrValue());
      return;
    case varBoolean: Write<Byte>(AStream, v.IntegerValue() != 0 ? tagTrue : tagFalse); return;
    case varString: WriteText(AStream, v.StringValue()); return;
    case varSQLTimeStamp: {
      TDateTime date;
      try {
        date = VarToDateTime(v);
      } catch (const EVariantError&) {
        uiStreamWriteError();
      }
      Write<Byte>(AStream, tagDate);
      Write<double>(AStream, date);
      return;
    }
    default: {
      (void)t;
      AnsiString text;
      try {
        text = VarAsType(v, varString).StringValue();
      } catch (const EVariantError&) {
        uiStreamWriteError();
      }
      WriteText(AStream, text);
      return;
    }
  }
}
