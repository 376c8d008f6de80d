// The thin decompress service, driven the way row-by-row decoders use it.
#include <gtest/gtest.h>

#include "JpegTestKit.h"
#include "image/codecs/jpeg/JpegCodec.h"
#include "image/codecs/jpeg/JpegDecompress.h"
#include "platform/rtl/MemoryStream.h"

namespace {

TEST(JpegDecompress, RowByRowMatchesDjpeg) {
  TScratchDir dir;
  WritePatternPPM(dir / "src.ppm", 37, 21);
  ASSERT_TRUE(Sh("cjpeg -outfile '" + dir / "a.jpg" + "' '" + dir / "src.ppm" + "'"));
  TBytes data = ReadFile(dir / "a.jpg");
  TCustomMemoryStream s(data.data(), Int64(data.size()));
  j_decompress_ptr cinfo = JpegAllocDecompress();
  TIEJpegErrorMgr* err = JpegAllocErrorManager(cinfo);
  JpegCreateDecompress(cinfo);
  JpegSetStreamSource(cinfo, s);
  EXPECT_EQ(JpegReadHeader(cinfo, true), JPEG_HEADER_OK);
  EXPECT_TRUE(JpegStartDecompress(cinfo));
  ASSERT_EQ(JpegOutputWidth(cinfo), 37);
  ASSERT_EQ(JpegOutputHeight(cinfo), 21);
  ASSERT_EQ(JpegOutputComponents(cinfo), 3);
  JSAMPARRAY row = JpegAllocSampleArray(cinfo, JPOOL_IMAGE, 37 * 3, 1);
  TBytes rgb;  // the library's own order is red, green, blue
  while (JpegOutputScanline(cinfo) < 21) {
    ASSERT_EQ(JpegReadScanlines(cinfo, row, 1), 1);
    rgb.insert(rgb.end(), row[0], row[0] + 37 * 3);
  }
  EXPECT_TRUE(JpegFinishDecompress(cinfo));
  JpegDestroyDecompress(cinfo);
  JpegFreeDecompress(cinfo);
  JpegFreeErrorManager(err);
  EXPECT_TRUE(SameRGB(DjpegRGB(dir / "a.jpg"), rgb, 37));
}

TEST(JpegDecompress, LibraryErrorsRaiseWithTheLibraryText) {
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
size_t GPieceAt = 0;
boolean FillInPieces(j_decompress_ptr cinfo) {
  static const JOCTET eoi[2] = {0xFF, JPEG_EOI};
  if (GPieceAt >= GPieces->size()) {
    JpegSetSourceBuffer(cinfo, eoi, 2);
    return TRUE;
  }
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
  TCustomMemoryStream unused(data.data(), 0);
  j_decompress_ptr cinfo = JpegAllocDecompress();
  TIEJpegErrorMgr* err = JpegAllocErrorManager(cinfo);
  JpegCreateDecompress(cinfo);
  JpegSetStreamSource(cinfo, unused);
  JpegSetFillInputBuffer(cinfo, FillInPieces);
  JpegReadHeader(cinfo, true);
  JpegStartDecompress(cinfo);
  JSAMPARRAY row = JpegAllocSampleArray(cinfo, JPOOL_IMAGE, 16, 1);
  TBytes grey;
  while (JpegOutputScanline(cinfo) < JpegOutputHeight(cinfo)) {
    JpegReadScanlines(cinfo, row, 1);
    for (int x = 0; x < 16; ++x) grey.insert(grey.end(), 3, row[0][x]);
  }
  JpegFinishDecompress(cinfo);
  JpegDestroyDecompress(cinfo);
  JpegFreeDecompress(cinfo);
  JpegFreeErrorManager(err);
  EXPECT_TRUE(SameRGB(DjpegRGB(dir / "g.jpg"), grey, 16));
}

}  // namespace
