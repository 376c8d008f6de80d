// The painting pipeline: what the back buffer and the window show.
#include "ImageViewFixture.h"
#include "platform/forms/Bitmap.h"

namespace {
// Builds small views with solid images and layers, lets them paint through the host's message
// loop, and compares single pixels with expected colours. A test sets properties first, calls
// Update after writing bitmaps or layer fields directly, and then runs ProcessMessages, because
// the pixels are read from what that paint left behind. The reads go to the back buffer, or to the
// host's screen where the window itself matters. Expected positions follow from the image offset,
// the zoom and the layer position.
TIEImageView* WithImage(TIEImageView* V, Integer W, Integer H, TColor Fill = 0x00C08040) {
  V->GetIEBitmap()->Allocate(W, H, ie24RGB);
  V->GetIEBitmap()->Fill(Fill);
  V->Update();
  return V;
}
// Paints the view the way the window does and returns the back buffer's pixel.
TIERGBTriple Shown(TIEImageView* V, Integer X, Integer Y) { return V->BackBuffer()->GetPixel24(X, Y); }
// A TColor holds red in its lowest byte, so 0x00C08040 means red 0x40, green 0x80 and blue 0xC0.
// The top byte takes no part in the comparison.
bool IsColor(const TIERGBTriple& P, TColor C) {
  return P.rgbtRed == (C & 0xFF) && P.rgbtGreen == ((C >> 8) & 0xFF) && P.rgbtBlue == ((C >> 16) & 0xFF);
}
}  // namespace

TEST_F(ImageViewTest, EmptyImagePaintsOnlyTheBackground) {
  TIEImageView* v = MakeView(120, 90);
  v->SetBackground(clRed);
  Host().ProcessMessages();
  // The points are two opposite corners and the middle of the 120 x 90 view, so a background that
  // stops short of an edge is noticed.
  for (auto [x, y] : {std::pair{0, 0}, {60, 45}, {119, 89}}) EXPECT_TRUE(IsColor(Shown(v, x, y), clRed)) << x;
}

TEST_F(ImageViewTest, ExactFitIsDrawnWithoutBackground) {
  TIEImageView* v = MakeView(120, 90);
  int backgrounds = 0;
  // The handler leaves its bool argument alone and just counts, so the normal background painting
  // still goes on.
  v->OnDrawBackground = [&](TObject*, TCanvas*, TRect, bool&) { ++backgrounds; };
  // Sized from the client area, the image leaves no strip beside it that would need a background.
  WithImage(v, v->ClientWidth(), v->ClientHeight());
  Host().ProcessMessages();
  EXPECT_EQ(backgrounds, 0);
  EXPECT_TRUE(IsColor(Shown(v, 0, 0), 0x00C08040));
  // Translucent: the background goes first.
  v->GetLayer(0)->Transparency = 200;
  v->Update();
  Host().ProcessMessages();
  // The count goes from 0 to 1: the repaint asks for the background once, although the image still
  // covers the whole client area.
  EXPECT_EQ(backgrounds, 1);
}

TEST_F(ImageViewTest, HandledBackgroundSkipsThePainter) {
  TIEImageView* v = MakeView(120, 90);
  v->SetBackground(clRed);
  WithImage(v, 20, 20);
  Host().ProcessMessages();
  // A 20 x 20 image centred in 120 x 90 starts near (50, 35), so (2, 2) is background. Seeing red
  // here first shows that the later lime comes from the handler.
  ASSERT_TRUE(IsColor(Shown(v, 2, 2), clRed));
  v->OnDrawBackground = [](TObject*, TCanvas* c, TRect r, bool& handled) {
    c->Brush()->SetColor(clLime);
    c->FillRect(r);
    handled = true;
  };
  // The new colour causes a repaint and also serves as a marker: if the view's own painter ran
  // after the handler, (2, 2) would be blue.
  v->SetBackground(clBlue);
  Host().ProcessMessages();
  EXPECT_TRUE(IsColor(Shown(v, 2, 2), clLime));
}

TEST_F(ImageViewTest, PhotoLikeFrameAroundTheCentredImage) {
  TIEImageView* v = MakeView(120, 90);
  v->SetBackground(clWhite);
  v->SetBackgroundStyle(iebsPhotoLike);
  WithImage(v, 40, 30);
  Host().ProcessMessages();
  // The offsets are read after the paint and give the view position of the image's top left pixel.
  const Integer x1 = v->OffsetX(), y1 = v->OffsetY();
  EXPECT_TRUE(IsColor(Shown(v, 0, 0), 0x97A3A5));
  // Diagonally next to the image's first pixel, so this belongs to the frame and not to the image.
  EXPECT_TRUE(IsColor(Shown(v, x1 - 1, y1 - 1), 0xACBABC));
  // The image covers x1 to x1 + 39 and y1 to y1 + 29, which makes this the first pixel past its
  // bottom right corner.
  EXPECT_TRUE(IsColor(Shown(v, x1 + 40, y1 + 30), 0xACBABC));
  EXPECT_TRUE(IsColor(Shown(v, x1, y1), 0x00C08040));
  // A transparent image shows the chessboard cells through.
  v->SetEnableAlphaChannel(true);
  v->GetIEBitmap()->GetAlphaChannel()->Fill(0);
  v->GetIEBitmap()->GetAlphaChannel()->Full = false;
  v->Update();
  Host().ProcessMessages();
  EXPECT_TRUE(IsColor(Shown(v, x1, y1), clWhite));
  // The samples lie 16 pixels apart. One step in X changes the colour, and a further step in Y
  // brings white back, as on the diagonal of a chessboard.
  EXPECT_FALSE(IsColor(Shown(v, x1 + 16, y1), clWhite));
  EXPECT_TRUE(IsColor(Shown(v, x1 + 16, y1 + 16), clWhite));
}

TEST_F(ImageViewTest, LayersBelowTheMinimumSizeAreNotDrawn) {
  TIEImageView* v = MakeView(120, 90);
  v->SetBackground(clWhite);
  WithImage(v, 100, 80, clWhite);
  // One short side is not enough to drop a layer: 1 x 1 is left out, while 1 x 5 is drawn.
  for (auto [w, h, drawn] : {std::tuple{1, 1, false}, {1, 5, true}}) {
    const Integer l = v->LayersAdd();
    v->GetLayer(l)->Bitmap->Allocate(w, h, ie24RGB);
    v->GetLayer(l)->Bitmap->Fill(clBlack);
    v->GetLayer(l)->PosX = 10;
    v->GetLayer(l)->PosY = 10;
    v->Update();
    Host().ProcessMessages();
    // Layer positions count from the image's corner, so the view offset is added. The image is
    // white, so black here can come from nothing but the layer.
    EXPECT_EQ(IsColor(Shown(v, v->OffsetX() + 10, v->OffsetY() + 10), clBlack), drawn) << w << "x" << h;
    // Removed so that the next size is judged without the previous layer at the same place.
    v->LayersRemove(l);
  }
}

TEST_F(ImageViewTest, PositionedAndCroppedLayers) {
  TIEImageView* v = MakeView(300, 250);
  // Without centring, the image starts at (0, 0) even though 200 x 160 zoomed pixels would fit in
  // the view. At 200% a bitmap coordinate is then simply doubled.
  v->SetCenter(false);
  v->SetBackground(clWhite);
  WithImage(v, 100, 80, clYellow);
  const Integer l = v->LayersAdd();
  TIELayer* layer = v->GetLayer(l);
  layer->Bitmap->Allocate(30, 20, ie24RGB);
  layer->Bitmap->Fill(clBlue);
  layer->PosX = 90;
  layer->PosY = 70;
  v->SetZoom(200);
  v->SetViewXY(0, 0);
  Host().ProcessMessages();
  // Left is 90 * 2 = 180 and right is (90 + 30) * 2 = 240, one past the last drawn column.
  EXPECT_EQ(layer->DrawnRect().left, 180);
  EXPECT_EQ(layer->DrawnRect().right, 240);
  EXPECT_TRUE(IsColor(Shown(v, 185, 145), clBlue));
  // Column 175 is just left of the layer, so layer 0 shows.
  EXPECT_TRUE(IsColor(Shown(v, 175, 145), clYellow));
  // Cropped to layer 0: nothing of it right of layer 0's last column.
  layer->Cropped = true;
  v->Update();
  Host().ProcessMessages();
  EXPECT_TRUE(IsColor(Shown(v, 185, 145), clBlue));
  // Layer 0 ends at 100 * 2 = 200. Column 210 was inside the uncropped layer and now shows the
  // background.
  EXPECT_TRUE(IsColor(Shown(v, 210, 145), clWhite));
  // What remains is 200 - 180 = 20 view columns, taken from 10 columns of the layer's bitmap.
  EXPECT_EQ(layer->LastDestRect.width, 20);
  EXPECT_EQ(layer->LastSrcRect.width, 10);
}

TEST_F(ImageViewTest, GripsBoxAndOutsideDimming) {
  TIEImageView* v = MakeView(200, 150);
  v->SetCenter(false);
  WithImage(v, 100, 80, clWhite);
  const Integer l = v->LayersAdd();
  TIELayer* layer = v->GetLayer(l);
  layer->Bitmap->Allocate(40, 30, ie24RGB);
  layer->Bitmap->Fill(clBlue);
  layer->PosX = 30;
  layer->PosY = 20;
  v->SetMouseInteract(TIEMouseInteract{miResizeLayers});
  v->Update();
  Host().ProcessMessages();
  // The layer spans (30, 20) to (70, 50). The probes hit the top left corner (1), the middle of
  // the bottom edge (8), the middle of the right edge (6) and the centre, which has no grip (0).
  EXPECT_EQ(v->LayerGripAt(33, 20), 1);
  EXPECT_EQ(v->LayerGripAt(50, 50), 8);
  EXPECT_EQ(v->LayerGripAt(70, 35), 6);
  EXPECT_EQ(v->LayerGripAt(50, 35), 0);
  // A grip: black outline, white inside, 9 x 9.
  EXPECT_TRUE(IsColor(Shown(v, 26, 16), clBlack));
  // The grip is centred on the corner (30, 20), so its 9 pixels run from 26 to 34 across and from
  // 16 to 24 down.
  EXPECT_TRUE(IsColor(Shown(v, 34, 24), clBlack));
  EXPECT_TRUE(IsColor(Shown(v, 30, 20), clWhite));
  // Locked layers get no grips.
  layer->Locked = true;
  layer->DrawOuter = true;
  v->Update();
  Host().ProcessMessages();
  // The same pixel as the grip's outline before. Both coordinates are even, so it now has the
  // dimming colour, while its neighbour at 27 keeps the image's white.
  EXPECT_TRUE(IsColor(Shown(v, 26, 16), 0x616161));
  EXPECT_TRUE(IsColor(Shown(v, 27, 16), clWhite));
  EXPECT_TRUE(IsColor(Shown(v, 40, 30), clBlue));
  // Outside: a checker of (97, 97, 97) where column and row are both even or both odd.
  EXPECT_TRUE(IsColor(Shown(v, 2, 2), 0x616161));
  EXPECT_TRUE(IsColor(Shown(v, 3, 3), 0x616161));
  EXPECT_TRUE(IsColor(Shown(v, 2, 3), clWhite));
  // This point lies beyond the 100 x 80 image, so the dimming reaches over the rest of the view
  // too.
  EXPECT_TRUE(IsColor(Shown(v, 150, 120), 0x616161));
}

TEST_F(ImageViewTest, PixelGridFromFourHundredPercent) {
  TIEImageView* v = MakeView(200, 150);
  v->SetCenter(false);
  WithImage(v, 20, 20, clWhite);
  v->SetPixelGrid(true);
  v->SetZoom(399);
  Host().ProcessMessages();
  Integer dark = 0;
  // At 399% the image is about 79 columns wide, so the 70 columns scanned lie inside it and any
  // vertical grid line would be counted.
  for (Integer x = 0; x < 70; ++x) dark += IsColor(Shown(v, x, 10), clBlack) ? 1 : 0;
  EXPECT_EQ(dark, 0);
  // Raises the X zoom alone. Y stays at 399%, and the grid appears all the same.
  v->ApplyZoomX(400);
  Host().ProcessMessages();
  // Grid lines every 4 pixels in X (inverted white), the horizontal lines every 3.99 rows.
  EXPECT_TRUE(IsColor(Shown(v, 0, 1), clBlack));
  EXPECT_TRUE(IsColor(Shown(v, 4, 1), clBlack));
  // Row 1 lies between the horizontal lines at 0 and 3.99, so the dark pixels at columns 0 and 4
  // belong to vertical lines.
  EXPECT_TRUE(IsColor(Shown(v, 2, 1), clWhite));
}

TEST_F(ImageViewTest, UncoveringRepaintOnlyCopiesTheBackBuffer) {
  TIEImageView* v = MakeView(120, 90);
  WithImage(v, 50, 50);
  int renders = 0;
  v->OnDrawBackBuffer = [&](TObject*) { ++renders; };
  Host().ProcessMessages();
  ASSERT_EQ(renders, 1);
  // Asks for a window repaint without a change to the content, so the count must stay at 1.
  v->Invalidate();
  Host().ProcessMessages();
  EXPECT_EQ(renders, 1);
  EXPECT_FALSE(v->BackBufferDirty());
  v->SetViewXY(5, 5);  // nothing to scroll: no change
  v->SetBackground(clRed);
  Host().ProcessMessages();
  EXPECT_EQ(renders, 2);
  // The window shows the back buffer.
  const POINT p = ScreenOf(v, 3, 3);
  EXPECT_EQ(Host().ScreenPixel(p.x, p.y), 0x0000FFu);
}

TEST_F(ImageViewTest, MagnifierLayerShowsTheImageBelowItEnlarged) {
  TIEImageView* v = MakeView(200, 150);
  v->SetCenter(false);
  v->GetIEBitmap()->Allocate(100, 100, ie24RGB);
  // The triple is given as blue, green, red, so red holds the column and green the row. A pixel
  // thus tells which source position it came from.
  FillWith(*v->GetIEBitmap(), [](Integer x, Integer y) { return TIERGBTriple{0, Byte(y), Byte(x)}; });
  const Integer l = v->LayersAdd();
  TIELayer* lens = v->GetLayer(l);
  lens->Bitmap->Allocate(20, 20, ie24RGB);
  lens->PosX = 40;
  lens->PosY = 40;
  lens->Magnify.Enabled = true;
  lens->Magnify.Rate = 2;
  lens->Magnify.Source = 0;
  lens->Magnify.Style = 1;
  v->SetEnableAlphaChannel(true);
  v->Update();
  // The lens bitmap was allocated but not filled; painting puts the enlarged pixels and the alpha
  // into it, so it is read after this call.
  Host().ProcessMessages();
  // The 10 x 10 pixels around the lens centre (50, 50), doubled.
  const TIERGBTriple corner = lens->Bitmap->GetPixel24(0, 0);
  // The lens covers 40 to 59 with its centre at 50. At rate 2 it needs 20 / 2 = 10 source pixels,
  // starting at 50 - 5 = 45.
  EXPECT_EQ(corner.rgbtRed, 45);
  EXPECT_EQ(corner.rgbtGreen, 45);
  EXPECT_EQ(lens->Bitmap->GetPixel24(19, 19).rgbtRed, 55);
  // Elliptic: the corners of the lens are transparent, its middle opaque.
  EXPECT_EQ(lens->Bitmap->GetAlpha(0, 0), 0);
  EXPECT_EQ(lens->Bitmap->GetAlpha(10, 10), 255);
  EXPECT_TRUE(SameRGB(BackPixel(v, 50, 50), 50, 50, 0));
  // The lens corner is transparent, so the image's own pixel (40, 40) shows; the enlarged one
  // would read 45.
  EXPECT_TRUE(SameRGB(BackPixel(v, 40, 40), 40, 40, 0));
}

TEST_F(ImageViewTest, VersionTextSitsInTheBottomRightCorner) {
  TIEImageView* v = MakeView(300, 100);
  v->SetBackground(clBlack);
  v->SetDrawVersion(true);
  Host().ProcessMessages();
  // A white box from some column to the right edge, with the glyphs inside it.
  Integer first = -1, glyph = 0;
  for (Integer x = 100; x < 300; ++x) {
    const POINT p = ScreenOf(v, x, 93);
    const COLORREF c = Host().ScreenPixel(p.x, p.y);
    // The background is black, so the first white column is the left edge of the box. Non-white
    // columns after it are counted as glyph pixels.
    if (first < 0 && c == 0xFFFFFF) first = x;
    if (first >= 0 && c != 0xFFFFFF) ++glyph;
  }
  EXPECT_GT(first, 100);
  EXPECT_LT(first, 250);
  EXPECT_GT(glyph, 5);
  const POINT top = ScreenOf(v, 290, 20);
  // Far above the text the background is untouched, so the box does not fill the view's height.
  EXPECT_EQ(Host().ScreenPixel(top.x, top.y), 0u);
}
