/*
 * Pins down what callers of the small stream helpers rely on: what a read, write or seek returns,
 * where the position ends and how sizes grow. Several tests build their input in a TMemoryStream
 * and rewind it before the class under test takes over. A counting subclass shows how often the
 * buffered reader goes to its source, and one that overstates its size shows that byte counts must
 * come from what was delivered. The string tests check the stored layout, damaged lengths and
 * reading through zlib.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "image/model/streams/IEStringStream.h"
#include "image/model/streams/TIEBufferedReadStream.h"
#include "image/model/streams/TIEByteArray.h"
#include "image/model/streams/TIEMemStream.h"
#include "image/model/streams/TNulStream.h"
#include "image/model/streams/ZLibStreams.h"
#include "platform/rtl/MemoryStream.h"

namespace {

// Counts the reads that reach it, to see that the buffered stream reads in blocks.
class TCountingStream : public TMemoryStream {
 public:
  Integer Read(void* Buffer, Integer Count) override {
    ++Reads;
    return TMemoryStream::Read(Buffer, Count);
  }
  int Reads = 0;
};

std::string Str(const std::vector<char>& v, Integer n) { return std::string(v.data(), std::size_t(n)); }

}  // namespace

TEST(TIEMemStream, ReadsTheCallersBlockAndIgnoresWrites) {
  char block[] = "0123456789";
  TIEMemStream s(block, 10);
  char buf[4] = {};
  EXPECT_EQ(s.Read(buf, 4), 4);
  EXPECT_EQ(std::string(buf, 4), "0123");
  EXPECT_EQ(s.Write("xx", 2), 0);
  EXPECT_EQ(s.Position(), 4);
  s.SetSize(100);
  EXPECT_EQ(s.Size(), 10);
  EXPECT_EQ(std::string(block), "0123456789");
  // This stream adds the offset to the end, 10 - 2 = 8, unlike TNulStream and
  // TIEBufferedReadStream below, which subtract it. Two bytes remain, so the read comes back
  // short.
  EXPECT_EQ(s.Seek(-2, soEnd), 8);
  EXPECT_EQ(s.Read(buf, 4), 2);
}

TEST(TNulStream, CountsWithoutStoring) {
  TNulStream s;
  char ten[10] = {};
  EXPECT_EQ(s.Write(ten, 10), 10);
  EXPECT_EQ(s.Seek(2, soBeginning), 2);
  EXPECT_EQ(s.Write(ten, 3), 3);
  EXPECT_EQ(s.Position(), 5);
  // Size is the highest position reached so far: writing from 2 to 5 leaves it at 10, while the
  // seek to 25 and the read up to 28 raise it.
  EXPECT_EQ(s.Size(), 10);
  EXPECT_EQ(s.Seek(20, soCurrent), 25);
  EXPECT_EQ(s.Size(), 25);
  EXPECT_EQ(s.Seek(4, soEnd), 21);  // from the end the offset is subtracted
  EXPECT_EQ(s.Read(ten, 7), 7);
  EXPECT_EQ(s.Size(), 28);
}

TEST(TIEBufferedReadStream, ReadsInBlocksAndStopsAtTheEnd) {
  TCountingStream src;
  src.WriteBuffer("abcdefghij", 10);
  src.SetPosition(0);
  TIEBufferedReadStream s(&src, 4);
  std::vector<char> buf(10);
  EXPECT_EQ(s.Read(buf.data(), 3), 3);
  EXPECT_EQ(Str(buf, 3), "abc");
  EXPECT_EQ(s.Read(buf.data(), 3), 3);
  EXPECT_EQ(Str(buf, 3), "def");
  const int readsBefore = src.Reads;
  EXPECT_EQ(s.Read(buf.data(), 10), 4);  // enlarges the buffer to 10 and refills
  EXPECT_EQ(Str(buf, 4), "ghij");
  EXPECT_EQ(src.Reads, readsBefore + 1);
  EXPECT_EQ(s.BufferSize(), 10);
  EXPECT_EQ(s.Read(buf.data(), 1), 0);
  EXPECT_EQ(s.Seek(2, soEnd), 8);  // from the end the offset is subtracted
  EXPECT_EQ(s.Read(buf.data(), 5), 2);
  EXPECT_EQ(Str(buf, 2), "ij");
  EXPECT_EQ(s.Seek(1, soBeginning), 1);
  EXPECT_EQ(s.Seek(2, soCurrent), 3);
  EXPECT_EQ(s.Read(buf.data(), 2), 2);
  EXPECT_EQ(Str(buf, 2), "de");
  EXPECT_THROW(s.Write("x", 1), Exception);
  EXPECT_EQ(s.Size(), 10);
}

TEST(TIEBufferedReadStream, StartsAtTheSourcePositionAndReadsManySmallPiecesInBlocks) {
  TCountingStream src;
  std::vector<Byte> data(10000);
  std::iota(data.begin(), data.end(), Byte(0));
  src.WriteBuffer(data.data(), 10000);
  src.SetPosition(1000);
  // Zeroed after the setup so that just the buffered reads count: the 9000 remaining bytes take
  // blocks of 4096, 4096 and 808, plus at most one empty read at the end.
  src.Reads = 0;
  TIEBufferedReadStream s(&src, 4096);
  std::vector<Byte> got;
  Byte b;
  while (s.Read(&b, 1) == 1) got.push_back(b);
  EXPECT_EQ(got, std::vector<Byte>(data.begin() + 1000, data.end()));
  EXPECT_LE(src.Reads, 4);
}

TEST(TIEBufferedReadStream, ASourceShorterThanItsSizeGivesNoStaleBytes) {
  // A source whose size claims more than it delivers (a growing or damaged file).
  class TOverstatedStream : public TMemoryStream {
   public:
    Int64 Size() const override { return TMemoryStream::Size() + 100; }
  };
  TOverstatedStream src;
  src.WriteBuffer("abcdef", 6);
  src.SetPosition(0);
  TIEBufferedReadStream s(&src, 4);
  char buf[20];
  EXPECT_EQ(s.Read(buf, 3), 3);
  // Size() claims 106 bytes, so the reader must go by the count its source returned; relying on
  // Size() would add bytes left over in the buffer.
  EXPECT_EQ(s.Read(buf, 20), 3);
  EXPECT_EQ(std::string(buf, 3), "def");
  EXPECT_EQ(s.Read(buf, 20), 0);
}

TEST(TIEByteArray, GrowsInBlocks) {
  TIEByteArray a;
  EXPECT_EQ(a.Size(), 0);
  EXPECT_EQ(a.Capacity(), 8192);
  for (int i = 0; i < 8193; ++i) a.AddByte(Byte(i * 7));
  EXPECT_EQ(a.Size(), 8193);
  // The 8193rd byte overflows the first block, and the new capacity is the size plus one block,
  // 8193 + 8192.
  EXPECT_EQ(a.Capacity(), 16385);
  for (int i = 0; i < 8193; ++i) ASSERT_EQ(a.Data()[i], Byte(i * 7));
  a.SetSize(9000);  // growing within the capacity
  EXPECT_EQ(a.Capacity(), 16385);
  a.SetSize(8193);  // shrinking to no less than capacity - block: no reallocation
  EXPECT_EQ(a.Capacity(), 16385);
  // One below 16385 - 8192 = 8193, so the array is now reallocated to its size plus a block. The
  // leading bytes must survive, as checked after the cut to 10.
  a.SetSize(8192);
  EXPECT_EQ(a.Capacity(), 8192 + 8192);
  a.SetSize(10);
  EXPECT_EQ(a.Capacity(), 10 + 8192);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Data()[i], Byte(i * 7));
  EXPECT_THROW(a.SetSize(-1), Exception);
}

TEST(TIEByteArray, AppendFromStreamTrimsToWhatArrived) {
  TMemoryStream src;
  src.WriteBuffer("hello", 5);
  src.SetPosition(0);
  TIEByteArray a;
  a.AddByte('>');
  EXPECT_EQ(a.AppendFromStream(&src, 3), 3);
  EXPECT_EQ(a.AppendFromStream(&src, 100), 2);
  EXPECT_EQ(a.Size(), 6);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(a.Data()), 6), ">hello");
  EXPECT_EQ(a.AppendFromStream(&src, -4), 0);
  EXPECT_EQ(a.Size(), 6);
}

TEST(IEStringStream, RoundTripsAndLayout) {
  TMemoryStream s;
  IEWriteStringToStream(&s, "");
  IEWriteStringToStream(&s, "\xD1\xEB\xEE\xE9 1");  // CP1251 text stays 8-bit
  EXPECT_EQ(s.Size(), 4 + 4 + 6);
  const Byte* p = static_cast<const Byte*>(s.Memory());
  // The length is four bytes, least significant first, with no terminator after the text: 6 covers
  // four Cyrillic letters, a space and a digit.
  EXPECT_EQ((std::vector<Byte>(p, p + 8)), (std::vector<Byte>{0, 0, 0, 0, 6, 0, 0, 0}));
  s.SetPosition(0);
  AnsiString a = "x", b;
  IEReadStringFromStream(&s, a);
  IEReadStringFromStream(&s, b);
  EXPECT_EQ(a, "");
  EXPECT_EQ(b, "\xD1\xEB\xEE\xE9 1");
}

// A damaged length must fail cleanly, without claiming memory for bytes that are not there.
TEST(IEStringStream, DamagedLengthsFail) {
  struct Case {
    const char* name;
    std::vector<Byte> bytes;
  };
  const Case cases[] = {
      {"huge length", {0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b'}},
      {"negative length", {0xFF, 0xFF, 0xFF, 0xFF, 'a'}},
      {"one byte short", {4, 0, 0, 0, 'a', 'b', 'c'}},
      {"length cut", {4, 0}},
  };
  for (const auto& c : cases) {
    TMemoryStream s;
    s.WriteBuffer(c.bytes.data(), Integer(c.bytes.size()));
    s.SetPosition(0);
    AnsiString out = "unchanged";
    EXPECT_THROW(IEReadStringFromStream(&s, out), EReadError) << c.name;
    // A failed read must leave the target alone, so the text cannot be read straight into it.
    EXPECT_EQ(out, "unchanged") << c.name;
  }
}

TEST(IEStringStream, ReadsThroughADecompressionStream) {
  TMemoryStream packed;
  {
    TZCompressionStream z(&packed, TZCompressionLevel::zcDefault);
    // The long text comes from a source that can seek back just to its start, so the remaining
    // length cannot be probed and then returned to. The short one shows that the first read
    // stopped exactly at its end.
    IEWriteStringToStream(&z, std::string(200000, 'k'));
    IEWriteStringToStream(&z, "layer");
  }
  packed.SetPosition(0);
  TZDecompressionStream u(&packed);
  AnsiString a, b;
  IEReadStringFromStream(&u, a);
  IEReadStringFromStream(&u, b);
  EXPECT_EQ(a, std::string(200000, 'k'));
  EXPECT_EQ(b, "layer");
}
