/*
 * Writes a variant as a tag byte with its payload and builds it again from those bytes.
 * WriteStreamVariant picks the tag from the variant's type, ReadVariant picks the type from the
 * tag, and both call themselves for the elements of an array. The round trip keeps the value
 * rather than the exact type: integers shrink to the smallest tag, time stamps return as dates,
 * and types without a tag return as text.
 */
#include "controls/editors/values/VariantStream.h"

#include <limits>

#include "controls/editors/values/StreamValues.h"
#include "platform/rtl/Extended80.h"

namespace {

// These numbers are the stored format, so they cannot be renumbered without making existing
// streams unreadable. The values skipped here end in the default branch when read and raise the
// error.
enum TVariantTag : Byte {
  tagNull = 0, tagArray = 1, tagShortInt = 2, tagSmallint = 3, tagInteger = 4, tagExtended = 5,
  tagShortString = 6, tagFalse = 8, tagTrue = 9, tagLongString = 12, tagEmpty = 13, tagSingle = 15,
  tagCurrency = 16, tagDate = 17, tagOleStr = 18, tagInt64 = 19
};

// Accepts the four tags WriteInteger can produce, since the width of an array's count depends on
// its size. A count of 5 takes two bytes, one of 300 takes three.
Int64 ReadTaggedInteger(TStream* AStream) {
  switch (uiReadStreamValue<Byte>(AStream)) {
    case tagShortInt: return uiReadStreamValue<ShortInt>(AStream);
    case tagSmallint: return uiReadStreamValue<SmallInt>(AStream);
    case tagInteger: return uiReadStreamValue<Integer>(AStream);
    case tagInt64: return uiReadStreamValue<Int64>(AStream);
    default: uiStreamReadError();
  }
}

// The value alone picks the tag, not the variant's declared type: 200 is past 127 and goes out as
// a Smallint in three bytes, while an Int64 holding 5 takes two and is read back as a ShortInt.
void WriteInteger(TStream* AStream, Int64 value) {
  if (value >= -128 && value <= 127) {
    uiWriteStreamValue<Byte>(AStream, tagShortInt);
    uiWriteStreamValue<ShortInt>(AStream, static_cast<ShortInt>(value));
  } else if (value >= -32768 && value <= 32767) {
    uiWriteStreamValue<Byte>(AStream, tagSmallint);
    uiWriteStreamValue<SmallInt>(AStream, static_cast<SmallInt>(value));
  } else if (value >= std::numeric_limits<Integer>::min() && value <= std::numeric_limits<Integer>::max()) {
    uiWriteStreamValue<Byte>(AStream, tagInteger);
    uiWriteStreamValue<Integer>(AStream, static_cast<Integer>(value));
  } else {
    uiWriteStreamValue<Byte>(AStream, tagInt64);
    uiWriteStreamValue<Int64>(AStream, value);
  }
}

void WriteText(TStream* AStream, const AnsiString& s) {
  // 255 is the most a one-byte length can state; a text of 256 bytes takes the long form.
  if (s.size() <= 255) {
    uiWriteStreamValue<Byte>(AStream, tagShortString);
    uiWriteStreamValue<Byte>(AStream, static_cast<Byte>(s.size()));
    if (!s.empty()) AStream->WriteBuffer(s.data(), static_cast<Integer>(s.size()));
  } else {
    uiWriteStreamValue<Byte>(AStream, tagLongString);
    WriteStreamString(AStream, s);
  }
}

// The depth starts at 0 and grows by one for each array level, which bounds the recursion that a
// stream can cause.
Variant ReadVariant(TStream* AStream, Integer depth) {
  switch (Byte tag = uiReadStreamValue<Byte>(AStream)) {
    case tagNull: return Null();
    case tagArray: {
      if (depth >= kMaxVariantStreamDepth) uiStreamReadError();
      Int64 count = ReadTaggedInteger(AStream);
      // Every element takes at least its tag byte.
      uiCheckStreamHolds(AStream, count, 1);
      // A count of 0 makes the bounds 0 to -1, an array without elements, and the loop does not
      // run.
      Variant a = VarArrayCreate({0, static_cast<Integer>(count - 1)}, varVariant);
      for (Integer i = 0; i < count; ++i) VarArrayPut(a, ReadVariant(AStream, depth + 1), {i});
      return a;
    }
    case tagShortInt: return Variant(uiReadStreamValue<ShortInt>(AStream));
    case tagSmallint: return Variant(uiReadStreamValue<SmallInt>(AStream));
    case tagInteger: return Variant(uiReadStreamValue<Integer>(AStream));
    case tagInt64: return Variant(uiReadStreamValue<Int64>(AStream));
    case tagExtended: return Variant(static_cast<double>(ReadStreamExtended(AStream)));
    case tagShortString: {
      Byte length = uiReadStreamValue<Byte>(AStream);
      // Checked before the string is allocated, so a length beyond the end of the stream fails
      // here.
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
    case tagSingle: return Variant(uiReadStreamValue<float>(AStream));
    case tagCurrency: return VarFromCurrency(uiReadStreamValue<Int64>(AStream));
    case tagDate: return VarFromDateTime(uiReadStreamValue<double>(AStream));
    default: (void)tag; uiStreamReadError();
  }
}

}  // namespace

Variant ReadStreamVariant(TStream* AStream) { return ReadVariant(AStream, 0); }
void ReadStreamVariant(TStream* AStream, Variant& V) { V = ReadVariant(AStream, 0); }

void WriteStreamVariant(TStream* AStream, const Variant& V) {
  // A reference is followed first, so the value it leads to is written and not the reference.
  const Variant& v = V.Deref();
  if (VarIsArray(v)) {
    if (VarArrayDimCount(v) != 1) uiStreamWriteError();
    Integer low = VarArrayLowBound(v, 1), high = VarArrayHighBound(v, 1);
    uiWriteStreamValue<Byte>(AStream, tagArray);
    // Only the count is stored, not the bounds: an array from 3 to 7 writes 5 and comes back as 0
    // to 4. The sum is done in Int64, as the span of two Integer bounds can exceed an Integer.
    WriteInteger(AStream, Int64(high) - low + 1);
    for (Integer i = low; i <= high; ++i) WriteStreamVariant(AStream, VarArrayGet(v, {i}));
    return;
  }
  switch (TVarType t = v.VarType() & varTypeMask) {
    case varEmpty: uiWriteStreamValue<Byte>(AStream, tagEmpty); return;
    case varNull: uiWriteStreamValue<Byte>(AStream, tagNull); return;
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: case varLongWord: case varInt64:
      WriteInteger(AStream, v.IntegerValue());
      return;
    case varSingle:
      uiWriteStreamValue<Byte>(AStream, tagSingle);
      uiWriteStreamValue<float>(AStream, static_cast<float>(v.FloatValue()));
      return;
    case varDouble:
      uiWriteStreamValue<Byte>(AStream, tagExtended);
      WriteStreamExtended(AStream, v.FloatValue());
      return;
    case varCurrency:
      uiWriteStreamValue<Byte>(AStream, tagCurrency);
      // The Int64 goes out as it is and returns through VarFromCurrency, so no floating-point step
      // can round the amount.
      uiWriteStreamValue<Int64>(AStream, v.IntegerValue());
      return;
    case varDate:
      uiWriteStreamValue<Byte>(AStream, tagDate);
      uiWriteStreamValue<double>(AStream, v.FloatValue());
      return;
    case varOleStr:
      uiWriteStreamValue<Byte>(AStream, tagOleStr);
      WriteStreamWideString(AStream, v.OleStrValue());
      return;
    case varBoolean: uiWriteStreamValue<Byte>(AStream, v.IntegerValue() != 0 ? tagTrue : tagFalse); return;
    case varString: WriteText(AStream, v.StringValue()); return;
    case varSQLTimeStamp: {
      TDateTime date;
      try {
        // The conversion runs before the tag is written, so a failure leaves no tag without its
        // payload.
        date = VarToDateTime(v);
      } catch (const EVariantError&) {
        uiStreamWriteError();
      }
      uiWriteStreamValue<Byte>(AStream, tagDate);
      uiWriteStreamValue<double>(AStream, date);
      return;
    }
    // Other types go out as their text and are read back as strings; one that has no text raises
    // the write error.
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
