// 1-bit images read from PNG, JPEG 2000 and PSD files 257 pixels wide: the bits of each row past its
// last pixel have one value (clear), whatever the image's storage held before the read. Each file
// is read twice into an image of its size already made and filled with other garbage (the reader
// keeps storage of the same size and format), and the rows compare whole; the pixels are the ones
// ImageMagick reads.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "CodecTestKit.h"
#include "image/codecs/jpeg2000/Jpeg2000Codec.h"
#include "image/codecs/png/PngCodec.h"
#include "image/codecs/psd/PsdCodec.h"

namespace {

using TBilevelReader = std::function<void(TStream&, TIEBitmap&, TIOParamsVals&, TIEIOProgressRec&)>;

TEST(BilevelPadding, RowsEndInClearBitsWhateverTheImageHeld) {
  RequireTools({"convert", "opj_compress", "python3"});
  TScratchDir dir;
  constexpr Integer Width = 257, Height = 64;
  // Stripes of 3 pixels shifted every second row: the last pixel of a row is white or black.
  ASSERT_TRUE(Sh("cd '" + dir.Path() + "' && python3 -c \"import sys; sys.stdout.buffer.write(bytes(((x // 3 + y // 2) & 1) "
                 "for y in range(64) for x in range(257)))\" > b.raw && "
                 "opj_compress -i b.raw -F 257,64,1,1,u -o b.jp2 >/dev/null && "
                 "python3 -c \"import sys; sys.stdout.buffer.write(b'P5 257 64 1\\n' + open('b.raw', 'rb').read())\" > b.pgm && "
                 "convert b.pgm -depth 1 -define png:bit-depth=1 -define png:color-type=0 b.png && "
                 "convert b.pgm -depth 1 b.psd"));
  const struct {
    const char* File;
    TBilevelReader Read;
  } cases[] = {
      {"b.png", [](TStream& S, TIEBitmap& B, TIOParamsVals& P, TIEIOProgressRec& R) { ReadPngStream(S, B, P, R); }},
      {"b.jp2", [](TStream& S, TIEBitmap& B, TIOParamsVals& P, TIEIOProgressRec& R) { ReadJpeg2000Stream(S, B, P, R); }},
      {"b.psd", [](TStream& S, TIEBitmap& B, TIOParamsVals& P, TIEIOProgressRec& R) { ReadPsdStream(S, B, P, R); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    const TBytes data = ReadFile(dir / c.File);
    TIEBitmap reads[2];
    for (int i = 0; i < 2; ++i) {
      reads[i].Allocate(Width, Height, ie1g);
      for (Integer y = 0; y < Height; ++y)
        std::memset(reads[i].GetScanline(y), i == 0 ? 0x00 : 0xA5, std::size_t(reads[i].GetRowLen()));
      TIOParamsVals params;
      ASSERT_FALSE(RunReader(data, [&](TStream& s, TIEIOProgressRec& p) { c.Read(s, reads[i], params, p); }).Aborted);
      ASSERT_EQ(reads[i].GetPixelFormat(), ie1g);
      ASSERT_EQ(reads[i].GetWidth(), Width);
    }
    // ImageMagick's first image of a PSD is the merged one.
    EXPECT_TRUE(SameRGB(MagickRGB(dir / c.File + "[0]"), ImageRGB(reads[0]), Width));
    const Integer rowLength = reads[0].GetRowLen();
    ASSERT_GT(rowLength, (Width + 7) / 8);
    for (Integer y = 0; y < Height; ++y) {
      const Byte* first = reads[0].GetScanline(y);
      const Byte* second = reads[1].GetScanline(y);
      ASSERT_EQ(std::memcmp(first, second, std::size_t(rowLength)), 0) << "row " << y;
      // Past pixel 256, the first bit of byte 32: clear to the row's end.
      EXPECT_EQ(first[Width / 8] & 0x7F, 0) << "row " << y;
      for (Integer i = Width / 8 + 1; i < rowLength; ++i) ASSERT_EQ(first[i], 0) << "row " << y << " byte " << i;
    }
  }
}

}  // namespace
