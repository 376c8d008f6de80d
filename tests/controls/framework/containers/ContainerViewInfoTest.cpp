/*
 * Checks the geometry and painting of container borders pixel by pixel. MakeViewInfo fills a view
 * info by hand, so no control is needed; PaintAll draws it on a surface of the same size, and the
 * tests count coloured pixels or probe single ones. Pixels nothing has drawn keep kUntouched. The
 * last two tests show a form as well, because invalidation and window regions belong to a window.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "FrameworkFixture.h"
#include "PainterSurface.h"
#include "controls/framework/containers/ContainerViewInfo.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiOwner.h"

namespace {

using ContainerViewInfoTest = FrameworkTest;

// A view info for a W x H control with a border of AStyle on the given edges.
std::string ViewInfoStr(const TRect& R) {
  // Rectangles are compared as text, so a failure prints the four numbers.
  return std::to_string(R.left) + "," + std::to_string(R.top) + "," + std::to_string(R.right) + "," +
         std::to_string(R.bottom);
}

// Works the inner rectangle out from the style's border width and the given edges; a shadow takes
// its width off the right and bottom in addition. For a single border on 24 x 16 with a shadow 3
// wide the inner area is 1,1,20,12.
std::unique_ptr<TuiContainerViewInfo> MakeViewInfo(TuiContainerBorderStyle AStyle, int W, int H, TuiBorders AEdges = uiBordersAll,
                                  bool AShadow = false) {
  auto vi = std::make_unique<TuiContainerViewInfo>();
  TuiContainerViewInfo& v = *vi;
  v.BorderStyle = AStyle;
  v.BorderWidth = BorderStyleWidth(AStyle);
  v.BorderColor = clRed;
  v.InteriorColor = clWhite;
  v.Edges = AEdges;
  v.Shadow = AShadow;
  v.OuterRect = TRect{0, 0, W, H};
  TRect in = v.OuterRect;
  const int w = v.BorderWidth;
  if (AEdges.Contains(bLeft)) in.left += w;
  if (AEdges.Contains(bTop)) in.top += w;
  if (AEdges.Contains(bRight)) in.right -= w;
  if (AEdges.Contains(bBottom)) in.bottom -= w;
  if (AShadow) in.right -= uiContainerShadowWidth, in.bottom -= uiContainerShadowWidth;
  v.InsideBorderRect = v.InnerArea = in;
  return vi;
}

void SaveForLooking(TPainterSurface& S, const char* AName) {
  // Pictures are written just when the environment variable is set, and its value is the
  // directory.
  if (const char* dir = std::getenv("UI_TEST_PICTURES")) S.Bitmap.SaveToFile(AnsiString(dir) + "/" + AName + ".bmp");
}

TEST_F(ContainerViewInfoTest, BorderWidthsFollowTheStyle) {
  using S = TuiContainerBorderStyle;
  const std::pair<S, int> table[] = {{S::cbsNone, 0},  {S::cbsSingle, 1},    {S::cbsThick, 2},   {S::cbsFlat, 2},
                                     {S::cbs3D, 2},    {S::cbsUltraFlat, 1}, {S::cbsOffice11, 1}};
  for (auto [style, width] : table) EXPECT_EQ(BorderStyleWidth(style), width) << int(style);
}

TEST_F(ContainerViewInfoTest, SingleFrameOnLeftAndTopOnlyShowsThoseLines) {
  TPainterSurface s(20, 12);
  auto v = MakeViewInfo(TuiContainerBorderStyle::cbsSingle, 20, 12, TuiBorders{bLeft, bTop});
  v->PaintAll(s.Canvas.get());
  SaveForLooking(s, "container-single-left-top");
  EXPECT_EQ(ViewInfoStr(s.BoundsOf(clRed)), ViewInfoStr(TRect{0, 0, 20, 12}));
  // The top line has 20 pixels and the left one 12, and they share the corner: 20 + 11 = 31.
  EXPECT_EQ(s.Count(clRed), 20 + 11);
  // Without a line on the right and bottom the fill runs out to the edge.
  EXPECT_EQ(s.At(19, 5), TColor(clWhite));
  EXPECT_EQ(s.At(5, 11), TColor(clWhite));
}

TEST_F(ContainerViewInfoTest, ThreeDFrameIsASunkenEdgeAndAnInnerDarkLightEdge) {
  TPainterSurface s(20, 12);
  auto v = MakeViewInfo(TuiContainerBorderStyle::cbs3D, 20, 12);
  v->PaintAll(s.Canvas.get());
  SaveForLooking(s, "container-3d");
  EXPECT_EQ(s.At(5, 0), TColor(ColorToRGB(clBtnShadow)));
  EXPECT_EQ(s.At(5, 11), TColor(ColorToRGB(clBtnHighlight)));
  // The second ring, one pixel in, is dark at the top and left and light at the right and bottom.
  EXPECT_EQ(s.At(5, 1), TColor(ColorToRGB(cl3DDkShadow)));
  EXPECT_EQ(s.At(1, 5), TColor(ColorToRGB(cl3DDkShadow)));
  EXPECT_EQ(s.At(18, 5), TColor(ColorToRGB(cl3DLight)));
  EXPECT_EQ(s.At(5, 10), TColor(ColorToRGB(cl3DLight)));
  EXPECT_EQ(s.At(2, 2), TColor(clWhite));
  EXPECT_EQ(s.At(17, 9), TColor(clWhite));
}

TEST_F(ContainerViewInfoTest, DropShadowLeavesTheCornersOpen) {
  TPainterSurface s(24, 16);
  auto v = MakeViewInfo(TuiContainerBorderStyle::cbsSingle, 24, 16, uiBordersAll, true);
  v->PaintAll(s.Canvas.get());
  SaveForLooking(s, "container-shadow");
  const TColor shadow = TColor(ColorToRGB(clBtnShadow));
  EXPECT_EQ(ViewInfoStr(s.BoundsOf(clRed)), ViewInfoStr(TRect{0, 0, 21, 13}));
  EXPECT_EQ(s.At(3, 14), shadow);
  EXPECT_EQ(s.At(2, 14), kUntouched);
  EXPECT_EQ(s.At(22, 3), shadow);
  EXPECT_EQ(s.At(22, 2), kUntouched);
  EXPECT_EQ(s.At(23, 15), shadow);
  // The shadow starts 3 in from the left and from the top: below the frame 18 columns (3 to 20) by
  // 3 rows, on the right 3 columns by 13 rows (3 to 15), 93 pixels in all.
  EXPECT_EQ(s.Count(shadow), 18 * 3 + 3 * 13);
}

TEST_F(ContainerViewInfoTest, NativeFrameWithoutBorderIsAPlainFill) {
  TPainterSurface s(10, 8);
  auto v = MakeViewInfo(TuiContainerBorderStyle::cbsNone, 10, 8);
  v->NativeStyle = true;
  v->InteriorColor = clYellow;
  v->PaintAll(s.Canvas.get());
  EXPECT_EQ(s.Count(clYellow), 80);
}

TEST_F(ContainerViewInfoTest, FrameBandFillAndInvalidationCoverOnlyTheBand) {
  TPainterSurface s(12, 10);
  FillFrameBand(s.Canvas.get(), TRect{0, 0, 12, 10}, TRect{2, 3, 9, 8}, clBlue);
  // The hole is 7 x 5, so 120 - 35 = 85 pixels are filled.
  EXPECT_EQ(s.Count(clBlue), 120 - 7 * 5);
  EXPECT_EQ(ViewInfoStr(s.BoundsOf(kUntouched)), ViewInfoStr(TRect{2, 3, 9, 8}));
  // With the inner rectangle equal to the outer one no band is left and nothing is drawn.
  FillFrameBand(s.Canvas.get(), TRect{0, 0, 12, 10}, TRect{0, 0, 12, 10}, clGreen);
  EXPECT_EQ(s.Count(clGreen), 0);

  TForm form(nullptr);
  form.SetBounds(0, 0, 100, 80);
  form.Show();
  HWND wnd = form.Handle();
  // Paints what showing the form left pending, so that the update region holds just the next
  // invalidation.
  UpdateWindow(wnd);
  InvalidateFrameOnly(wnd, TRect{0, 0, 40, 30}, TRect{5, 5, 35, 25}, false);
  RECT update{};
  GetUpdateRect(wnd, &update, FALSE);
  EXPECT_EQ(ViewInfoStr(TRect(update)), ViewInfoStr(TRect{0, 0, 40, 30}));
  TGdiObject<HRGN> rgn(CreateRectRgn(0, 0, 0, 0));
  GetUpdateRgn(wnd, rgn.get(), FALSE);
  // The bounding rectangle is the same with or without a hole, so single points decide: the middle
  // is out, the left and bottom bands are in.
  EXPECT_FALSE(PtInRegion(rgn.get(), 20, 15));
  EXPECT_TRUE(PtInRegion(rgn.get(), 2, 15));
  EXPECT_TRUE(PtInRegion(rgn.get(), 20, 27));
}

TEST_F(ContainerViewInfoTest, ShadowRegionIsTheOutlineAndItsMovedCopyAndIsSetOnlyWhenItChanges) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 60, 40);
  form.Show();
  HWND wnd = form.Handle();
  ApplyWindowShadowRegion(wnd, TRect{0, 0, 30, 20}, false, TRect{}, true);
  TGdiObject<HRGN> rgn(CreateRectRgn(0, 0, 0, 0));
  ASSERT_NE(GetWindowRgn(wnd, rgn.get()), 0);
  EXPECT_TRUE(PtInRegion(rgn.get(), 0, 0));
  // 32,22 lies in the moved copy alone; 31,1 and 1,21 lie in the bounding box of the two but in
  // neither of them.
  EXPECT_TRUE(PtInRegion(rgn.get(), 32, 22));
  EXPECT_FALSE(PtInRegion(rgn.get(), 31, 1));
  EXPECT_FALSE(PtInRegion(rgn.get(), 1, 21));
  // The same region again: nothing is redrawn.
  Host().ProcessMessages();
  ValidateRect(wnd, nullptr);
  ApplyWindowShadowRegion(wnd, TRect{0, 0, 30, 20}, false, TRect{}, true);
  EXPECT_FALSE(GetUpdateRect(wnd, nullptr, FALSE));
  ApplyWindowShadowRegion(wnd, TRect{0, 0, 30, 20}, false, TRect{}, false);
  EXPECT_TRUE(GetUpdateRect(wnd, nullptr, FALSE));
  // No region asked: the window loses it.
  ApplyWindowShadowRegion(wnd, TRect{}, true, TRect{}, false);
  EXPECT_EQ(GetWindowRgn(wnd, rgn.get()), 0);
}

}  // namespace
