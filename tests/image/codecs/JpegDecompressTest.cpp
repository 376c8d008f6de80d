// The thin decompress service, driven the way row-by-row decoders use it.
#include <gtest/gtest.h>

#include "JpegTestKit.h"
#include "image/codecs/jpeg/JpegCodec.h"
#include "image/codecs/jpeg/JpegDecompress.h"
#include "platform/rtl/MemoryStream.h"
#include "support/FileBytes.h"

namespace {

// Decodes Data row by row through the service; red, green, blue bytes (the library's own order).
TBytes DecodeRows(const TBytes& Data, int* Width, int* Height) {
  TCustomMemoryStream s(const_cast<Byte*>(Data.data()), Int64(Data.size()));
  // libjpeg reports errors through the manager, so it has to exist before JpegCreateDecompress,
  // the first call that can fail.
  j_decompress_ptr cinfo = JpegAllocDecompress();
  TIEJpegErrorMgr* err = JpegAllocErrorManager(cinfo);
  TBytes rgb;
  try {
    JpegCreateDecompress(cinfo);
    JpegSetStreamSource(cinfo, s);
    // EXPECT is used because ASSERT macros return without a value and would not compile in a
    // function returning TBytes.
    EXPECT_EQ(JpegReadHeader(cinfo, true), JPEG_HEADER_OK);
    EXPECT_TRUE(JpegStartDecompress(cinfo));
    *Width = JpegOutputWidth(cinfo), *Height = JpegOutputHeight(cinfo);
    EXPECT_EQ(JpegOutputComponents(cinfo), 3);
    // The row comes from the image pool, so libjpeg releases it and nothing here frees it. Its
    // size depends on the output width, hence the allocation after JpegStartDecompress.
    JSAMPARRAY row = JpegAllocSampleArray(cinfo, JPOOL_IMAGE, *Width * 3, 1);
    while (JpegOutputScanline(cinfo) < *Height) {
      EXPECT_EQ(JpegReadScanlines(cinfo, row, 1), 1);
      rgb.insert(rgb.end(), row[0], row[0] + *Width * 3);
    }
    // libjpeg accepts the finish call only after all rows have been read, which the loop condition
    // ensures.
    EXPECT_TRUE(JpegFinishDecompress(cinfo));
  } catch (...) {
    // The error manager goes last, since cinfo refers to it until it is destroyed. The rethrow
    // lets the calling test check the message.
    JpegDestroyDecompress(cinfo);
    JpegFreeDecompress(cinfo);
    JpegFreeErrorManager(err);
    throw;
  }
  JpegDestroyDecompress(cinfo);
  JpegFreeDecompress(cinfo);
  JpegFreeErrorManager(err);
  return rgb;
}

TEST(JpegDecompress, RowByRowMatchesDjpeg) {
  TScratchDir dir;
  // Neither side is a multiple of 8 (37 = 4 * 8 + 5, 21 = 2 * 8 + 5), so the right and bottom
  // edges exercise partly filled blocks.
  WritePatternPPM(dir / "src.ppm", 37, 21);
  ASSERT_TRUE(Sh("cjpeg -outfile '" + dir / "a.jpg" + "' '" + dir / "src.ppm" + "'"));
  int w = 0, h = 0;
  const TBytes rgb = DecodeRows(ReadFile(dir / "a.jpg"), &w, &h);
  ASSERT_EQ(w, 37);
  ASSERT_EQ(h, 21);
  EXPECT_TRUE(SameRGB(DjpegRGB(dir / "a.jpg"), rgb, 37));
}

// Application segments the service does not keep are skipped over, also when one runs across the
// end of the 64 KiB read buffer; the pixels are djpeg's for the same file.
TEST(JpegDecompress, ApplicationMarkersAreSkipped) {
  TScratchDir dir;
  WritePatternPPM(dir / "src.ppm", 19, 11);
  ASSERT_TRUE(Sh("cjpeg -outfile '" + dir / "a.jpg" + "' '" + dir / "src.ppm" + "'"));
  const TBytes plain = ReadFile(dir / "a.jpg");
  struct TCase {
    const char* Name;
    std::vector<std::pair<Byte, Integer>> Segments;  // marker and payload length, inserted after SOI
  };
  // In the last case SOI, marker and length field take 2 + 2 + 2 bytes, so 65530 bytes of payload
  // end exactly at 65536. A 65533-byte payload is the largest possible, because its length field
  // then reads 65535.
  const TCase cases[] = {
      {"one small APP1", {{0xE1, 30}}},
      {"three full-size segments", {{0xE1, 65533}, {0xEF, 65533}, {0xE3, 65533}}},
      {"a full-size segment ending at the buffer's end", {{0xE2, 65536 - 6}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TBytes f(plain.begin(), plain.begin() + 2);
    for (auto [marker, length] : c.Segments) {
      // The big-endian length field counts its own two bytes: a payload of 30 is written as 0x00
      // 0x20.
      f.insert(f.end(), {0xFF, marker, Byte((length + 2) >> 8), Byte((length + 2) & 0xFF)});
      // The step of 7 runs through all byte values every 256 bytes, so long payloads also contain
      // 0xFF, which must not be taken for a marker.
      for (Integer i = 0; i < length; ++i) f.push_back(Byte(i * 7 + 1));
    }
    f.insert(f.end(), plain.begin() + 2, plain.end());
    WriteFile(dir / "m.jpg", f);
    int w = 0, h = 0;
    const TBytes rgb = DecodeRows(f, &w, &h);
    ASSERT_EQ(w, 19);
    EXPECT_TRUE(SameRGB(DjpegRGB(dir / "m.jpg"), rgb, 19));
  }
  // A segment that claims more than the data holds ends the data: no image, no hang.
  TBytes cut(plain.begin(), plain.begin() + 2);
  // The length field claims 65533 payload bytes, but only three follow.
  cut.insert(cut.end(), {0xFF, 0xE1, 0xFF, 0xFF, 1, 2, 3});
  int w = 0, h = 0;
  try {
    DecodeRows(cut, &w, &h);
    ADD_FAILURE() << "no exception";
  } catch (const EIEJpegException& e) {
    EXPECT_EQ(e.Message(), "JPEG datastream contains no image");
  }
}

TEST(JpegDecompress, LibraryErrorsRaiseWithTheLibraryText) {
  // The header check fails on the first two bytes, which are not the SOI marker FF D8.
  TBytes data = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};
  TCustomMemoryStream s(data.data(), Int64(data.size()));
  j_decompress_ptr cinfo = JpegAllocDecompress();
  TIEJpegErrorMgr* err = JpegAllocErrorManager(cinfo);
  JpegCreateDecompress(cinfo);
  JpegSetStreamSource(cinfo, s);
  try {
    JpegReadHeader(cinfo, true);
    ADD_FAILURE() << "no exception";
  } catch (const EIEJpegException& e) {
    EXPECT_EQ(e.Message(), "Not a JPEG file: starts with ?");
  }
  JpegDestroyDecompress(cinfo);
  JpegFreeDecompress(cinfo);
  JpegFreeErrorManager(err);
}

// A refill routine of the caller's own hands the data over in small pieces.
TBytes* GPieces = nullptr;
// Offset of the next byte to hand out. The callback receives only cinfo, so its state is global
// and must be reset before a decode.
size_t GPieceAt = 0;
boolean FillInPieces(j_decompress_ptr cinfo) {
  // Static, because the decoder reads these bytes after the callback has returned.
  static const JOCTET eoi[2] = {0xFF, JPEG_EOI};
  if (GPieceAt >= GPieces->size()) {
    JpegSetSourceBuffer(cinfo, eoi, 2);
    return TRUE;
  }
  // Twenty bytes would arrive as 7, 7 and 6; the next call then supplies an end marker so that the
  // decoder can stop.
  const size_t n = std::min<size_t>(7, GPieces->size() - GPieceAt);
  JpegSetSourceBuffer(cinfo, GPieces->data() + GPieceAt, n);
  GPieceAt += n;
  return TRUE;
}

TEST(JpegDecompress, OwnRefillRoutine) {
  TScratchDir dir;
  WritePatternPPM(dir / "src.ppm", 16, 8);
  ASSERT_TRUE(Sh("cjpeg -grayscale -outfile '" + dir / "g.jpg" + "' '" + dir / "src.ppm" + "'"));
  TBytes data = ReadFile(dir / "g.jpg");
  GPieces = &data;
  GPieceAt = 0;
  // The stream is empty, so the pixels can only come from FillInPieces.
  TCustomMemoryStream unused(data.data(), 0);
  j_decompress_ptr cinfo = JpegAllocDecompress();
  TIEJpegErrorMgr* err = JpegAllocErrorManager(cinfo);
  JpegCreateDecompress(cinfo);
  JpegSetStreamSource(cinfo, unused);
  // Set after JpegSetStreamSource, since the refill routine belongs to the source installed there.
  JpegSetFillInputBuffer(cinfo, FillInPieces);
  JpegReadHeader(cinfo, true);
  JpegStartDecompress(cinfo);
  JSAMPARRAY row = JpegAllocSampleArray(cinfo, JPOOL_IMAGE, 16, 1);
  TBytes grey;
  while (JpegOutputScanline(cinfo) < JpegOutputHeight(cinfo)) {
    JpegReadScanlines(cinfo, row, 1);
    // Each grey sample is repeated as red, green and blue to match the three-byte pixels of the
    // comparison.
    for (int x = 0; x < 16; ++x) grey.insert(grey.end(), 3, row[0][x]);
  }
  JpegFinishDecompress(cinfo);
  JpegDestroyDecompress(cinfo);
  JpegFreeDecompress(cinfo);
  JpegFreeErrorManager(err);
  EXPECT_TRUE(SameRGB(DjpegRGB(dir / "g.jpg"), grey, 16));
}

}  // namespace
