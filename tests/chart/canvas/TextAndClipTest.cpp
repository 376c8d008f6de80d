// Text (shadows, letters filled or outlined, rotated labels) and clipping with the one saved region.
#include "ChartTestSupport.h"
#include "chart/canvas/PlotGradient.h"
#include "chart/canvas/PlotPens.h"
#include "chart/canvas/PlotShadow.h"

using namespace gdi;

TEST_F(ChartCanvasTest, AShadowToTheLeftWidensTheTextAndMovesItRight) {
  BitmapCanvas plain(80, 30), plainRed(80, 30), shadowed(80, 30);
  TPlotFont font;
  font.SetSize(12);
  plain.canvas.ApplyFont(&font);
  const int width = plain.canvas.TextWidth("Wg"), height = plain.canvas.TextHeight("Wg");
  // The two reference pictures are drawn 3 pixels apart: black at 13 is where the shadowed text
  // must land when it is asked for at 10, and red at 10 is where its shadow must begin.
  plain.canvas.TextOut(13, 5, "Wg");
  font.SetColor(clRed);
  plainRed.canvas.ApplyFont(&font);
  plainRed.canvas.TextOut(10, 5, "Wg");
  font.SetColor(clBlack);
  font.Shadow()->SetHorizSize(-3);
  font.Shadow()->SetColor(clRed);
  shadowed.canvas.ApplyFont(&font);
  EXPECT_EQ(shadowed.canvas.TextWidth("Wg"), width + 3);
  EXPECT_EQ(shadowed.canvas.TextHeight("Wg"), height);
  shadowed.canvas.TextOut(10, 5, "Wg");
  // The shadow is drawn at X in red, the text at X + 3 in black over it.
  const TRect moved = Ink(shadowed.bitmap, RGB(0, 0, 0)), shade = Ink(shadowed.bitmap, RGB(255, 0, 0));
  EXPECT_EQ(moved, Ink(plain.bitmap, RGB(0, 0, 0)));
  // Only the left and top edges of the shade are compared, since the black text drawn over it, 3
  // pixels further right, can hide red ink on the other side.
  EXPECT_EQ(shade.left, Ink(plainRed.bitmap, RGB(255, 0, 0)).left);
  EXPECT_EQ(shade.top, Ink(plainRed.bitmap, RGB(255, 0, 0)).top);
  // The text rectangle follows the alignment.
  shadowed.canvas.SetTextAlign(TA_RIGHT);
  // The shadow counts towards the aligned width, so a right-aligned rectangle ends at 100 and
  // starts at 100 - (width + 3).
  EXPECT_EQ(shadowed.canvas.TextRect(100, 7, "Wg"), (TRect{100 - width - 3, 7, 100, 7 + height}));
  shadowed.canvas.SetTextAlign(TA_CENTER | TA_BOTTOM);
  // The halving is done on whole numbers: a total width of 21 would put the left edge at 100 - 10
  // = 90.
  EXPECT_EQ(shadowed.canvas.TextRect(100, 7, "Wg").left, 100 - (width + 3) / 2);
}

TEST_F(ChartCanvasTest, ASmoothTextShadowIsBlurredInTheBufferOnly) {
  TBitmap window;
  window.SetSize(80, 30);
  TPlotCanvas3D c;
  c.BeginDraw(window.Canvas(), nullptr, clWhite, false, TRect{0, 0, 80, 30});
  c.ResetState();
  c.Brush->SetColor(clWhite);
  c.FillRect(TRect{0, 0, 81, 31});
  TPlotFont font;
  font.SetSize(14);
  font.Shadow()->SetSize(2);
  font.Shadow()->SetColor(clBlack);
  font.Shadow()->SetSmoothBlur(2);
  c.ApplyFont(&font);
  c.TextOut(5, 5, "Hi");
  int greys = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 80; ++x) {
      COLORREF p = ColorToRGB(c.Bitmap->Canvas()->Pixels(x, y));
      // White, black and tinted pixels are left out by comparing red with green; RGB(128, 128,
      // 128) counts, for example. The pixels come from the canvas's own buffer, not from the
      // window bitmap.
      greys += p != RGB(255, 255, 255) && p != RGB(0, 0, 0) && GetRValue(p) == GetGValue(p);
    }
  EXPECT_GT(greys, 10) << "blurred edges";
}

TEST_F(ChartCanvasTest, GradientLettersWithOutlineShowOnlyTheStrokeArea) {
  BitmapCanvas filled(90, 40), outlined(90, 40);
  TPlotFont font;
  font.SetSize(22);
  font.SetStyle({fsBold});
  font.Gradient()->SetVisible(true);
  font.Gradient()->SetStartColor(clRed);
  // With red at both ends, each step of the gradient is the same red, so Ink can look for one
  // exact colour whatever the direction.
  font.Gradient()->SetEndColor(clRed);
  filled.canvas.ApplyFont(&font);
  filled.canvas.TextOut(5, 2, "O");
  font.OutLine()->SetVisible(true);
  // A pen of width 3 is centred on the letter's edge and so reaches about one pixel beyond it,
  // which is why the outlined ink must be wider than the filled ink on both sides.
  font.OutLine()->SetWidth(3);
  font.Gradient()->SetOutline(true);
  outlined.canvas.ApplyFont(&font);
  outlined.canvas.TextOut(5, 2, "O");
  // Filled: the letter's ring in red; outlined: a wider red ring around the letter's edges, with the
  // middle of the letter's counter still white.
  const TRect a = Ink(filled.bitmap, RGB(255, 0, 0)), b = Ink(outlined.bitmap, RGB(255, 0, 0));
  // Ink without a match has its right edge at -1, so this stops the test before a centre is worked
  // out from an empty rectangle.
  ASSERT_LT(a.left, a.right);
  EXPECT_LT(b.left, a.left);
  EXPECT_GT(b.right, a.right);
  const int cx = (a.left + a.right) / 2, cy = (a.top + a.bottom) / 2;
  EXPECT_EQ(outlined.At(cx, cy), RGB(255, 255, 255));
  EXPECT_EQ(Ink(outlined.bitmap, RGB(0, 0, 0)).right, -1) << "nothing in the font colour";
}

TEST_F(ChartCanvasTest, AnOutlineWithNoFontColourDrawsOnlyTheOutline) {
  BitmapCanvas c(90, 40);
  TPlotFont font;
  font.SetSize(22);
  font.SetColor(clNone);
  font.OutLine()->SetVisible(true);
  font.OutLine()->SetColor(clBlue);
  c.canvas.ApplyFont(&font);
  MetafileCanvas m(90, 40);
  m.canvas.ApplyFont(&font);
  m.canvas.TextOut(5, 2, "O");
  auto records = m.Records();
  // The record types tell what pixels can't: on a white bitmap, a letter filled in white would
  // look the same as one not filled at all.
  EXPECT_EQ(CountRecords(records, EMR_STROKEPATH), 1);
  EXPECT_EQ(CountRecords(records, EMR_STROKEANDFILLPATH), 0);
  c.canvas.TextOut(5, 2, "O");
  const TRect ink = Ink(c.bitmap, RGB(0, 0, 255));
  ASSERT_LT(ink.left, ink.right);
  EXPECT_EQ(c.At((ink.left + ink.right) / 2, (ink.top + ink.bottom) / 2), RGB(255, 255, 255));
}

TEST_F(ChartCanvasTest, RotatedLabelsUseAFontTurnedByTheAngle) {
  MetafileCanvas m(60, 60);
  m.canvas.RotateLabel(30, 50, "Axis", 450);  // reduced to 90
  auto records = m.Records();
  // A font record holds the handle's index first and then the LOGFONT fields height, width and
  // escapement, so the angle is parameter 3.
  std::vector<int> escapements;
  for (auto& r : records)
    if (r.Type == EMR_EXTCREATEFONTINDIRECTW) escapements.push_back(int(r.Params[3]));
  // Escapements are in tenths of a degree: 450 - 360 = 90 degrees gives 900. The value is searched
  // for because other fonts may be recorded too.
  EXPECT_NE(std::find(escapements.begin(), escapements.end(), 900), escapements.end());
  EXPECT_EQ(CountRecords(records, EMR_EXTTEXTOUTW), 1);
  // On pixels the label runs upwards from its point.
  BitmapCanvas c(60, 60);
  c.canvas.RotateLabel(30, 50, "Axis", 90);
  const TRect ink = Ink(c.bitmap);
  EXPECT_GT(ink.bottom - ink.top, ink.right - ink.left);
  EXPECT_LE(ink.bottom, 51);
  EXPECT_EQ(c.canvas.Brush->GetStyle(), bsClear);
}

TEST_F(ChartCanvasTest, ClipBoxInTwoDimensionsAndRemoveClipRestoresTheOuterRegion) {
  BitmapCanvas c(40, 40);
  HDC dc = c.canvas.Handle();
  IntersectClipRect(dc, 0, 0, 30, 30);
  c.canvas.ClipBox(TRect{5, 5, 20, 20}, 0, 10);
  RECT box;
  GetClipBox(c.canvas.Handle(), &box);
  // In two dimensions the depths 0 and 10 don't shift the box; left and top move in by one, bottom
  // drops from 20 to 19 and right stays at 20.
  EXPECT_EQ(box, (RECT{6, 6, 20, 19}));
  c.canvas.RemoveClip();
  GetClipBox(c.canvas.Handle(), &box);
  // The clip set before ClipBox comes back, not the full 40 x 40 bitmap.
  EXPECT_EQ(box, (RECT{0, 0, 30, 30}));
  // Without a clip in force the removal leaves none.
  SelectClipRgn(c.canvas.Handle(), nullptr);
  // Now no region is in force when the clip is set, so removing it must give the whole bitmap and
  // not the 30 x 30 region of the earlier round.
  c.canvas.ClipRectangle(TRect{1, 1, 4, 4});
  c.canvas.RemoveClip();
  GetClipBox(c.canvas.Handle(), &box);
  EXPECT_EQ(box, (RECT{0, 0, 40, 40}));
}

TEST_F(ChartCanvasTest, ClippedShapesStayInsideTheirRegion) {
  BitmapCanvas c(20, 20);
  c.canvas.Pen->SetStyle(psClear);
  c.canvas.Brush->SetColor(clBlack);
  c.canvas.ClipEllipse(TRect{0, 0, 20, 20});
  c.canvas.FillRect(TRect{0, 0, 20, 20});
  c.canvas.RemoveClip();
  EXPECT_EQ(c.At(10, 10), RGB(0, 0, 0));
  EXPECT_EQ(c.At(0, 0), RGB(255, 255, 255));
  BitmapCanvas p(20, 20);
  p.canvas.Brush->SetColor(clBlack);
  const TPoint tri[3] = {{0, 0}, {19, 0}, {0, 19}};
  p.canvas.ClipPolygon(tri, 3, true);
  p.canvas.FillRect(TRect{0, 0, 20, 20});
  p.canvas.RemoveClip();
  // The slanted side runs along x + y = 19: (2, 2) adds up to 4 and lies in the triangle, while
  // (18, 18) adds up to 36 and lies outside.
  EXPECT_EQ(p.At(2, 2), RGB(255, 255, 255)) << "inverted: the polygon is cut out";
  EXPECT_EQ(p.At(18, 18), RGB(0, 0, 0));
}

TEST_F(ChartCanvasTest, BevelFrameArcAnglesAndTheHelpers) {
  BitmapCanvas c(12, 12);
  TRect r{0, 0, 10, 10};
  c.canvas.BevelFrame(r, clWhite, clBlack, 2);
  // The rectangle is changed in place to what is left inside the bevel, 2 pixels in from each
  // side.
  EXPECT_EQ(r, (TRect{2, 2, 8, 8}));
  EXPECT_EQ(c.At(9, 9), RGB(0, 0, 0));
  EXPECT_EQ(c.At(0, 9), RGB(0, 0, 0)) << "the bottom line reaches the left edge";
  MetafileCanvas m(40, 40);
  m.canvas.ArcAngles(0, 0, 11, 7, 0, 90);  // radii 5 and 3, centre (5, 3)
  for (auto& rec : m.Records()) {
    if (rec.Type == EMR_ARC) {
      // After the four box values come the start and end points: 0 degrees is (5 + 5, 3) and 90
      // degrees is (5, 3 - 3), as angles run counter-clockwise while y grows downwards.
      EXPECT_EQ(std::vector<DWORD>(rec.Params.begin() + 4, rec.Params.end()), (std::vector<DWORD>{10, 3, 5, 0}));
    }
  }
  EXPECT_EQ(PolygonRect(nullptr, 0), (TRect{0, 0, 1, 1}));
  TPointArray pts{{3, 9}, {-2, 4}, {7, 1}};
  // Right and bottom are the largest coordinates themselves, not one past them. With no points
  // this helper gives an empty rectangle, whereas PolygonRect gives one of 1 x 1.
  EXPECT_EQ(PointsBoundingRect(pts), (TRect{-2, 1, 7, 9}));
  EXPECT_EQ(PointsBoundingRect({}), (TRect{0, 0, 0, 0}));
  EXPECT_EQ(NormalizeRect(TRect{5, 9, 1, 2}), (TRect{1, 2, 5, 9}));
  // Points running clockwise on the screen make a back face; the same three in reverse order make
  // a front face.
  EXPECT_TRUE(IsBackFace({0, 0}, {10, 0}, {10, 10}));
  EXPECT_FALSE(IsBackFace({10, 10}, {10, 0}, {0, 0}));
}

TEST_F(ChartCanvasTest, ClipsAreRecordedAsRegionSelectionsAndGradientPolygonsStayInside) {
  MetafileCanvas m(40, 40);
  m.canvas.ClipRectangle(TRect{2, 3, 20, 30});
  m.canvas.Rectangle(0, 0, 40, 40);
  m.canvas.RemoveClip();
  std::vector<DWORD> modes;
  for (auto& r : m.Records())
    if (r.Type == EMR_EXTSELECTCLIPRGN) modes.push_back(r.Params[1]);
  // Parameter 1 of the record is the combine mode: setting the clip intersects with the one in
  // force, and removing it replaces the region outright.
  EXPECT_EQ(modes, (std::vector<DWORD>{RGN_AND, RGN_COPY}));
  BitmapCanvas c(30, 30);
  TPlotGradient g;
  g.SetStartColor(clRed);
  g.SetEndColor(clRed);
  c.canvas.Pen->SetStyle(psClear);
  g.DrawPolygon(&c.canvas, {{0, 0}, {29, 0}, {0, 29}});
  // The slanted side is x + y = 29, so (3, 3) is inside and (26, 26), though within the bounding
  // box, must stay unpainted.
  EXPECT_EQ(c.At(3, 3), RGB(255, 0, 0));
  EXPECT_EQ(c.At(26, 26), RGB(255, 255, 255));
}
