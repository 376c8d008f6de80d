// Mirrors, flips and quarter turns against ImageMagick (and netpbm for 1-bit mirrors): the tools'
// result of the same picture must be our pixels exactly. ImageMagick's positive angles turn
// clockwise, ours counter-clockwise.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "IEBitmapTestUtil.h"
#include "image/model/kernels/IEGeometryKernels.h"
#include "support/ImagePixels.h"
#include "support/ScratchDir.h"
#include "support/Tools.h"

namespace {
// Noise, so that any misplaced pixel shows; odd sizes, so that row padding and centres matter.
std::unique_ptr<TIEBitmap> NoiseImage(TIEPixelFormat Format, Integer W, Integer H, TIELocation Location) {
  auto b = MakeAt(Location, W, H, Format);
  std::mt19937 rng(W * 131 + H);
  for (Integer y = 0; y < H; ++y)
    for (Integer x = 0; x < W; ++x) {
      if (Format == ie1g) b->SetPixelBit(x, y, rng() & 1);
      else if (Format == ie8g) b->SetPixel8(x, y, static_cast<Byte>(rng()));
      else b->SetPixel24(x, y, TIERGBTriple{Byte(rng()), Byte(rng()), Byte(rng())});
    }
  return b;
}

void TurnInto(TIEBitmap& B, void (*Turn)(TIEBitmap&, TIEBitmap&)) {
  TIEBitmap dest;
  dest.Allocate(3, 2, ie8g);
  Turn(B, dest);
  B.Assign(dest);
}

struct TOracleCase {
  const char* Name;
  const char* MagickOption;
  std::function<void(TIEBitmap&)> Ours;
};

const TOracleCase OracleCases[] = {
    {"mirror", "-flop", [](TIEBitmap& b) { IEFlipBitmap(b, 0); }},
    {"flip", "-flip", [](TIEBitmap& b) { IEFlipBitmap(b, 1); }},
    {"ccw90", "-rotate -90", [](TIEBitmap& b) { IERotateBitmap(b, false, nullptr, 90, 0, nullptr); }},
    {"cw90", "-rotate 90", [](TIEBitmap& b) { IERotateBitmap(b, false, nullptr, -90, 0, nullptr); }},
    {"half", "-rotate 180", [](TIEBitmap& b) { IERotateBitmap(b, false, nullptr, 180, 0, nullptr); }},
    {"cw270", "-rotate -90", [](TIEBitmap& b) { IERotateBitmap(b, false, nullptr, -270, 0, nullptr); }},
    // The quarter turns into a destination that holds another image of its own.
    {"cw90 into", "-rotate 90", [](TIEBitmap& b) { TurnInto(b, IERotate24CW90); }},
    {"ccw90 into", "-rotate -90", [](TIEBitmap& b) { TurnInto(b, IERotate24CCW90); }},
};
}  // namespace

class IEGeometryOracle : public ::testing::TestWithParam<TIELocation> {};
INSTANTIATE_TEST_SUITE_P(Locations, IEGeometryOracle, ::testing::Values(ieMemory, ieFile),
                         [](const auto& info) { return std::string(LocationName(info.param)); });

TEST_P(IEGeometryOracle, MirrorsFlipsAndQuarterTurnsEqualImageMagick) {
  RequireTools({"convert"});
  TScratchDir dir;
  for (TIEPixelFormat format : {ie24RGB, ie8g})
    for (const TOracleCase& c : OracleCases) {
      SCOPED_TRACE(std::string(c.Name) + (format == ie8g ? " grey" : " colour"));
      auto image = NoiseImage(format, 13, 7, GetParam());
      const std::string in = dir / "in.pnm", out = dir / "out.ppm";
      WritePnmFile(*image, in);
      ASSERT_TRUE(Sh("convert '" + in + "' " + c.MagickOption + " '" + out + "'"));
      c.Ours(*image);
      EXPECT_EQ(image->GetPixelFormat(), format);
      EXPECT_EQ(MagickSize(out), std::make_pair(int(image->GetWidth()), int(image->GetHeight())));
      EXPECT_TRUE(SameRGB(MagickRGB(out), ImageRGB(*image), image->GetWidth()));
    }
}

TEST_P(IEGeometryOracle, OneBitMirrorsEqualPamflipAtWidthsThatAreNotWholeBytes) {
  RequireTools({"pamflip", "convert"});
  TScratchDir dir;
  for (Integer width : {1, 7, 9, 10, 15, 17, 64, 70}) {
    SCOPED_TRACE(width);
    auto image = NoiseImage(ie1g, width, 5, GetParam());
    const std::string in = dir / "in.pbm", out = dir / "out.pbm";
    WritePnmFile(*image, in);
    ASSERT_TRUE(Sh("pamflip -lr '" + in + "' > '" + out + "'"));
    IEFlipBitmap(*image, 0);
    EXPECT_TRUE(SameRGB(MagickRGB(out), ImageRGB(*image), width));
    // A half turn of a 1-bit image shifts past the same filler bits.
    const std::string half = dir / "half.pbm";
    ASSERT_TRUE(Sh("pamflip -r180 '" + in + "' > '" + half + "'"));
    auto turned = NoiseImage(ie1g, width, 5, GetParam());
    IERotateBitmap(*turned, false, nullptr, 180, 0, nullptr);
    EXPECT_TRUE(SameRGB(MagickRGB(half), ImageRGB(*turned), width));
  }
}
