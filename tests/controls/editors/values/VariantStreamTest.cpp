// The tagged variant stream: golden bytes, the smallest-integer rule, an independent Python reader
// and writer (tests/controls/editors/values/variant_stream.py), and damaged streams.
#include <fstream>
#include <sstream>
#include <string>

#include "ValuesFixture.h"
#include "controls/editors/values/StreamValues.h"
#include "controls/editors/values/VariantStream.h"
#include "controls/editors/values/VariantRoutines.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FMTBcd.h"
#include "platform/rtl/SqlTimeStamp.h"
#include "support/FileBytes.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

namespace {

using Bytes = std::vector<Byte>;

// Written and ReadBack pass bytes rather than streams between the tests, so a test can check, cut
// or build a stream by hand.
class VariantStreamTest : public ValuesTest {
 protected:
  static Bytes Written(const Variant& V) {
    TMemoryStream s;
    WriteStreamVariant(&s, V);
    return StreamBytes(s);
  }
  // Reads one variant and also checks that nothing is left over, so every round trip verifies the
  // length of the stream form along with the value.
  static Variant ReadBack(const Bytes& b) {
    TMemoryStream s;
    // An empty vector may have a null data pointer, so nothing is written for it.
    if (!b.empty()) s.WriteBuffer(b.data(), static_cast<Integer>(b.size()));
    s.SetPosition(0);
    Variant v = ReadStreamVariant(&s);
    EXPECT_EQ(s.Position(), s.Size()) << "the whole stream is read";
    return v;
  }
  static std::string Script() {
    return SourcePath("tests/controls/editors/values/variant_stream.py");
  }
};

// The low size bytes of value, lowest first: Le(40000, 4) is 40 9C 00 00, and Le(-1, 4) is four
// times FF. The cast to unsigned keeps the shift well defined for negative values; size may be at
// most 8.
Bytes Le(Int64 value, int size) {
  Bytes b;
  for (int i = 0; i < size; ++i) b.push_back(static_cast<Byte>(static_cast<UInt64>(value) >> (8 * i)));
  return b;
}

// Joins the parts in order, so an expected stream can mix literal tag bytes with numbers from Le.
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// These bytes are the stored format. A change that reads and writes consistently but alters them
// would make existing streams unreadable.
TEST_F(VariantStreamTest, GoldenBytes) {
  struct Case {
    const char* Name;
    Variant Value;
    // The first byte is the tag. An array is tag 1, its count as a tagged integer, then each
    // element with its own tag: {1, "x"} gives 1, 2 2, 2 1, 6 1 'x'. A double widens to ten bytes,
    // so -2.5 ends in the sign and exponent 00 C0. A time stamp of 1 January 1900 becomes the date
    // 2.0, two days after 30 December 1899.
    Bytes Expected;
  } cases[] = {
      {"integer 100", Variant(100), {2, 100}},
      {"integer 40000", Variant(40000), Cat({{4}, Le(40000, 4)})},
      {"2^31", Variant(Int64(1) << 31), Cat({{19}, Le(Int64(1) << 31, 8)})},
      {"Null", Null(), {0}},
      {"Empty", Variant(), {13}},
      {"True", Variant(true), {9}},
      {"False", Variant(false), {8}},
      {"double 1.0 widened", Variant(1.0), {5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
      {"double -2.5 widened", Variant(-2.5), {5, 0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0xC0}},
      {"single", Variant(0.5f), {15, 0, 0, 0, 0x3F}},
      {"currency", VarFromCurrency(-1), Cat({{16}, Le(-1, 8)})},
      {"date", VarFromDateTime(2.0), {17, 0, 0, 0, 0, 0, 0, 0, 0x40}},
      {"short string", Variant("ab"), {6, 2, 'a', 'b'}},
      {"empty string", Variant(""), {6, 0}},
      {"UTF-16", Variant(WideString(u"\u0416z")), {18, 2, 0, 0, 0, 0x16, 0x04, 'z', 0}},
      {"array", VarArrayOf({1, "x"}), {1, 2, 2, 2, 1, 6, 1, 'x'}},
      {"empty array", VarArrayOf({}), {1, 2, 0}},
      {"BCD as its text", VarFMTBcdCreate(StrToBcd("-1.50")), {6, 4, '-', '1', '.', '5'}},
      {"time stamp as a date", VarSQLTimeStampCreate(TSQLTimeStamp{1900, 1, 1, 0, 0, 0, 0}),
       {17, 0, 0, 0, 0, 0, 0, 0, 0x40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Written(c.Value), c.Expected);
  }
}

// Each case sits on or just past a limit of a signed width: 127 fits one byte and 128 takes two,
// -32768 fits two and -32769 takes four.
TEST_F(VariantStreamTest, SmallestIntegerAtEveryBound) {
  struct Case {
    Int64 Value;
    Byte Tag;
    TVarType ReadAs;
  } cases[] = {
      {-129, 3, varSmallint},         {-128, 2, varShortInt},          {127, 2, varShortInt},
      {128, 3, varSmallint},          {-32768, 3, varSmallint},        {-32769, 4, varInteger},
      {32767, 3, varSmallint},        {32768, 4, varInteger},          {2147483647, 4, varInteger},
      {2147483648LL, 19, varInt64},   {-2147483648LL, 4, varInteger},  {-2147483649LL, 19, varInt64},
  };
  // Payload size in bytes, indexed by tag: 1 for tag 2, 2 for tag 3, 4 for tag 4 and 8 for tag 19.
  // The zeros belong to tags this test never expects.
  const int sizes[20] = {0, 0, 1, 2, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Value);
    Bytes b = Written(Variant(c.Value));
    // A wrong size stops the test, because the lines below index into the bytes.
    ASSERT_EQ(b.size(), 1u + sizes[c.Tag]);
    EXPECT_EQ(b[0], c.Tag);
    EXPECT_EQ(Bytes(b.begin() + 1, b.end()), Le(c.Value, sizes[c.Tag]));
    Variant back = ReadBack(b);
    // All cases go in as 64-bit integers, but the type read back follows the tag. A caller must
    // not count on getting the original integer type.
    EXPECT_EQ(back.VarType(), c.ReadAs);
    EXPECT_EQ(back.IntegerValue(), c.Value);
  }
  // The variant's own integer type does not matter, only the value.
  EXPECT_EQ(Written(Variant(Byte(200))), Cat({{3}, Le(200, 2)}));
  // The value needs 32 unsigned bits, but the four-byte form is signed and ends at 2147483647, so
  // it takes eight bytes.
  EXPECT_EQ(Written(Variant(LongWord(4294967295u))), Cat({{19}, Le(4294967295LL, 8)}));
}

// A length of up to 255 fits the one-byte form of tag 6; from 256 on, tag 12 with a four-byte
// length is used. Hence the headers of 2 and 5 bytes.
TEST_F(VariantStreamTest, StringLengthsChooseTheTag) {
  AnsiString s255(255, 'q'), s256(256, 'q');
  Bytes b255 = Written(Variant(s255)), b256 = Written(Variant(s256));
  ASSERT_EQ(b255.size(), 2u + 255);
  EXPECT_EQ(b255[0], 6);
  EXPECT_EQ(b255[1], 255);
  ASSERT_EQ(b256.size(), 5u + 256);
  EXPECT_EQ(Bytes(b256.begin(), b256.begin() + 5), Cat({{12}, Le(256, 4)}));
  EXPECT_EQ(ReadBack(b255).StringValue(), s255);
  Variant back = ReadBack(b256);
  // The longer form exists only in the stream; both read back as an ordinary string.
  EXPECT_EQ(back.VarType(), varString);
  EXPECT_EQ(back.StringValue(), s256);
}

TEST_F(VariantStreamTest, ValuesComeBack) {
  const Variant values[] = {
      Variant(true), Variant(false), Null(), Variant(), Variant(-1234.5625), Variant(0.25f), VarFromCurrency(-99999),
      VarFromDateTime(EncodeDate(2020, 1, 2) + 0.75), Variant("\xC6\xF3\xEA"), Variant(WideString(u"\u0416\u4E2D")),
      VarArrayOf({Variant(1), Variant("two"), VarArrayOf({Null(), Variant(3.5)}), Variant()}),
  };
  for (const Variant& v : values) {
    SCOPED_TRACE(VarTypeAsText(v.VarType()));
    Variant back = ReadBack(Written(v));
    // These types have a stream form of their own, so the type must survive along with the value,
    // unlike integers, which shrink to the smallest fit.
    EXPECT_EQ(back.VarType(), v.VarType());
    EXPECT_EQ(CompareVariants(back, v), 0);
  }
  // Other types come back as their stream type.
  EXPECT_EQ(ReadBack(Written(Variant(Word(7)))).VarType(), varShortInt);
  // A BCD number is written as its text, so the reader cannot tell it from a string.
  EXPECT_EQ(ReadBack(Written(VarFMTBcdCreate(StrToBcd("1.5")))).VarType(), varString);
  EXPECT_EQ(ReadBack(Written(VarSQLTimeStampCreate(TSQLTimeStamp{2020, 1, 2, 0, 0, 0, 0}))).VarType(), varDate);
  // A by-reference variant is written as what it refers to.
  Variant target(40000);
  // Only the target's value can go into a stream; the address of a local variable would mean
  // nothing to a later reader.
  EXPECT_EQ(Written(VarByRef(target)), Written(Variant(40000)));
}

TEST_F(VariantStreamTest, WhatCannotBeWritten) {
  // An array with two dimensions has no stream form, and a time stamp with month 13 cannot be
  // turned into a date.
  for (const Variant& v : {VarArrayCreate({0, 1, 0, 1}, varVariant),
                           VarSQLTimeStampCreate(TSQLTimeStamp{2020, 13, 1, 0, 0, 0, 0})}) {
    TMemoryStream s;
    // The exception is caught by hand because its message is checked too; EXPECT_THROW would only
    // check the type.
    try {
      WriteStreamVariant(&s, v);
      ADD_FAILURE() << "written";
    } catch (const EWriteError& e) {
      EXPECT_EQ(e.Message(), WriteErrorText());
    }
  }
}

// Our bytes are decoded by a reader that shares no code with the library, so an error made the
// same way in both WriteStreamVariant and ReadStreamVariant still shows.
TEST_F(VariantStreamTest, PythonReaderAgrees) {
  RequireTools({"python3"});
  TMemoryStream s;
  for (const Variant& v : {Variant(-129), Variant(-128), Variant(127), Variant(128), Variant(-32769), Variant(32767),
                           Variant(32768), Variant(Int64(2147483647)), Variant(Int64(2147483648LL)),
                           Variant(Int64(-2147483649LL)), Variant(-1234.5625), Variant(1e300), Variant(0.25f),
                           VarFromCurrency(123456), VarFromDateTime(43832.75), Variant(AnsiString(255, 'a')),
                           Variant(AnsiString(256, 'b')), Variant(WideString(u"\u0416a\u4E2D")),
                           VarArrayOf({Variant(false), VarArrayOf({Null(), Variant()}), Variant("x")}), Variant(true)})
    WriteStreamVariant(&s, v);
  TScratchDir dir;
  s.SaveToFile(dir / "ours.bin");
  // The space inside "ours.bin " separates the two arguments: the slash binds tighter than the
  // plus, so it becomes the end of the first path.
  ASSERT_TRUE(Sh("python3 " + Script() + " read " + dir / "ours.bin " + dir / "ours.txt"));
  std::ifstream in(dir / "ours.txt");
  std::stringstream text;
  text << in.rdbuf();
  // The script prints strings in hexadecimal. 'a' is 61 and 'b' is 62, so both start as all sixes
  // and the loops set every second digit.
  std::string hexA(255 * 2, '6'), hexB(256 * 2, '6');
  for (std::size_t i = 1; i < hexA.size(); i += 2) hexA[i] = '1';
  for (std::size_t i = 1; i < hexB.size(); i += 2) hexB[i] = '2';
  // One line for each value in writing order, where i1 to i8 give the byte width chosen. An array
  // line shows its count as a tagged integer too, and its elements follow on lines of their own.
  EXPECT_EQ(text.str(), "i2 -129\ni1 -128\ni1 127\ni2 128\ni4 -32769\ni2 32767\ni4 32768\ni4 2147483647\n"
                        "i8 2147483648\ni8 -2147483649\next -1234.5625\next 1e+300\nsingle 0.25\ncur 123456\n"
                        "date 43832.75\nstr1 255 " + hexA + "\nstr4 256 " + hexB + "\n"
                        "ole 3 0416 0061 4e2d\narray i1 3\nfalse\narray i1 2\nnull\nempty\nstr1 1 78\ntrue\n");
}

// The other direction: streams from the script's writer must be read. The checks follow the order
// in which the script writes, so both have to be changed together.
TEST_F(VariantStreamTest, PythonWriterIsRead) {
  RequireTools({"python3"});
  TScratchDir dir;
  ASSERT_TRUE(Sh("python3 " + Script() + " write " + dir / "theirs.bin"));
  TMemoryStream s;
  s.LoadFromFile(dir / "theirs.bin");
  auto next = [&] { return ReadStreamVariant(&s); };
  Variant v = next();
  EXPECT_EQ(v.VarType(), varInteger);
  EXPECT_EQ(v.IntegerValue(), -70000);
  v = next();
  EXPECT_EQ(v.VarType(), varSmallint);
  EXPECT_EQ(v.IntegerValue(), 300);
  v = next();
  EXPECT_EQ(v.VarType(), varShortInt);
  EXPECT_EQ(v.IntegerValue(), -5);
  v = next();
  EXPECT_EQ(v.VarType(), varInt64);
  EXPECT_EQ(v.IntegerValue(), -(Int64(1) << 40));
  v = next();
  EXPECT_EQ(v.VarType(), varDouble);
  EXPECT_EQ(v.FloatValue(), -1234.5625);
  v = next();
  EXPECT_EQ(v.VarType(), varSingle);
  EXPECT_EQ(v.FloatValue(), 0.25);
  v = next();
  EXPECT_EQ(v.VarType(), varCurrency);
  // A currency is compared by its raw integer, scaled by 10000, so no rounding comes in: 123456
  // stands for 12.3456.
  EXPECT_EQ(v.IntegerValue(), 123456);
  v = next();
  EXPECT_EQ(v.VarType(), varDate);
  EXPECT_EQ(v.FloatValue(), 43832.75);
  v = next();
  EXPECT_EQ(v.VarType(), varString);
  EXPECT_EQ(v.StringValue(), "Мир"_cp1251);
  v = next();
  // 300 characters are too many for the one-byte length, so this covers the long string form.
  EXPECT_EQ(v.StringValue(), AnsiString(300, 'z'));
  v = next();
  EXPECT_EQ(v.VarType(), varOleStr);
  EXPECT_EQ(v.OleStrValue(), WideString(u"Жук\u4E2D"));
  v = next();
  // Comparing elements makes sense only for an array, so anything else stops the test.
  ASSERT_TRUE(VarIsArray(v));
  EXPECT_EQ(CompareVariants(v, VarArrayOf({Variant(false), VarArrayOf({Null(), Variant()})})), 0);
  EXPECT_EQ(next().VarType(), varBoolean);
  EXPECT_EQ(next().VarType(), varNull);
  EXPECT_EQ(next().VarType(), varEmpty);
  // All the values together must use up the file; bytes left over would mean the two sides
  // disagree on some length.
  EXPECT_EQ(s.Position(), s.Size());
}

// Reading damaged data raises EReadError and nothing else.
void ExpectReadError(const Bytes& b, const char* what) {
  SCOPED_TRACE(what);
  TMemoryStream s;
  if (!b.empty()) s.WriteBuffer(b.data(), static_cast<Integer>(b.size()));
  s.SetPosition(0);
  // Any other exception type, such as a failed allocation from a huge length, fails the test as
  // well.
  EXPECT_THROW(ReadStreamVariant(&s), EReadError);
}

TEST_F(VariantStreamTest, DamagedStreams) {
  // No test here writes any of these tags. The reader must reject them with the library's own
  // error text rather than return some value.
  for (Byte tag : {7, 10, 11, 14, 20, 255}) {
    TMemoryStream s;
    s.WriteBuffer(&tag, 1);
    s.SetPosition(0);
    try {
      ReadStreamVariant(&s);
      ADD_FAILURE() << "tag " << int(tag) << " read";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message(), ReadErrorText()) << int(tag);
    }
  }
  // The count is 2147483647 with a single element behind it, so the reader must not allocate by
  // the count alone.
  ExpectReadError({1, 4, 0xFF, 0xFF, 0xFF, 0x7F, 13}, "array count far beyond the stream");
  ExpectReadError({1, 2, 0xFF}, "negative array count");
  // Cut to 32 bits, 2^40 would become 0 and pass as an empty array, so the count has to be checked
  // at full width.
  ExpectReadError(Cat({{1, 19}, Le(Int64(1) << 40, 8), {13}}), "64-bit array count");
  // The count is the string "1". Variants would convert it to a number, but the reader accepts
  // only an integer here.
  ExpectReadError({1, 6, 1, '1'}, "array count that is no integer");
  ExpectReadError({1, 2, 3, 13, 13}, "array with fewer elements than counted");
  ExpectReadError(Cat({{12}, Le(0x7FFFFFFF, 4), {'a'}}), "long string length beyond the stream");
  ExpectReadError(Cat({{12}, Le(-1, 4)}), "negative long string length");
  // 0x40000000 characters are 2^31 bytes, which is one more than a signed 32-bit size can hold.
  ExpectReadError(Cat({{18}, Le(0x40000000, 4), {'a', 0}}), "UTF-16 length beyond the stream");
  // Two characters need four bytes and only three follow, so the last one is cut in half.
  ExpectReadError(Cat({{18}, Le(2, 4), {'a', 0, 'b'}}), "UTF-16 one byte short");
  ExpectReadError({6, 5, 'a', 'b'}, "short string beyond the stream");
  ExpectReadError({}, "nothing");

  // Nesting stops at a fixed depth, whatever the stream holds.
  Bytes deep;
  // Each 1, 2, 1 opens an array with one element, which is the next array; the final 13 is an
  // Empty at the bottom. One level over the limit must fail with a read error before recursion can
  // exhaust the stack.
  for (int i = 0; i < kMaxVariantStreamDepth + 1; ++i) deep.insert(deep.end(), {1, 2, 1});
  deep.push_back(13);
  ExpectReadError(deep, "nested too deep");
  Bytes allowed;
  // Exactly the limit still reads, so the two loops together fix the bound from both sides.
  for (int i = 0; i < kMaxVariantStreamDepth; ++i) allowed.insert(allowed.end(), {1, 2, 1});
  allowed.push_back(13);
  EXPECT_TRUE(VarIsArray(ReadBack(allowed)));
}

// The array holds most of the stream forms, nested array included, so the cuts fall inside tags,
// counts, lengths and payloads.
TEST_F(VariantStreamTest, CutAtEveryByte) {
  TMemoryStream s;
  WriteStreamVariant(&s, VarArrayOf({Variant(-70000), Variant(2.5), Variant(AnsiString(300, 'k')),
                                     Variant(WideString(u"uv")), VarFromCurrency(5), VarFromDateTime(1.5),
                                     Variant(0.5f), Variant(Int64(1) << 40), Variant("s"), VarArrayOf({Null()})}));
  Bytes whole = StreamBytes(s);
  // No shorter piece can be a complete value, since the outer count promises ten elements and the
  // last one ends with the last byte. The loop starts at 0 with an empty stream and stops before
  // the whole.
  for (std::size_t n = 0; n < whole.size(); ++n)
    ExpectReadError(Bytes(whole.begin(), whole.begin() + n), ("cut at " + std::to_string(n)).c_str());
  EXPECT_TRUE(VarIsArray(ReadBack(whole)));
}

// These functions write no tag, so a reader has to call the matching functions in the same order
// as the writer.
TEST_F(VariantStreamTest, PlainValues) {
  TMemoryStream s;
  WriteStreamString(&s, "ab");
  WriteStreamWideString(&s, u"\u0416");
  WriteStreamBoolean(&s, true);
  WriteStreamExtended(&s, 1.0);
  WriteStreamCurrency(&s, 7);
  WriteStreamDateTime(&s, 2.0);
  WriteStreamInteger(&s, -2);
  WriteStreamInt64(&s, Int64(1) << 33);
  WriteStreamSmallInt(&s, -3);
  WriteStreamWord(&s, 0xFFFE);
  // Lengths take four bytes even for short strings, and the wide one counts characters: 1 for the
  // two bytes 16 04. Integers keep the width of their function and do not shrink to fit.
  EXPECT_EQ(StreamBytes(s), Cat({Le(2, 4), {'a', 'b'}, Le(1, 4), {0x16, 0x04}, {1},
                                  {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}, Le(7, 8),
                                  {0, 0, 0, 0, 0, 0, 0, 0x40}, Le(-2, 4), Le(Int64(1) << 33, 8), Le(-3, 2), {0xFE, 0xFF}}));
  s.SetPosition(0);
  EXPECT_EQ(ReadStreamString(&s), "ab");
  EXPECT_EQ(ReadStreamWideString(&s), u"\u0416");
  EXPECT_TRUE(ReadStreamBoolean(&s));
  EXPECT_EQ(ReadStreamExtended(&s), 1.0L);
  EXPECT_EQ(ReadStreamCurrency(&s), 7);
  EXPECT_EQ(ReadStreamDateTime(&s), 2.0);
  EXPECT_EQ(ReadStreamInteger(&s), -2);
  EXPECT_EQ(ReadStreamInt64(&s), Int64(1) << 33);
  EXPECT_EQ(ReadStreamSmallInt(&s), -3);
  EXPECT_EQ(ReadStreamWord(&s), 0xFFFE);  // unsigned

  // The lengths are negative, 5 with nothing behind it, and 2147483647 with one byte behind it.
  // Both string readers must refuse all three.
  for (const Bytes& b : {Le(-1, 4), Le(5, 4), Cat({Le(0x7FFFFFFF, 4), {'x'}})}) {
    TMemoryStream d;
    d.WriteBuffer(b.data(), static_cast<Integer>(b.size()));
    d.SetPosition(0);
    EXPECT_THROW(ReadStreamString(&d), EReadError);
    // The failed read has already moved past the length, so the stream is rewound for the second
    // reader to meet the same bytes.
    d.SetPosition(0);
    EXPECT_THROW(ReadStreamWideString(&d), EReadError);
  }
}

}  // namespace
