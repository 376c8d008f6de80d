// The value types: every type's buffer through store, load, write, read and compare, the class list,
// and the cases where a type's own rule differs from the base.
#include <array>
#include <cmath>
#include <cstring>

#include "ValuesFixture.h"
#include "controls/editors/values/StreamValues.h"
#include "controls/editors/values/ValueTypes.h"
#include "controls/editors/values/VariantRoutines.h"
#include "controls/editors/values/VariantStream.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FMTBcd.h"
#include "platform/rtl/SqlTimeStamp.h"

namespace {

using ValueTypesTest = ValuesTest;

// A record buffer, deliberately one byte off alignment, released through the type at the end.
class Buffer {
 public:
  explicit Buffer(TuiValueTypeClass AType) : FType(AType) {}
  // The type frees whatever the buffer points to, so a test never releases by hand. A buffer that
  // was never stored to, or was already released, arrives here holding a null pointer, and
  // ReleaseBuffer has to accept that.
  ~Buffer() { FType->ReleaseBuffer(Data()); }
  // Every access goes through this address, so a type that read its value through an aligned
  // pointer instead of copying bytes would be exercised at an odd address.
  void* Data() { return FBytes.data() + 1; }
  // Copies exactly BufferSize bytes and leaves out the padding byte in front, so two buffers of
  // one type can be compared byte for byte.
  std::vector<Byte> Bytes() const { return std::vector<Byte>(FBytes.begin() + 1, FBytes.begin() + 1 + FType->BufferSize()); }

 private:
  TuiValueTypeClass FType;
  // The zeros matter: string and variant types keep a pointer here and reuse the cell it points
  // to, so stray bytes would be followed as an address. The largest type needs 34 bytes plus the
  // one of padding, which fits in 64.
  std::array<Byte, 64> FBytes{};
};

// One row for each value type with a comparable value. Small must sort strictly before Large by
// the type's own order, since the test checks both directions. The object type has no such order
// and gets its own test.
struct TypeCase {
  TuiValueTypeClass Type;
  const char* Caption;
  Integer Size;
  TVarType VarType;
  Variant Small, Large;  // Small sorts before Large
  // The text of Large after a store and a load, under the US formats of the fixture. Currency
  // shows the scaling: the raw 25000 reads "2.5", four decimal places. The wide string is expected
  // as its single code page byte, E6.
  const char* LargeText;
};

// Drives every row through the same path: store, load, compare in the buffer, compare resolved,
// write, read back and compare again. A new value type is covered by adding a row.
TEST_F(ValueTypesTest, EveryTypeStoresLoadsStreamsAndCompares) {
  const TypeCase cases[] = {
      {TuiStringValueType::Instance(), "String", 8, varString, Variant("Abc"), Variant("abc"), "abc"},
      {TuiWideStringValueType::Instance(), "WideString", 8, varOleStr, Variant(WideString(u"\u0416")),
       Variant(WideString(u"\u0436")), "\xE6"},
      {TuiSmallintValueType::Instance(), "Smallint", 2, varSmallint, Variant(-32768), Variant(32767), "32767"},
      {TuiIntegerValueType::Instance(), "Integer", 4, varInteger, Variant(-2000000000), Variant(2000000000),
       "2000000000"},
      {TuiWordValueType::Instance(), "Word", 2, varWord, Variant(0), Variant(65535), "65535"},
      {TuiBooleanValueType::Instance(), "Boolean", 1, varBoolean, Variant(false), Variant(true), "True"},
      {TuiFloatValueType::Instance(), "Float", 8, varDouble, Variant(-1e300), Variant(0.1), "0.1"},
      {TuiCurrencyValueType::Instance(), "Currency", 8, varCurrency, VarFromCurrency(-1), VarFromCurrency(25000),
       "2.5"},
      {TuiDateTimeValueType::Instance(), "DateTime", 8, varDate, VarFromDateTime(-1.25),
       VarFromDateTime(EncodeDate(2020, 1, 2) + 0.5), "1/2/2020 12:00:00 PM"},
      {TuiLargeIntValueType::Instance(), "LargeInt", 8, varInt64, Variant(INT64_MIN), Variant(INT64_MAX),
       "9223372036854775807"},
      {TuiFMTBcdValueType::Instance(), "FMTBcd", 34, varFMTBcd, VarFMTBcdCreate(StrToBcd("-0.5")),
       VarFMTBcdCreate(StrToBcd("123456789012345678901234567890.5")), "123456789012345678901234567890.5"},
      {TuiSQLTimeStampValueType::Instance(), "SQLTimeStamp", 16, varSQLTimeStamp,
       VarFromDateTime(EncodeDate(1999, 12, 31) + 0.5), VarFromDateTime(EncodeDate(2000, 1, 1)), "1/1/2000"},
      {TuiVariantValueType::Instance(), "Variant", 8, varVariant, Variant(1), Variant("2"), "2"},
  };
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.Caption);
    TuiValueTypeClass t = c.Type;
    EXPECT_EQ(t->TypeCaption(), c.Caption);
    EXPECT_EQ(t->BufferSize(), c.Size);
    EXPECT_EQ(t->VariantType(), c.VarType);

    Buffer small(t), large(t);
    t->StoreValue(small.Data(), c.Small);
    t->StoreValue(large.Data(), c.Large);
    // CompareVariants accepts equal values of different variant types, so this checks the value;
    // the text check that follows is the stricter one on formatting.
    EXPECT_EQ(CompareVariants(t->LoadValue(large.Data()), c.Large), 0);
    EXPECT_EQ(VarToStr(t->LoadValue(large.Data())), c.LargeText);
    // Only the sign is checked, because the size of the result differs between types: some return
    // a difference, others just -1 or 1.
    EXPECT_LT(t->CompareBuffers(small.Data(), large.Data()), 0);
    EXPECT_GT(t->CompareBuffers(large.Data(), small.Data()), 0);
    EXPECT_EQ(t->CompareBuffers(large.Data(), large.Data()), 0);
    // Compare and ValueOf work on stored values: the buffer resolved.
    const void* s1 = small.Data();
    const void* s2 = large.Data();
    // ResolveBuffer changes the pointer it is given, so it works on the copies s1 and s2.
    // CompareStored and ValueOf take the resolved pointer, not the address of the buffer.
    t->ResolveBuffer(s1);
    t->ResolveBuffer(s2);
    EXPECT_LT(t->CompareStored(s1, s2), 0);
    EXPECT_EQ(CompareVariants(t->ValueOf(s2), c.Large), 0);

    // Written and read into a fresh buffer, the value and its order survive.
    TMemoryStream s;
    // Large goes first, so the first value read back must equal large and the second small. Two
    // values in a row also show that a read stops where its own value ends.
    t->WriteValue(large.Data(), &s);
    t->WriteValue(small.Data(), &s);
    s.SetPosition(0);
    Buffer back(t), back2(t);
    t->ReadValue(back.Data(), &s);
    t->ReadValue(back2.Data(), &s);
    // Every read has consumed exactly what its write produced. A type that read a byte too few
    // would otherwise spoil the value after it in a real stream.
    EXPECT_EQ(s.Position(), s.Size());
    EXPECT_EQ(t->CompareBuffers(back.Data(), large.Data()), 0);
    EXPECT_EQ(t->CompareBuffers(back2.Data(), small.Data()), 0);
    // Strings and variants are left out because their buffers hold pointers, which differ between
    // equal values. The size limit drops FMTBcd (34) and SQLTimeStamp (16), which travel as text
    // and as a date and need not return with identical bytes.
    if (c.Size <= 8 && c.VarType != varString && c.VarType != varOleStr && c.VarType != varVariant) {
      EXPECT_EQ(back.Bytes(), large.Bytes());
    }
  }
}

// Fixes the exact bytes each type writes, so a change that still reads its own output but breaks
// existing data fails here. Plain types write no tag, while FMTBcd, SQLTimeStamp and Variant write
// the tagged form.
TEST_F(ValueTypesTest, StreamFormsOfTheTypes) {
  struct Case {
    TuiValueTypeClass Type;
    Variant Value;
    // Numbers are little-endian and strings start with a four-byte length, counted in characters
    // for the wide one. Float widens to ten bytes: 1.0 becomes the mantissa 80 00.. and the
    // exponent 3FFF. "1.50" is stored as a BCD and written as "1.5", and an object writes nothing.
    std::vector<Byte> Bytes;
  } cases[] = {
      {TuiStringValueType::Instance(), Variant("hi"), {2, 0, 0, 0, 'h', 'i'}},
      {TuiWideStringValueType::Instance(), Variant(WideString(u"\u0416")), {1, 0, 0, 0, 0x16, 0x04}},
      {TuiSmallintValueType::Instance(), Variant(-2), {0xFE, 0xFF}},
      {TuiIntegerValueType::Instance(), Variant(1), {1, 0, 0, 0}},
      {TuiWordValueType::Instance(), Variant(65535), {0xFF, 0xFF}},
      {TuiBooleanValueType::Instance(), Variant(true), {1}},
      {TuiFloatValueType::Instance(), Variant(1.0), {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
      {TuiCurrencyValueType::Instance(), VarFromCurrency(2), {2, 0, 0, 0, 0, 0, 0, 0}},
      {TuiDateTimeValueType::Instance(), VarFromDateTime(2.0), {0, 0, 0, 0, 0, 0, 0, 0x40}},
      {TuiLargeIntValueType::Instance(), Variant(-1), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {TuiFMTBcdValueType::Instance(), Variant("1.50"), {6, 3, '1', '.', '5'}},
      {TuiSQLTimeStampValueType::Instance(), VarFromDateTime(2.0), {17, 0, 0, 0, 0, 0, 0, 0, 0x40}},
      {TuiVariantValueType::Instance(), Variant(100), {2, 100}},
      {TuiObjectValueType::Instance(), Variant(0), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Type->TypeCaption());
    Buffer b(c.Type);
    c.Type->StoreValue(b.Data(), c.Value);
    TMemoryStream s;
    c.Type->WriteValue(b.Data(), &s);
    EXPECT_EQ(StreamBytes(s), c.Bytes);
  }
}

// A plain subtraction would give 4000000000 here, which wraps to -294967296 in 32 bits and
// reverses the order.
TEST_F(ValueTypesTest, IntegersCompareWithoutOverflow) {
  Integer a = 2000000000, b = -2000000000;
  EXPECT_GT(TuiIntegerValueType::Instance()->CompareBuffers(&a, &b), 0);
  EXPECT_LT(TuiIntegerValueType::Instance()->CompareBuffers(&b, &a), 0);
  // The narrow types compare by difference.
  SmallInt s1 = -32768, s2 = 32767;
  // For 16-bit values the difference always fits an Integer: -32768 - 32767 = -65535.
  EXPECT_EQ(TuiSmallintValueType::Instance()->CompareBuffers(&s1, &s2), -65535);
  double nan = NAN, one = 1;
  // NaN is neither less nor greater than 1, so the comparison falls through to 0.
  EXPECT_EQ(TuiFloatValueType::Instance()->CompareBuffers(&nan, &one), 0);
  // The last field is unsigned and at its maximum. Taken as a 32-bit difference, 0 - 0xFFFFFFFF
  // would wrap to 1 and put t1 after t2.
  TSQLTimeStamp t1{2000, 1, 1, 0, 0, 0, 0}, t2{2000, 1, 1, 0, 0, 0, 0xFFFFFFFF};
  EXPECT_LT(TuiSQLTimeStampValueType::Instance()->CompareBuffers(&t1, &t2), 0);
  t1.Month = 3;
  // The month decides before the fraction is looked at, and the result is the difference of the
  // fields, 3 - 1 = 2.
  EXPECT_EQ(TuiSQLTimeStampValueType::Instance()->CompareBuffers(&t1, &t2), 2);
}

TEST_F(ValueTypesTest, NilStringsAndVariantsComeFirst) {
  for (TuiValueTypeClass t : {static_cast<TuiValueTypeClass>(TuiStringValueType::Instance()),
                              static_cast<TuiValueTypeClass>(TuiWideStringValueType::Instance()),
                              static_cast<TuiValueTypeClass>(TuiVariantValueType::Instance())}) {
    SCOPED_TRACE(t->TypeCaption());
    // nil1 and nil2 are never stored to, so they keep the null pointer from the zeroed bytes,
    // which loads as Null. An empty string is a stored value with a cell of its own and sorts
    // after them.
    Buffer nil1(t), nil2(t), empty(t);
    t->StoreValue(empty.Data(), Variant(""));
    EXPECT_TRUE(VarIsNull(t->LoadValue(nil1.Data())));
    EXPECT_EQ(t->CompareBuffers(nil1.Data(), nil2.Data()), 0);
    EXPECT_LT(t->CompareBuffers(nil1.Data(), empty.Data()), 0);
    EXPECT_GT(t->CompareBuffers(empty.Data(), nil1.Data()), 0);
    // Storing again reuses the cell; releasing frees it and clears the pointer.
    void* cell = uiBufferGet<void*>(empty.Data());
    // Keeping the cell means a repeated store into one buffer does not leak the earlier cell.
    t->StoreValue(empty.Data(), Variant("x"));
    EXPECT_EQ(uiBufferGet<void*>(empty.Data()), cell);
    // The destructor of Buffer releases this buffer a second time, so the pointer has to be
    // cleared here or the cell would be freed twice.
    t->ReleaseBuffer(empty.Data());
    EXPECT_EQ(uiBufferGet<void*>(empty.Data()), nullptr);
  }
}

// The buffer keeps both characters; the loss happens only on the way through the stream. U+0416
// exists in the code page and survives, U+4E2D does not and returns as a question mark.
TEST_F(ValueTypesTest, WideStringLosesWhatTheCodePageCannotHold) {
  auto t = TuiWideStringValueType::Instance();
  Buffer b(t), back(t);
  t->StoreValue(b.Data(), Variant(WideString(u"\u0416\u4E2D")));
  EXPECT_EQ(t->LoadValue(b.Data()).OleStrValue(), u"\u0416\u4E2D");
  TMemoryStream s;
  t->WriteValue(b.Data(), &s);
  s.SetPosition(0);
  t->ReadValue(back.Data(), &s);
  EXPECT_EQ(t->LoadValue(back.Data()).OleStrValue(), u"\u0416?");
}

// IsValidValue converts as well as tests: on success the variant has the type's own variant type,
// on failure it keeps the one it came with. Null is valid and stays Null.
TEST_F(ValueTypesTest, ValidValues) {
  struct Case {
    TuiValueTypeClass Type;
    Variant Value;
    bool Valid;
    // The variant type after the call. 40000 is too large for a Smallint and stays varInteger,
    // 1e10 is too large for an Integer and stays varDouble, and "1,25" is no BCD number, so it
    // stays a string.
    TVarType After;
  } cases[] = {
      {TuiStringValueType::Instance(), Variant(12), true, varString},
      {TuiStringValueType::Instance(), Variant(true), true, varString},
      {TuiStringValueType::Instance(), Null(), true, varNull},
      {TuiStringValueType::Instance(), VarArrayOf({1}), false, varArray | varVariant},
      {TuiIntegerValueType::Instance(), Variant("12"), true, varInteger},
      {TuiIntegerValueType::Instance(), Variant("twelve"), false, varString},
      {TuiIntegerValueType::Instance(), Variant(1e10), false, varDouble},
      {TuiSmallintValueType::Instance(), Variant(40000), false, varInteger},
      {TuiFloatValueType::Instance(), Variant("1.5"), true, varDouble},
      {TuiDateTimeValueType::Instance(), Variant("1/2/2020"), true, varDate},
      {TuiDateTimeValueType::Instance(), Variant("tomorrow"), false, varString},
      {TuiFMTBcdValueType::Instance(), Variant("1.25"), true, varFMTBcd},
      {TuiFMTBcdValueType::Instance(), Variant("1,25"), false, varString},
      {TuiVariantValueType::Instance(), Variant("anything"), true, varString},
  };
  for (const Case& c : cases) {
    // An array has no text to show, so the trace uses an Empty variant in its place.
    SCOPED_TRACE(c.Type->TypeCaption() + " " + VarToStr(VarIsArray(c.Value) ? Variant() : c.Value));
    // A copy, because IsValidValue may change its argument and the cases are const.
    Variant v = c.Value;
    EXPECT_EQ(c.Type->IsValidValue(v), c.Valid);
    EXPECT_EQ(v.VarType(), c.After);
  }
}

TEST_F(ValueTypesTest, TextsAndTextBuffers) {
  auto base = TuiValueType::Instance();
  // The base type has a buffer size of 0, so it must answer without touching the pointer, even a
  // null one.
  EXPECT_EQ(base->DefaultText(nullptr), "");  // Null has no text
  EXPECT_TRUE(VarIsNull(base->LoadValue(nullptr)));
  EXPECT_EQ(base->BufferSize(), 0);
  EXPECT_EQ(base->VariantType(), varVariant);
  EXPECT_TRUE(TuiStringValueType::Instance()->IsText());
  EXPECT_TRUE(TuiWideStringValueType::Instance()->IsText());
  EXPECT_FALSE(TuiIntegerValueType::Instance()->IsText());

  Byte yes = 1;
  EXPECT_EQ(TuiBooleanValueType::Instance()->DefaultText(&yes), "True");
  TBcd bcd = StrToBcd("-12.50");
  EXPECT_EQ(TuiFMTBcdValueType::Instance()->DefaultText(&bcd), "-12.5");
  TDateTime noon = EncodeDate(2020, 1, 2) + 0.5;
  EXPECT_EQ(TuiDateTimeValueType::Instance()->DefaultText(&noon), "1/2/2020 12:00:00 PM");
  Buffer nil(TuiStringValueType::Instance());
  EXPECT_EQ(TuiStringValueType::Instance()->DefaultText(nil.Data()), "");

  // A text buffer starts as null, which reads as the empty text; StoreText and ReadText allocate
  // it, and each must be paired with ReleaseTextBuffer.
  TuiTextBuffer text = nullptr;
  EXPECT_EQ(base->LoadText(text), "");
  base->StoreText(text, "shown");
  ASSERT_NE(text, nullptr);
  TMemoryStream s;
  base->WriteText(text, &s);
  s.SetPosition(0);
  TuiTextBuffer read = nullptr;
  base->ReadText(read, &s);
  EXPECT_EQ(base->LoadText(read), "shown");
  base->ReleaseTextBuffer(text);
  base->ReleaseTextBuffer(read);
  EXPECT_EQ(text, nullptr);
}

// A variant carries the reference as a 64-bit integer. The buffer must hold it at full pointer
// width, since a cut address could neither be loaded nor freed.
TEST_F(ValueTypesTest, ObjectTypeOwnsAFullWidthReference) {
  auto t = TuiObjectValueType::Instance();
  EXPECT_EQ(t->BufferSize(), static_cast<Integer>(sizeof(void*)));
  EXPECT_EQ(t->TypeCaption(), "Object");
  Buffer b(t);
  // StoreValue hands the object over to the buffer, so the test must not delete it.
  auto* object = new TObject;
  t->StoreValue(b.Data(), Variant(static_cast<Int64>(reinterpret_cast<std::intptr_t>(object))));
  EXPECT_EQ(uiBufferGet<void*>(b.Data()), object);
  EXPECT_EQ(t->LoadValue(b.Data()).IntegerValue(), reinterpret_cast<std::intptr_t>(object));
  TMemoryStream s;
  t->WriteValue(b.Data(), &s);
  EXPECT_EQ(s.Size(), 0);
  // Freed with the buffer (the sanitizer build reports a leak otherwise).
}

TEST_F(ValueTypesTest, ClassListInStartUpOrder) {
  TuiValueTypeClassList* list = GetValueTypeClassList();
  const char* expected[] = {"String", "WideString", "Smallint", "Integer",  "Word",         "Boolean", "Float",
                            "Currency", "DateTime", "LargeInt", "FMTBcd", "SQLTimeStamp", "Variant", "Object"};
  // A wrong count stops the test here, because the loop below indexes 14 entries.
  ASSERT_EQ(list->Count(), 14);
  for (Integer i = 0; i < 14; ++i) EXPECT_EQ(list->Items(i)->TypeCaption(), expected[i]);
  // Registering a type twice leaves the list as it was.
  list->Register(TuiIntegerValueType::Instance());
  EXPECT_EQ(list->Count(), 14);
  list->Unregister(TuiIntegerValueType::Instance());
  EXPECT_EQ(list->Count(), 13);
  list->Register(TuiIntegerValueType::Instance());
  // A type registered again after its removal goes to the end, not back to its old place at index
  // 3.
  EXPECT_EQ(list->Items(13), TuiIntegerValueType::Instance());

  // Shut-down empties and frees the list; the next use makes a new, empty one.
  FUnits->Finalize();
  // The pointer in list is dead after Finalize, so the list is fetched anew from here on.
  EXPECT_EQ(GetValueTypeClassList()->Count(), 0);
  // The units have to be running again at the end, because TearDown finalizes them once more.
  FUnits->Initialize();
  EXPECT_EQ(GetValueTypeClassList()->Count(), 14);
}

}  // namespace
