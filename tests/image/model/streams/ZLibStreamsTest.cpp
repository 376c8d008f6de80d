/*
 * Checks the zlib compression and decompression streams and the whole-buffer inflater, with
 * python's zlib as an independent second side that decodes blocks packed here and packs blocks
 * read here. Data typically goes through TZCompressionStream into a TMemoryStream and is read back
 * by TZDecompressionStream from a chosen position. The order matters: a block is complete once
 * Finish or the destructor has run, so bytes that follow it are written, and the file rewound,
 * after that. Other tests provoke bad seeks, damaged input and refused writes and look at the
 * exception raised.
 */
#include "image/model/streams/ZLibStreams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "PythonOracle.h"
#include "platform/rtl/MemoryStream.h"

namespace {

using ZLibStreamsBytes = std::vector<unsigned char>;

// Text-like data that compresses, with a random tail that does not.
ZLibStreamsBytes SampleData(std::size_t size, unsigned seed = 1) {
  std::mt19937 rng(seed);
  ZLibStreamsBytes d(size);
  // The first half repeats a 13-character phrase, raised by 0 to 2 in steps of 997 bytes; the rest
  // is random from a fixed seed, so runs are repeatable and about half the data cannot shrink.
  // Size 1 yields one random byte, since 0 < 0 fails.
  for (std::size_t i = 0; i < size; ++i) d[i] = i < size / 2 ? Byte("grain kernel "[i % 13] + (i / 997) % 3) : Byte(rng());
  return d;
}

ZLibStreamsBytes StreamBytes(TMemoryStream& s) {
  const Byte* p = static_cast<const Byte*>(s.Memory());
  return ZLibStreamsBytes(p, p + s.Size());
}

void WriteBytes(TStream& s, const ZLibStreamsBytes& b) { s.WriteBuffer(b.data(), Integer(b.size())); }

ZLibStreamsBytes ReadAll(TStream& s, Integer piece = 4096) {
  ZLibStreamsBytes out;
  ZLibStreamsBytes buf(static_cast<std::size_t>(piece));
  for (;;) {
    const Integer n = s.Read(buf.data(), piece);
    out.insert(out.end(), buf.begin(), buf.begin() + n);
    // A short read is taken as the end, so the stream must fill the piece while data remains. If
    // the size is a multiple of piece, one more read returning 0 ends the loop.
    if (n < piece) return out;
  }
}

// Four bytes long to agree with the data[4:] in DecodeAfterHead and with the tests that start
// reading at position 4.
const ZLibStreamsBytes Head{'H', 'E', 'A', 'D'};
const ZLibStreamsBytes Tail{'T', 'A', 'I', 'L', '-', 'a', 'f', 't', 'e', 'r'};

// python's decoder of the block that starts at offset 4: prints the data and the bytes after it.
const char* const DecodeAfterHead =
    "d = zlib.decompressobj()\n"
    "out = d.decompress(data[4:])\n"
    "assert d.eof\n"
    "open(sys.argv[2], 'wb').write(len(out).to_bytes(4, 'little') + out + d.unused_data)\n";

// A stream that takes at most Limit bytes in all, then refuses writes.
class TLimitedStream : public TMemoryStream {
 public:
  explicit TLimitedStream(Int64 Limit) : FLimit(Limit) {}
  Integer Write(const void* Buffer, Integer Count) override {
    // A write that would cross the limit is refused whole, with 0 as the count; the tests expect
    // that to surface as EWriteError.
    if (Position() + Count > FLimit) return 0;
    return TMemoryStream::Write(Buffer, Count);
  }

 private:
  Int64 FLimit;
};

}  // namespace

TEST(ZLibStreams, EveryLevelRoundTripsWithDataAroundTheBlock) {
  const TZCompressionLevel levels[] = {TZCompressionLevel::zcNone, TZCompressionLevel::zcFastest,
                                       TZCompressionLevel::zcDefault, TZCompressionLevel::zcMax};
  for (std::size_t size : {std::size_t(0), std::size_t(1), std::size_t(1000), std::size_t(300000)}) {
    const ZLibStreamsBytes data = SampleData(size);
    for (auto level : levels) {
      SCOPED_TRACE("size " + std::to_string(size) + " level " + std::to_string(int(level)));
      TMemoryStream file;
      WriteBytes(file, Head);
      {
        TZCompressionStream z(&file, level);
        WriteBytes(z, data);
        EXPECT_EQ(z.Position(), Int64(size));
        // Finishing here, before Tail is written, puts the whole block in front of it; the
        // destructor then has nothing left to write.
        z.Finish();
      }
      WriteBytes(file, Tail);

      // python's zlib reads it and finds exactly our tail after the block
      const ZLibStreamsBytes decoded = RunPython(DecodeAfterHead, StreamBytes(file));
      ASSERT_GE(decoded.size(), 4u);
      // DecodeAfterHead writes a 4-byte little-endian count, the data and then the unused bytes,
      // so the count is what splits the data from the tail. The copy into n relies on a
      // little-endian host.
      std::uint32_t n;
      std::memcpy(&n, decoded.data(), 4);
      ASSERT_EQ(n, size);
      EXPECT_TRUE(std::equal(data.begin(), data.end(), decoded.begin() + 4));
      EXPECT_EQ(ZLibStreamsBytes(decoded.begin() + 4 + n, decoded.end()), Tail);

      // and so do we, leaving the file on the first byte after the block
      file.SetPosition(4);
      TZDecompressionStream u(&file);
      // The decompressor may read ahead into Tail, so on reaching the end it has to move the file
      // back to the first unused byte.
      EXPECT_EQ(ReadAll(u), data);
      ZLibStreamsBytes after(Tail.size());
      file.ReadBuffer(after.data(), Integer(after.size()));
      EXPECT_EQ(after, Tail);
      EXPECT_EQ(file.Position(), file.Size());
    }
  }
}

TEST(ZLibStreams, ReadsStreamsMadeByPythonAtEveryLevel) {
  const ZLibStreamsBytes data = SampleData(150000, 3);
  for (int level : {0, 1, 6, 9}) {
    const ZLibStreamsBytes made = RunPython("open(sys.argv[2], 'wb').write(zlib.compress(data, " + std::to_string(level) +
                                     ") + b'NEXT')",
                                 data);
    TMemoryStream file;
    WriteBytes(file, made);
    file.SetPosition(0);
    TZDecompressionStream u(&file);
    ZLibStreamsBytes got(data.size());
    u.ReadBuffer(got.data(), Integer(got.size()));
    EXPECT_EQ(got, data) << level;
    Byte extra;
    EXPECT_EQ(u.Read(&extra, 1), 0);  // a read after the end gives nothing and moves back again
    ZLibStreamsBytes next(4);
    file.ReadBuffer(next.data(), 4);
    EXPECT_EQ(next, (ZLibStreamsBytes{'N', 'E', 'X', 'T'})) << level;
  }
}

TEST(ZLibStreams, EmptyStreamIsCompleteAtEveryLevel) {
  for (int level = 0; level < 4; ++level) {
    TMemoryStream file;
    { TZCompressionStream z(&file, TZCompressionLevel(level)); }  // finished by the destructor
    ASSERT_GT(file.Size(), 0);
    // The 'ok' prefix tells an empty result from an output file that was never filled.
    const ZLibStreamsBytes decoded = RunPython("open(sys.argv[2], 'wb').write(b'ok' + zlib.decompress(data))", StreamBytes(file));
    EXPECT_EQ(decoded, (ZLibStreamsBytes{'o', 'k'})) << level;
  }
}

TEST(ZLibStreams, SmallPiecesEqualOnePieceAndOutputMovesInWholeBlocks) {
  const ZLibStreamsBytes data = SampleData(200000, 5);
  TMemoryStream one, many;
  {
    // zcNone stores rather than packs, so 200000 bytes give output of about that size, enough to
    // send whole blocks before Finish.
    TZCompressionStream z(&one, TZCompressionLevel::zcNone);
    WriteBytes(z, data);
  }
  int progress = 0;
  {
    TZCompressionStream z(&many, TZCompressionLevel::zcNone);
    z.OnProgress = [&](TObject* sender) {
      EXPECT_EQ(sender, &z);
      ++progress;
    };
    for (std::size_t i = 0; i < data.size(); i += 777)
      z.WriteBuffer(data.data() + i, Integer(std::min<std::size_t>(777, data.size() - i)));
    EXPECT_GT(many.Size(), 0);
    EXPECT_EQ(many.Size() % TCustomZStream::BufferSize, 0);  // only whole blocks before the finish
    EXPECT_EQ(progress, many.Size() / TCustomZStream::BufferSize);
    z.Finish();
    EXPECT_NE(many.Size() % TCustomZStream::BufferSize, 0);
  }
  for (TMemoryStream* s : {&one, &many}) {
    s->SetPosition(0);
    TZDecompressionStream u(s);
    EXPECT_EQ(ReadAll(u, 1000), data);
  }
}

TEST(ZLibStreams, WrongDirectionAndSeeksRaise) {
  TMemoryStream file;
  TZCompressionStream z(&file, TZCompressionLevel::zcDefault);
  const ZLibStreamsBytes data = SampleData(100);
  WriteBytes(z, data);
  EXPECT_EQ(z.Position(), 100);
  Byte b = 0;
  try {
    z.Read(&b, 1);
    FAIL() << "read from a compression stream";
  } catch (const EZCompressionError& e) {
    EXPECT_EQ(e.Message(), "Invalid ZStream operation!");
  }
  EXPECT_THROW(z.SetPosition(0), EZCompressionError);
  EXPECT_THROW(z.Size(), EZCompressionError);
  z.Finish();
  EXPECT_THROW(z.Write(&b, 1), EZCompressionError);

  file.SetPosition(0);
  TZDecompressionStream u(&file);
  EXPECT_THROW(u.Write(&b, 1), EZDecompressionError);
}

TEST(ZLibStreams, DecompressionSeekRules) {
  const ZLibStreamsBytes data = SampleData(100000, 9);
  TMemoryStream file;
  {
    TZCompressionStream z(&file, TZCompressionLevel::zcDefault);
    WriteBytes(z, data);
  }
  file.SetPosition(0);
  TZDecompressionStream u(&file);
  ZLibStreamsBytes buf(100);
  u.ReadBuffer(buf.data(), 100);
  // A forward seek unpacks and discards: 100 already read plus 20000 gives 20100. Going back works
  // just to 0, where unpacking starts afresh.
  EXPECT_EQ(u.Seek(20000, soCurrent), 20100);
  u.ReadBuffer(buf.data(), 100);
  EXPECT_TRUE(std::equal(buf.begin(), buf.end(), data.begin() + 20100));
  EXPECT_EQ(u.Seek(30000, soBeginning), 30000);
  u.ReadBuffer(buf.data(), 100);
  EXPECT_TRUE(std::equal(buf.begin(), buf.end(), data.begin() + 30000));

  EXPECT_THROW(u.Seek(-1, soCurrent), EZDecompressionError);
  EXPECT_THROW(u.Seek(10, soBeginning), EZDecompressionError);
  EXPECT_THROW(u.Seek(30100, soBeginning), EZDecompressionError);  // exactly here, but not 0
  EXPECT_THROW(u.Seek(5, soEnd), EZDecompressionError);

  EXPECT_EQ(u.Seek(0, soEnd), Int64(data.size()));
  EXPECT_EQ(u.Seek(0, soBeginning), 0);
  EXPECT_EQ(ReadAll(u), data);
  EXPECT_EQ(u.Seek(0, soBeginning), 0);
  // After the rewind this asks for one byte more than exist, so the skip runs dry and raises,
  // whereas soEnd stopped at the end.
  EXPECT_THROW(u.Seek(Int64(data.size()) + 1, soCurrent), EReadError);
}

TEST(ZLibStreams, UnderlyingStreamMayBeMovedBetweenCalls) {
  const ZLibStreamsBytes data = SampleData(400000, 11);
  TMemoryStream file;
  WriteBytes(file, Head);
  {
    // The compressor starts at position 4 and has to remember its own place in the file. Without
    // that, the move to 1 below would send the next block over Head and the start of the packed
    // data.
    TZCompressionStream z(&file, TZCompressionLevel::zcNone);
    for (std::size_t i = 0; i < data.size(); i += 50000) {
      z.WriteBuffer(data.data() + i, 50000);
      file.SetPosition(1);  // someone else uses the stream
    }
  }
  file.SetPosition(4);
  TZDecompressionStream u(&file);
  ZLibStreamsBytes got;
  ZLibStreamsBytes buf(30000);
  for (;;) {
    const Integer n = u.Read(buf.data(), Integer(buf.size()));
    got.insert(got.end(), buf.begin(), buf.begin() + n);
    if (n == 0) break;
    file.SetPosition(0);
  }
  EXPECT_EQ(got, data);
}

TEST(ZLibStreams, DamagedAndTruncatedStreams) {
  const ZLibStreamsBytes data = SampleData(50000, 13);
  TMemoryStream good;
  {
    TZCompressionStream z(&good, TZCompressionLevel::zcMax);
    WriteBytes(z, data);
  }
  ZLibStreamsBytes packed = StreamBytes(good);

  ZLibStreamsBytes damaged = packed;
  // 78 9C is a valid zlib header, so the failure comes from the inverted bytes after it, inside
  // the packed data, and reads as a data error.
  damaged[0] = 0x78;
  damaged[1] = 0x9C;
  damaged[2] ^= 0xFF;
  damaged[3] ^= 0xFF;
  {
    TMemoryStream s;
    WriteBytes(s, damaged);
    s.SetPosition(0);
    TZDecompressionStream u(&s);
    try {
      ReadAll(u);
      FAIL() << "damaged data read";
    } catch (const EZDecompressionError& e) {
      EXPECT_EQ(e.Message(), "data error");
    }
  }
  const ZLibStreamsBytes truncated(packed.begin(), packed.begin() + Integer(packed.size()) / 2);
  {
    TMemoryStream s;
    WriteBytes(s, truncated);
    s.SetPosition(0);
    TZDecompressionStream u(&s);
    ZLibStreamsBytes buf(data.size());
    // Cut-off input is no error for Read, which returns what could be unpacked; ReadBuffer raises
    // because it must fill its buffer. ZDecompressBuffer has to deliver the whole result, so it
    // raises on the same bytes.
    EXPECT_LT(u.Read(buf.data(), Integer(buf.size())), Integer(data.size()));
    EXPECT_THROW(u.ReadBuffer(buf.data(), 1), EReadError);
  }
  try {
    ZDecompressBuffer(truncated.data(), Integer(truncated.size()));
    FAIL() << "truncated buffer inflated";
  } catch (const EZDecompressionError& e) {
    EXPECT_EQ(e.Message(), "buffer error");
  }
  try {
    ZDecompressBuffer(damaged.data(), Integer(damaged.size()));
    FAIL() << "damaged buffer inflated";
  } catch (const EZDecompressionError& e) {
    EXPECT_EQ(e.Message(), "data error");
  }
}

// A stream that asks for a preset dictionary cannot be read here: it must fail, not spin.
TEST(ZLibStreams, PresetDictionaryFailsInsteadOfHanging) {
  const ZLibStreamsBytes dictStream = RunPython(
      "c = zlib.compressobj(zdict=b'kernel grain')\n"
      "open(sys.argv[2], 'wb').write(c.compress(data) + c.flush())",
      SampleData(2000));
  TMemoryStream s;
  WriteBytes(s, dictStream);
  s.SetPosition(0);
  TZDecompressionStream u(&s);
  ZLibStreamsBytes buf(100);
  // Without the dictionary inflate makes no progress, so a loop that waits for output would never
  // end. Both the stream and the buffer function have to treat that as an error.
  EXPECT_THROW(u.Read(buf.data(), 100), EZDecompressionError);
  EXPECT_THROW(ZDecompressBuffer(dictStream.data(), Integer(dictStream.size())), EZDecompressionError);
}

TEST(ZLibStreams, DecompressBufferGrowsOrUsesTheEstimate) {
  const ZLibStreamsBytes one = RunPython("open(sys.argv[2], 'wb').write(zlib.compress(b'x' * 10000))", {});
  EXPECT_EQ(ZDecompressBuffer(one.data(), Integer(one.size())), ZLibStreamsBytes(10000, 'x'));
  EXPECT_EQ(ZDecompressBuffer(one.data(), Integer(one.size()), 10000), ZLibStreamsBytes(10000, 'x'));
  // The third argument is a first guess at the unpacked size: exact, absent or far too small, the
  // result is the same 10000 bytes.
  EXPECT_EQ(ZDecompressBuffer(one.data(), Integer(one.size()), 3), ZLibStreamsBytes(10000, 'x'));
  const ZLibStreamsBytes empty = RunPython("open(sys.argv[2], 'wb').write(zlib.compress(b''))", {});
  EXPECT_TRUE(ZDecompressBuffer(empty.data(), Integer(empty.size())).empty());
  // One byte is less than the two-byte header, and null with length 0 has none: both are errors,
  // not empty results.
  EXPECT_THROW(ZDecompressBuffer(empty.data(), 1), EZDecompressionError);
  EXPECT_THROW(ZDecompressBuffer(nullptr, 0), EZDecompressionError);
}

TEST(ZLibStreams, FinishErrorsReachTheCaller) {
  const ZLibStreamsBytes data = SampleData(100000, 17);
  {
    TLimitedStream dest(10);
    auto z = std::make_unique<TZCompressionStream>(&dest, TZCompressionLevel::zcFastest);
    WriteBytes(*z, data);
    // At this level the output fits in the compressor's buffer, so the limit of 10 is first hit
    // here and not in WriteBytes.
    EXPECT_THROW(z->Finish(), EWriteError);
    // A failed Finish still counts as finished; that is why a second call and the destructor do
    // not try the write again.
    EXPECT_TRUE(z->Finished());
    EXPECT_NO_THROW(z->Finish());
    EXPECT_NO_THROW(z.reset());
  }
  {
    // Without Finish the destructor finishes and cannot report: it must not throw either.
    TLimitedStream dest(10);
    auto z = std::make_unique<TZCompressionStream>(&dest, TZCompressionLevel::zcFastest);
    WriteBytes(*z, data);
    EXPECT_NO_THROW(z.reset());
  }
  {
    // A block that does not fit fails already in Write.
    TLimitedStream dest(1000);
    TZCompressionStream z(&dest, TZCompressionLevel::zcNone);
    // Stored uncompressed, 100000 bytes outgrow the buffer, so a block goes out during Write and
    // exceeds the limit of 1000.
    EXPECT_THROW(WriteBytes(z, data), EWriteError);
  }
}
