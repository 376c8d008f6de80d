// Round trips of every value type of the binary form format through TWriter and TReader, and the
// exact bytes of the encodings other programs' streams depend on.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/rtl/MemoryStream.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Writer.h"

namespace {

// The inner scope destroys the writer before the memory is read, so that bytes still in its buffer
// reach the stream.
std::vector<Byte> Written(const std::function<void(TWriter&)>& write) {
  TMemoryStream s;
  {
    TWriter w(&s, 16);  // a small buffer makes the writes cross buffer ends
    write(w);
  }
  const auto* p = static_cast<const Byte*>(s.Memory());
  return std::vector<Byte>(p, p + s.Size());
}

// Runs a reading callable over the bytes and passes on its result. The small buffer forces refills
// in the middle of longer values.
template <typename F>
auto ReadBack(const std::vector<Byte>& bytes, F read) {
  TMemoryStream s;
  s.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
  s.SetPosition(0);
  TReader r(&s, 16);
  return read(r);
}

}  // namespace

TEST(FilerValues, IntegersTakeTheSmallestTagAndReadBack) {
  struct Case {
    Int64 value;
    TValueType tag;
    std::size_t size;
  };
  // Each size is one tag byte plus a body of 1, 2, 4 or 8 bytes. The integers are signed, so 128
  // no longer fits one byte, and 40000, being above 32767, needs four.
  const Case cases[] = {
      {0, TValueType::vaInt8, 2},
      {-128, TValueType::vaInt8, 2},
      {127, TValueType::vaInt8, 2},
      {128, TValueType::vaInt16, 3},
      {-32768, TValueType::vaInt16, 3},
      {40000, TValueType::vaInt32, 5},
      {std::numeric_limits<Integer>::min(), TValueType::vaInt32, 5},
      {Int64{1} << 40, TValueType::vaInt64, 9},
      {std::numeric_limits<Int64>::min(), TValueType::vaInt64, 9},
  };
  for (const Case& c : cases) {
    const auto bytes = Written([&](TWriter& w) { w.WriteInteger(c.value); });
    ASSERT_EQ(bytes.size(), c.size) << c.value;
    EXPECT_EQ(bytes[0], static_cast<Byte>(c.tag)) << c.value;
    EXPECT_EQ(ReadBack(bytes, [](TReader& r) { return r.ReadInt64(); }), c.value);
    // ReadInteger accepts the narrower tags too. The 64-bit cases are left out because their
    // values don't fit an Integer.
    if (c.tag != TValueType::vaInt64) {
      EXPECT_EQ(ReadBack(bytes, [](TReader& r) { return r.ReadInteger(); }), c.value);
    }
  }
  // Little-endian body.
  EXPECT_EQ(Written([](TWriter& w) { w.WriteInteger(0x1234); }), (std::vector<Byte>{3, 0x34, 0x12}));
}

TEST(FilerValues, FloatsKeepTheirTypeAndValue) {
  // One third fills the whole mantissa, so a detour through double would lose bits and fail the
  // exact comparison. The size of 11 is the tag plus ten bytes.
  const Extended e = 1.0L / 3.0L;
  auto bytes = Written([&](TWriter& w) { w.WriteFloat(e); });
  ASSERT_EQ(bytes.size(), 11u);
  EXPECT_EQ(ReadBack(bytes, [](TReader& r) { return r.ReadFloat(); }), e);
  // 1.0 as x87 extended: mantissa 0x8000000000000000, exponent 0x3FFF.
  EXPECT_EQ(Written([](TWriter& w) { w.WriteFloat(1.0L); }),
            (std::vector<Byte>{5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}));
  // -2.5 is -1.25 times 2, so the mantissa starts with 0xA0 and the exponent is 0x3FFF + 1 =
  // 0x4000. The sign bit makes that 0xC000, stored low byte first.
  EXPECT_EQ(Written([](TWriter& w) { w.WriteFloat(-2.5L); }),
            (std::vector<Byte>{5, 0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0xC0}));

  // 1.5e4000 and 1e-4940 lie far outside the range of a double, so they survive only if the
  // extended format is kept throughout.
  for (Extended v : {0.0L, -0.0L, 1e-4940L, 1.5e4000L, -123456.789L, 3.141592653589793238L}) {
    const auto b = Written([&](TWriter& w) { w.WriteFloat(v); });
    EXPECT_EQ(ReadBack(b, [](TReader& r) { return r.ReadFloat(); }), v);
  }
  const Extended inf = ReadBack(Written([](TWriter& w) { w.WriteFloat(HUGE_VALL); }), [](TReader& r) { return r.ReadFloat(); });
  EXPECT_TRUE(std::isinf(inf));

  bytes = Written([](TWriter& w) { w.WriteSingle(0.1f); });
  ASSERT_EQ(bytes.size(), 5u);
  EXPECT_EQ(bytes[0], static_cast<Byte>(TValueType::vaSingle));
  EXPECT_EQ(ReadBack(bytes, [](TReader& r) { return r.ReadSingle(); }), 0.1f);

  bytes = Written([](TWriter& w) { w.WriteDouble(0.1); });
  ASSERT_EQ(bytes.size(), 9u);
  EXPECT_EQ(ReadBack(bytes, [](TReader& r) { return r.ReadDouble(); }), 0.1);

  bytes = Written([](TWriter& w) { w.WriteDate(45000.75); });
  EXPECT_EQ(bytes[0], static_cast<Byte>(TValueType::vaDate));
  EXPECT_EQ(ReadBack(bytes, [](TReader& r) { return r.ReadDate(); }), 45000.75);

  bytes = Written([](TWriter& w) { w.WriteCurrency(-12345678); });  // -1234.5678
  EXPECT_EQ(bytes[0], static_cast<Byte>(TValueType::vaCurrency));
  EXPECT_EQ(ReadBack(bytes, [](TReader& r) { return r.ReadCurrency(); }), -12345678);

  // A float reader takes an integer, and a currency reader a float.
  EXPECT_EQ(ReadBack(Written([](TWriter& w) { w.WriteInteger(-7); }), [](TReader& r) { return r.ReadFloat(); }), -7.0L);
  // Currency counts ten-thousandths, so 2.5 arrives as 25000.
  EXPECT_EQ(ReadBack(Written([](TWriter& w) { w.WriteFloat(2.5L); }), [](TReader& r) { return r.ReadCurrency(); }), 25000);
}

TEST(FilerValues, StringsInEveryEncoding) {
  const AnsiString shortText = "Caption";
  auto bytes = Written([&](TWriter& w) { w.WriteString(shortText); });
  EXPECT_EQ(bytes[0], static_cast<Byte>(TValueType::vaString));
  EXPECT_EQ(bytes[1], 7);
  EXPECT_EQ(ReadBack(bytes, [](TReader& r) { return r.ReadString(); }), shortText);

  // 300 characters exceed what a one-byte length can hold, so the long form is used: 1 tag byte, 4
  // length bytes and 300 characters make 305.
  const AnsiString longText(300, 'x');
  bytes = Written([&](TWriter& w) { w.WriteString(longText); });
  EXPECT_EQ(bytes[0], static_cast<Byte>(TValueType::vaLString));
  EXPECT_EQ(bytes.size(), 305u);
  EXPECT_EQ(ReadBack(bytes, [](TReader& r) { return r.ReadString(); }), longText);

  EXPECT_EQ(ReadBack(Written([](TWriter& w) { w.WriteString(""); }), [](TReader& r) { return r.ReadString(); }), "");

  // "Да" in UTF-16 and UTF-8 reads as CP1251 bytes, and the other way round.
  const WideString wide = u"\u0414\u0430";
  bytes = Written([&](TWriter& w) { w.WriteWideString(wide); });
  // The length after tag 18 counts UTF-16 units, not bytes: 2 units, 0x0414 and 0x0430, each
  // stored low byte first.
  EXPECT_EQ(bytes, (std::vector<Byte>{18, 2, 0, 0, 0, 0x14, 0x04, 0x30, 0x04}));
  EXPECT_EQ(ReadBack(bytes, [](TReader& r) { return r.ReadWideString(); }), wide);
  EXPECT_EQ(ReadBack(bytes, [](TReader& r) { return r.ReadString(); }), "\xC4\xE0");
  bytes = Written([](TWriter& w) { w.WriteUTF8String("\xD0\x94\xD0\xB0"); });
  EXPECT_EQ(ReadBack(bytes, [](TReader& r) { return r.ReadString(); }), "\xC4\xE0");
  EXPECT_EQ(ReadBack(Written([](TWriter& w) { w.WriteString("\xC4\xE0"); }), [](TReader& r) { return r.ReadWideString(); }),
            wide);

  EXPECT_EQ(ReadBack(Written([](TWriter& w) { w.WriteChar('*'); }), [](TReader& r) { return r.ReadChar(); }), '*');
}

TEST(FilerValues, IdentifiersBooleansSetsBinaryAndLists) {
  // All the values share one stream, so a read that takes a byte too many or too few upsets the
  // values after it.
  const auto bytes = Written([](TWriter& w) {
    w.WriteIdent("clRed");
    w.WriteIdent("True");
    w.WriteIdent("false");
    w.WriteIdent("nil");
    w.WriteBoolean(true);
    w.WriteSetNames({"akLeft", "akTop"});
    w.WriteSetNames({});
    const Byte data[] = {0, 1, 2, 255};
    w.WriteBinary(data, 4);
    w.WriteListBegin();
    w.WriteInteger(1);
    w.WriteString("a");
    w.WriteListEnd();
  });
  EXPECT_EQ(bytes[0], static_cast<Byte>(TValueType::vaIdent));
  // clRed takes a tag, a length and five letters, which is 7 bytes, so index 7 holds the tag of
  // the next value. True is stored as a bare tag, not as a name.
  EXPECT_EQ(bytes[7], static_cast<Byte>(TValueType::vaTrue));
  ReadBack(bytes, [](TReader& r) {
    EXPECT_EQ(r.ReadIdent(), "clRed");
    EXPECT_EQ(r.ReadIdent(), "True");
    // The value was written as the identifier false, yet it reads as a Boolean, because both ways
    // of writing end in the same tag.
    EXPECT_FALSE(r.ReadBoolean());
    EXPECT_EQ(r.ReadIdent(), "nil");
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_EQ(r.ReadSetNames(), (std::vector<AnsiString>{"akLeft", "akTop"}));
    EXPECT_TRUE(r.ReadSetNames().empty());
    EXPECT_EQ(r.ReadBinary(), (std::vector<Byte>{0, 1, 2, 255}));
    r.ReadListBegin();
    EXPECT_EQ(r.ReadInteger(), 1);
    EXPECT_EQ(r.ReadString(), "a");
    // EndOfList only looks at the next tag; ReadListEnd then consumes it.
    EXPECT_TRUE(r.EndOfList());
    r.ReadListEnd();
    return 0;
  });
}

TEST(FilerValues, SkipValuePassesOverEveryType) {
  const auto bytes = Written([](TWriter& w) {
    // The outer list turns everything up to its end into one value, so a single SkipValue has to
    // cross all of it. Reading the string after it shows that the skip stopped at the right byte.
    w.WriteListBegin();
    w.WriteInteger(5);
    w.WriteInteger(1 << 20);
    w.WriteInteger(Int64{1} << 50);
    w.WriteFloat(1.5L);
    w.WriteSingle(1);
    w.WriteDouble(1);
    w.WriteDate(1);
    w.WriteCurrency(1);
    w.WriteString(AnsiString(400, 'q'));
    w.WriteWideString(u"ab");
    w.WriteUTF8String("x");
    w.WriteIdent("x");
    w.WriteIdent("nil");
    w.WriteSetNames({"a"});
    w.WriteBinary("abc", 3);
    // A collection item here is an integer followed by a list of named properties.
    w.WriteValue(TValueType::vaCollection);
    w.WriteInteger(0);
    w.WriteListBegin();
    w.WritePropName("Width");
    w.WriteInteger(3);
    // The three ends close the item, the collection and the outer list, in that order. A skip that
    // miscounts the nesting stops too early or runs into the last string.
    w.WriteListEnd();
    w.WriteListEnd();
    w.WriteListEnd();
    w.WriteString("after");
  });
  ReadBack(bytes, [](TReader& r) {
    r.SkipValue();
    EXPECT_EQ(r.ReadString(), "after");
    return 0;
  });
}

TEST(FilerValues, ReaderGivesBackWhatItReadAhead) {
  TMemoryStream s;
  {
    TWriter w(&s);
    w.WriteInteger(7);
    w.WriteString("tail");
  }
  s.SetPosition(0);
  {
    // The 1024-byte buffer can take in the whole stream at the first read. On destruction the
    // reader moves the stream back to the first unused byte, so the position is checked after the
    // scope ends: a tag and one byte for 7 make 2.
    TReader r(&s, 1024);
    EXPECT_EQ(r.ReadInteger(), 7);
  }
  EXPECT_EQ(s.Position(), 2);
}
