/*
 * Saves and loads images at positions inside a longer stream and checks the small headers that may
 * stand before them. A 12-byte header holds a 4-byte magic, 4 zero bytes and the little-endian
 * length of the data after it, so a reader can stop exactly where the next image begins.
 * StreamHeaders on the component decides whether the JPEG and PCX saves write one, while PNG, BMP
 * and PSD saves go without. Most checks therefore compare the stream's position after a load with
 * the one noted during the save. Damaged or foreign headers are built by hand to see where the
 * stream is left and that the target image survives.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "DetectionCorpus.h"
#include "IOFileChecks.h"
#include "image/io/IEStreamHeader.h"
#include "platform/rtl/MemoryStream.h"

namespace {

// Copies the whole stream from its first byte, whatever its current position, and leaves that
// position alone.
std::vector<Byte> StreamBytes(TMemoryStream& S) {
  const Byte* p = static_cast<const Byte*>(S.Memory());
  return std::vector<Byte>(p, p + S.Size());
}

// Assembles the value byte by byte, lowest first, so the result does not depend on the machine's
// byte order. D must hold at least At + 4 bytes.
Cardinal LE32At(const std::vector<Byte>& D, size_t At) {
  return Cardinal(D[At]) | Cardinal(D[At + 1]) << 8 | Cardinal(D[At + 2]) << 16 | Cardinal(D[At + 3]) << 24;
}

}  // namespace

TEST(ImageIOStreamHeadersTest, SeveralImagesWithHeadersLoadBackInOrder) {
  TMemoryStream stream;
  // The three sizes differ in both width and height, so an image loaded out of order cannot pass
  // for the right one.
  const Integer sizes[3][2] = {{9, 7}, {16, 5}, {6, 11}};
  TIEImageIO out(nullptr);
  out.StreamHeaders = true;
  std::vector<Int64> starts;
  // JPEG, PNG, JPEG: the PNG has no header and ends right after its last chunk.
  for (int i = 0; i < 3; ++i) {
    FillTestImage(*out.TargetImage(), sizes[i][0], sizes[i][1], i);
    // Noted before the save, so that it points at the header where there is one and at the PNG's
    // first byte otherwise.
    starts.push_back(stream.Position());
    if (i == 1)
      out.SaveToStreamPNG(stream);
    else
      out.SaveToStreamJpeg(stream);
    ASSERT_FALSE(out.Aborting) << i;
  }
  const std::vector<Byte> bytes = StreamBytes(stream);
  for (int i : {0, 2}) {
    const size_t at = static_cast<size_t>(starts[i]);
    // Compares with memcmp over 8 bytes because the four zeros after the magic would end a string
    // comparison early.
    EXPECT_EQ(std::memcmp(&bytes[at], "JFIF\0\0\0\0", 8), 0) << i;
    const Int64 end = i == 0 ? starts[1] : Int64(bytes.size());
    // The stored length leaves out the 12 bytes of the header itself. The first image runs up to
    // the start of the PNG, the last to the end of the stream.
    EXPECT_EQ(Int64(LE32At(bytes, at + 8)), end - starts[i] - 12) << i;
    EXPECT_EQ(bytes[at + 12], 0xFF);  // the JPEG itself follows
    EXPECT_EQ(bytes[at + 13], 0xD8);
  }

  stream.SetPosition(0);
  TIEImageIO in(nullptr);
  in.StreamHeaders = true;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    if (i == 1)
      in.LoadFromStreamPNG(stream);
    else
      in.LoadFromStreamJpeg(stream);
    EXPECT_FALSE(in.Aborting);
    EXPECT_EQ(in.TargetImage()->GetWidth(), sizes[i][0]);
    EXPECT_EQ(in.TargetImage()->GetHeight(), sizes[i][1]);
    const Int64 next = i < 2 ? starts[i + 1] : stream.Size();
    // The loads follow each other without any seek, so a load that stopped a byte early or late
    // would make the next one start in the wrong place.
    EXPECT_EQ(stream.Position(), next);
  }
}

TEST(ImageIOStreamHeadersTest, JpegHeaderIsHonouredWithStreamHeadersOff) {
  TMemoryStream stream;
  // Moves the header away from position 0, so a reader that took positions from the start of the
  // stream would fail.
  stream.WriteBuffer("lead", 4);
  TIEImageIO out(nullptr);
  out.StreamHeaders = true;
  FillTestImage(*out.TargetImage(), 12, 8, 3);
  out.SaveToStreamJpeg(stream);
  // The position right after the save is the end of the JPEG data, and the load has to come back
  // to it even though 16 more bytes follow.
  const Int64 tail = stream.Position();
  // Bytes after the image that a JPEG decoder's read-ahead might swallow.
  stream.WriteBuffer("TAILTAILTAILTAIL", 16);

  TIEImageIO in(nullptr);
  ASSERT_FALSE(in.StreamHeaders);
  stream.SetPosition(4);
  in.LoadFromStreamJpeg(stream);
  EXPECT_FALSE(in.Aborting);
  EXPECT_EQ(in.TargetImage()->GetWidth(), 12);
  EXPECT_EQ(in.IOParams().FileType, ioJPEG);
  EXPECT_EQ(stream.Position(), tail);

  // Without a header the JPEG is read where it stands.
  TMemoryStream plain;
  out.StreamHeaders = false;
  out.SaveToStreamJpeg(plain);
  // The stream opens with the JPEG's own first marker byte instead of the J of the header's magic.
  EXPECT_EQ(static_cast<const Byte*>(plain.Memory())[0], 0xFF);
  plain.SetPosition(0);
  in.LoadFromStreamJpeg(plain);
  EXPECT_FALSE(in.Aborting);
  EXPECT_EQ(in.TargetImage()->GetHeight(), 8);
}

TEST(ImageIOStreamHeadersTest, HeaderlessFormatsWriteNoHeader) {
  TIEImageIO io(nullptr);
  io.StreamHeaders = true;
  FillTestImage(*io.TargetImage(), 4, 4, 0);
  TMemoryStream png, bmp;
  io.SaveToStreamPNG(png);
  io.SaveToStreamBMP(bmp);
  // The PNG signature has its letters from the second byte on, hence index 1; a header in front
  // would put other bytes here.
  EXPECT_EQ(static_cast<const Byte*>(png.Memory())[1], 'P');
  EXPECT_EQ(std::memcmp(bmp.Memory(), "BM", 2), 0);
}

TEST(ImageIOStreamHeadersTest, PcxHeaderSpans) {
  struct Case {
    const char* Name;
    std::vector<Byte> Lead;  // bytes before the header
    std::string Magic;       // 4 bytes
    bool WithLength;
    Cardinal Length;
    Integer After;  // bytes after the 12-byte (or 4-byte) header
    bool Valid;
    // DataStart and End count from the start of the stream, not from the header. With 3 leading
    // bytes, the 12-byte header ends at 15, and 20 bytes of data end at 35. A length of 1000 with
    // 50 bytes left is cut to 50, and a header without a length gives an End of -1.
    Int64 DataStart, DataLength, End;
  } cases[] = {
      {"PCX2", {}, "PCX2", true, 20, 50, true, 12, 20, 32},
      {"PCX2 after other data", Bytes("xyz"), "PCX2", true, 20, 50, true, 15, 20, 35},
      {"PCX2 longer than what remains", {}, "PCX2", true, 1000, 50, true, 12, 50, 62},
      // The older header has no length: the data is what remains after its 4 bytes.
      {"older header", Bytes("0123456789"), std::string("PCX\0", 4), false, 0, 86, true, 14, 86, -1},
      {"wrong magic", {}, "PCY2", true, 20, 50, false, 0, 0, 0},
      {"PCX2 cut short", {}, "PCX2", false, 0, 0, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<Byte> data = c.Lead;
    data.insert(data.end(), c.Magic.begin(), c.Magic.end());
    // Without this part the magic stands alone, which suits the older header but leaves a PCX2
    // header incomplete.
    if (c.WithLength) {
      PutLE32(data, 0);
      PutLE32(data, c.Length);
    }
    data.resize(data.size() + static_cast<size_t>(c.After), 0x0A);
    TMemoryStream s;
    FillStream(s, data);
    s.SetPosition(Int64(c.Lead.size()));
    const TIEStreamHeaderSpan span = IEFindPcxStreamHeader(s);
    // Finding the span is only a look ahead: the position must be unchanged for valid and invalid
    // headers alike.
    EXPECT_EQ(s.Position(), Int64(c.Lead.size()));
    EXPECT_EQ(span.Valid, c.Valid);
    // For an invalid header the span's other fields are not checked, so the zeros in those rows
    // are mere fillers.
    if (!c.Valid) continue;
    EXPECT_EQ(span.DataStart, c.DataStart);
    EXPECT_EQ(span.DataLength, c.DataLength);
    EXPECT_EQ(span.End, c.End);
  }
}

TEST(ImageIOStreamHeadersTest, PcxAndTiffStreamLoadsCheckTheirHeader) {
  struct Case {
    const char* Name;
    std::string Magic;
    bool Tiff;
    Int64 PositionAfter;  // -1: left where it was
  } cases[] = {
      {"PCX wrong magic", "GIF8", false, 0},
      {"PCX2 header before no PCX", "PCX2", false, 12 + 30},
      {"TIFF wrong magic", "TIFX", true, 0},
      {"TIFF header before no TIFF", "TIFF", true, 12 + 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<Byte> data = Bytes(c.Magic);
    PutLE32(data, 0);
    PutLE32(data, 30);
    // The header claims 30 bytes but 88 follow it. A position of 42 after the load thus shows that
    // the stream was moved by the stated length, not to its end.
    data.resize(100, 0x0A);
    TMemoryStream s;
    FillStream(s, data);
    TIEImageIO io(nullptr);
    FillTestImage(*io.TargetImage(), 3, 3, 0);
    io.StreamHeaders = true;
    TFinishCount finish;
    finish.Watch(io);
    if (c.Tiff)
      EXPECT_EQ(io.LoadFromStreamTIFF(s), 0);
    else
      io.LoadFromStreamPCX(s);
    EXPECT_TRUE(io.Aborting);
    // A failed load still reports its end, exactly once.
    EXPECT_EQ(finish.Count, 1);
    // An unknown magic puts the stream back at 0, whereas a good header is stepped over together
    // with its data, even though that data could not be read.
    EXPECT_EQ(s.Position(), c.PositionAfter);
    EXPECT_EQ(io.TargetImage()->GetWidth(), 3);  // the image is untouched
  }
}

// PSD has no stream header: the file starts at the stream's start.
TEST(ImageIOStreamHeadersTest, PsdStreamSavesWriteNoHeader) {
  TIEImageIO io(nullptr);
  io.StreamHeaders = true;
  FillTestImage(*io.TargetImage(), 4, 4, 0);
  TMemoryStream psd;
  io.SaveToStreamPSD(psd);
  EXPECT_FALSE(io.Aborting);
  // Guards the read of the signature below, and asks for more than the 26 bytes that a PSD file
  // header takes.
  ASSERT_GT(psd.Size(), 26);
  EXPECT_EQ(std::string(static_cast<const char*>(psd.Memory()), 4), "8BPS");
}

// A PCX saved with stream headers follows its "PCX2" header, whose length is the PCX's, and two
// of them in one stream load back one after the other.
TEST(ImageIOStreamHeadersTest, PcxStreamSavesWriteTheirHeader) {
  TIEImageIO io(nullptr);
  io.StreamHeaders = true;
  TMemoryStream s;
  for (Integer w : {4, 7}) {
    FillTestImage(*io.TargetImage(), w, 3, 0);
    // Set again on each pass, so both images are saved with the same three samples of 8 bits.
    io.IOParams().BitsPerSample = 8, io.IOParams().SamplesPerPixel = 3;
    io.SaveToStreamPCX(s);
    ASSERT_FALSE(io.Aborting);
  }
  const Byte* m = static_cast<const Byte*>(s.Memory());
  ASSERT_EQ(std::string(reinterpret_cast<const char*>(m), 4), "PCX2");
  s.SetPosition(0);
  for (Integer w : {4, 7}) {
    TIEImageIO back(nullptr);
    back.StreamHeaders = true;
    back.LoadFromStreamPCX(s);
    ASSERT_FALSE(back.Aborting);
    EXPECT_EQ(back.TargetImage()->GetWidth(), w);
  }
  // The second image ends where the stream ends, so the two headers and their data account for
  // every byte.
  EXPECT_EQ(s.Position(), s.Size());
}

TEST(ImageIOStreamHeadersTest, JpegSavesCarryTheIptcRecords) {
  TIEImageIO out(nullptr);
  FillTestImage(*out.TargetImage(), 8, 8, 0);
  // The length of 7 leaves out the terminating zero, so the text read back must compare equal
  // without one.
  out.IOParams().IPTC_Info.AddBufferItem(2, 120, "caption", 7);
  TMemoryStream stream;
  out.SaveToStreamJpeg(stream);
  ASSERT_FALSE(out.Aborting);
  stream.SetPosition(0);
  TIEImageIO in(nullptr);
  in.LoadFromStreamJpeg(stream);
  // The loading component starts fresh, so the single record can only have come from the JPEG.
  ASSERT_EQ(in.IOParams().IPTC_Info.Count(), 1);
  EXPECT_EQ(in.IOParams().IPTC_Info.GetDataSet(0), 120);
  const std::vector<Byte>& text = in.IOParams().IPTC_Info.GetBuffer(0);
  EXPECT_EQ(std::string(text.begin(), text.end()), "caption");
}
