/*
 * Paints view backgrounds into small off-screen bitmaps and compares single pixels with the
 * expected colours. Each test fills a bitmap, sends it through one shared drawing call with a
 * style and an image rectangle, then reads pixels on both sides of the edges that matter. Colours
 * are COLORREF values, red in the low byte, so 0x0000FF is red and 0xFF0000 blue.
 */
#include "image/view/IEBackground.h"

#include <memory>

#include "ImageViewFixture.h"
#include "platform/forms/Bitmap.h"
#include "platform/forms/ExtCtrls.h"

namespace {
// Callers pass clRed, a colour none of the tested styles is given, so a pixel left unpainted shows
// up as 0x0000FF.
std::unique_ptr<TBitmap> Bitmap24(Integer W, Integer H, TColor Fill) {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(pf24bit);
  b->SetSize(W, H);
  b->Canvas()->Brush()->SetColor(Fill);
  b->Canvas()->FillRect(TRect{0, 0, W, H});
  return b;
}
COLORREF At(TBitmap* B, Integer X, Integer Y) { return ColorToRGB(B->Canvas()->Pixels(X, Y)); }
void Paint(TBitmap* B, bool WithBitmap, TIEBackgroundStyle Style, TColor Color, Integer X1, Integer Y1, Integer X2,
           Integer Y2, bool Designing = false, TPicture* Wall = nullptr, TIEWallPaperStyle WallStyle = iewoNormal) {
  // The area is the whole bitmap and X1 to Y2 is the displayed image inside it. 16 is the
  // chessboard cell size and 0xFF0000 the gradient's end colour.
  IEDrawBackground(Designing, B->Canvas(), WithBitmap ? B : nullptr, Style, Color, 0, 0, B->Width(), B->Height(), X1,
                   Y1, X2, Y2, 16, bsSolid, 0xFF0000, Wall, WallStyle);
}
// Inverting white flips the top byte too, giving 0xFF000000, which is a system colour reference
// and not black.
const COLORREF ComplementOfWhite = GetSysColor(0);  // read as system colour 0
}  // namespace

using IEBackgroundTest = ImageViewTest;

TEST_F(IEBackgroundTest, PhotoLikeIsGreyWithAFrameAndAChessboardUnderTheImage) {
  auto b = Bitmap24(300, 200, clRed);
  Paint(b.get(), true, iebsPhotoLike, clWhite, 50, 40, 250, 160);
  EXPECT_EQ(At(b.get(), 0, 0), 0x97A3A5u);
  EXPECT_EQ(At(b.get(), 299, 199), 0x97A3A5u);
  EXPECT_EQ(At(b.get(), 48, 100), 0x97A3A5u);
  // The right and bottom bounds are exclusive, so the one-pixel frame lies on columns 49 and 250
  // and rows 39 and 160.
  for (auto [x, y] : {std::pair{49, 39}, {49, 100}, {250, 100}, {100, 39}, {100, 160}, {250, 160}})
    EXPECT_EQ(At(b.get(), x, y), 0xACBABCu) << x << "," << y;
  EXPECT_EQ(At(b.get(), 251, 100), 0x97A3A5u);
  EXPECT_EQ(At(b.get(), 50, 40), 0xFFFFFFu);
  // Cells count from the image's corner, not the canvas's: 50 + 16 = 66 starts the second cell.
  EXPECT_EQ(At(b.get(), 66, 40), ComplementOfWhite);
  EXPECT_EQ(At(b.get(), 66, 56), 0xFFFFFFu);
}

TEST_F(IEBackgroundTest, ChessboardCellsDirectAndThroughTheCanvas) {
  auto b = Bitmap24(64, 64, clRed);
  Paint(b.get(), true, iebsChessboard, 0x00336699, 0, 0, 0, 0);
  const COLORREF other = ColorToRGB(static_cast<TColor>(~0x00336699u));
  EXPECT_EQ(At(b.get(), 0, 0), 0x336699u);
  EXPECT_EQ(At(b.get(), 15, 15), 0x336699u);
  EXPECT_EQ(At(b.get(), 16, 0), other);
  EXPECT_EQ(At(b.get(), 0, 16), other);
  EXPECT_EQ(At(b.get(), 16, 16), 0x336699u);
  // Without the bitmap the canvas form starts with the complement.
  auto c = Bitmap24(64, 64, clRed);
  Paint(c.get(), false, iebsChessboard, 0x00336699, 0, 0, 0, 0);
  EXPECT_EQ(At(c.get(), 0, 0), other);
  EXPECT_EQ(At(c.get(), 16, 0), 0x336699u);
}

TEST_F(IEBackgroundTest, StylesThatNeedASizeBitmapOrRunTimeLeaveOutTheirDecoration) {
  // Cropped: an image 1 displayed pixel wide gets no edge.
  auto a = Bitmap24(40, 40, clRed);
  // Columns 10 to 11 make the image one pixel wide.
  Paint(a.get(), true, iebsCropped, clWhite, 10, 10, 11, 30);
  for (Integer x = 0; x < 40; ++x) ASSERT_EQ(At(a.get(), x, 20), ColorToRGB(clBtnFace)) << x;
  Paint(a.get(), true, iebsCropped, clWhite, 10, 10, 30, 30);
  EXPECT_NE(At(a.get(), 9, 20), ColorToRGB(clBtnFace));
  // Soft shadow without the bitmap paints nothing.
  auto s = Bitmap24(40, 40, clRed);
  Paint(s.get(), false, iebsSoftShadow, clWhite, 10, 10, 30, 30);
  EXPECT_EQ(At(s.get(), 5, 5), 0x0000FFu);
  // Crop shadow at design time fills with the colour only.
  auto d = Bitmap24(40, 40, clRed);
  Paint(d.get(), true, iebsCropShadow, clWhite, 10, 10, 30, 30, true);
  EXPECT_EQ(At(d.get(), 32, 20), 0xFFFFFFu);
  Paint(d.get(), true, iebsCropShadow, clWhite, 10, 10, 30, 30, false);
  // The low byte is red, 0xFF in plain white, so a smaller value means the shadow darkened this
  // pixel.
  EXPECT_LT(At(d.get(), 31, 20) & 0xFF, 0xFFu);
  // Gradient from the colour at the top to the end colour (blue) at the bottom.
  auto g = Bitmap24(10, 100, clRed);
  Paint(g.get(), true, iebsGradient, clWhite, 0, 0, 0, 0);
  // Red falls from 255 in white to 0 in blue, so it alone shows the direction.
  EXPECT_GT(At(g.get(), 5, 0) & 0xFF, 0xF0u);
  EXPECT_LT(At(g.get(), 5, 99) & 0xFF, 0x10u);
}

TEST_F(IEBackgroundTest, TiledWallPaperRepeatsFromTheOrigin) {
  TPicture wall;
  TBitmap* tile = wall.Bitmap();
  tile->SetPixelFormat(pf24bit);
  tile->SetSize(10, 10);
  tile->Canvas()->Brush()->SetColor(clBlue);
  tile->Canvas()->FillRect(TRect{0, 0, 10, 10});
  // The single lime pixel marks where each copy of the tile begins.
  tile->Canvas()->SetPixel(0, 0, clLime);
  auto b = Bitmap24(25, 15, clRed);
  Paint(b.get(), true, iebsSolid, clWhite, 0, 0, 0, 0, false, &wall, iewoTile);
  for (auto [x, y] : {std::pair{0, 0}, {10, 0}, {20, 0}, {0, 10}, {10, 10}, {20, 10}})
    EXPECT_EQ(At(b.get(), x, y), 0x00FF00u) << x << "," << y;
  // 24 and 14 both leave 4 modulo 10, a blue pixel in a copy cut off by the bitmap's edges.
  EXPECT_EQ(At(b.get(), 24, 14), 0xFF0000u);
  EXPECT_EQ(At(b.get(), 5, 5), 0xFF0000u);
}
