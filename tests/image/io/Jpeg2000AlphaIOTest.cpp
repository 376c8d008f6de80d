// JPEG 2000 through the I/O component: the image's alpha channel is saved as an opacity component
// and loaded back into the alpha channel.
#include <gtest/gtest.h>

#include <cstring>

#include "image/io/TIEImageIO.h"
#include "image/model/bitmap/IEBitmap.h"
#include "platform/rtl/MemoryStream.h"

namespace {

// The test saves one image through the component as JP2 and then as J2K into memory, loads each
// stream into a fresh bitmap, and compares colours and alpha byte for byte. The small odd size
// keeps every value computed from x and y within a byte: at most 20 * 12 = 240 and 12 * 19 = 228.
constexpr Integer W = 21, H = 13;

TEST(Jpeg2000AlphaIO, ImageAlphaChannelSurvivesSaveAndLoad) {
  TIEBitmap image;
  image.Allocate(W, H, ie24RGB);
  image.Fill(0);
  TIEBitmap* channel = image.GetAlphaChannel();
  for (Integer y = 0; y < H; ++y)
    for (Integer x = 0; x < W; ++x) {
      image.SetPixel24(x, y, TIERGBTriple{Byte(x * 12), Byte(y * 19), 200});
      // A ramp over the full range: x = 0 gives 0, x = 10 gives 127, x = 20 gives 255.
      channel->GetScanline(y)[x] = Byte(x * 255 / (W - 1));
    }
  for (const bool jp2 : {true, false}) {
    SCOPED_TRACE(jp2);
    TIEImageIO io(nullptr);
    io.SetAttachedIEBitmap(&image);
    io.IOParams().JP2_ColorSpace = 1, io.IOParams().BitsPerSample = 8, io.IOParams().JP2_Rate = 1;
    TMemoryStream s;
    jp2 ? io.SaveToStreamJP2(s) : io.SaveToStreamJ2K(s);
    ASSERT_FALSE(io.Aborting);
    TIEBitmap loaded;
    TIEImageIO in(nullptr);
    in.SetAttachedIEBitmap(&loaded);
    s.SetPosition(0);
    jp2 ? in.LoadFromStreamJP2(s) : in.LoadFromStreamJ2K(s);
    ASSERT_FALSE(in.Aborting);
    ASSERT_TRUE(loaded.HasAlphaChannel());
    for (Integer y = 0; y < H; ++y) {
      ASSERT_EQ(std::memcmp(loaded.GetAlphaChannel()->GetScanline(y), channel->GetScanline(y), W), 0) << y;
      // 63 bytes of pixels, so padding at the row's end is not compared.
      ASSERT_EQ(std::memcmp(loaded.GetScanline(y), image.GetScanline(y), W * 3), 0) << y;
    }
  }
}

}  // namespace
