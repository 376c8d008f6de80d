// A refused load keeps its reason beside the aborting flag: where a cut file ends, an image larger
// than memory allows, a format without a reader; a good load after it clears the reason.
#include <gtest/gtest.h>

#include <vector>

#include "image/io/TIEImageIO.h"
#include "image/model/bitmap/IEBitmap.h"
#include "platform/rtl/MemoryStream.h"

namespace {

// A 24-bit bottom-up BMP of W x H whose file holds only Keep bytes.
std::vector<Byte> Bmp(Integer W, Integer H, std::size_t Keep = SIZE_MAX) {
  const Integer row = (W * 3 + 3) / 4 * 4;
  std::vector<Byte> b(54 + std::size_t(row) * H, 0x80);
  auto put32 = [&](std::size_t At, Cardinal V) {
    for (int i = 0; i < 4; ++i) b[At + i] = Byte(V >> (8 * i));
  };
  b[0] = 'B', b[1] = 'M';
  put32(2, Cardinal(b.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, Cardinal(W));
  put32(22, Cardinal(H));
  b[26] = 1, b[27] = 0, b[28] = 24, b[29] = 0;
  put32(30, 0);
  put32(34, Cardinal(row * H));
  if (Keep < b.size()) b.resize(Keep);
  return b;
}

TIEAbortReason LoadBmp(TIEImageIO& IO, const std::vector<Byte>& Data) {
  TMemoryStream s;
  s.Write(Data.data(), Integer(Data.size()));
  s.SetPosition(0);
  IO.LoadFromStreamBMP(s);
  return IO.AbortReason;
}

}  // namespace

TEST(LoadReason, EachRefusalSaysWhyAndAGoodLoadClearsIt) {
  TIEBitmap image;
  TIEImageIO io(nullptr);
  io.SetAttachedIEBitmap(&image);

  // Cut in the header, cut in the rows: the byte where the data end.
  for (const std::size_t keep : {std::size_t(30), std::size_t(54 + 12 * 3)}) {
    SCOPED_TRACE(keep);
    const TIEAbortReason r = LoadBmp(io, Bmp(10, 10, keep));
    EXPECT_TRUE(io.Aborting);
    EXPECT_EQ(r.Kind, TIEAbortKind::CutShort);
    EXPECT_EQ(r.At, Int64(keep));
  }

  const TIEAbortReason good = LoadBmp(io, Bmp(10, 10));
  EXPECT_FALSE(io.Aborting);
  EXPECT_EQ(good.Kind, TIEAbortKind::None);

  // A size beyond what any reader accepts, judged before the raster is looked for.
  const AnsiString huge = "P5\n2000000 2000000\n255\n";
  TMemoryStream s;
  s.Write(huge.data(), Integer(huge.size()));
  s.SetPosition(0);
  io.LoadFromStreamPNM(s);
  EXPECT_TRUE(io.Aborting);
  EXPECT_EQ(io.AbortReason.Kind, TIEAbortKind::TooLarge);
}
