// Zoom, scroll position and layout: the edge cases, and scrolling driven through the platform's input.
#include <cmath>
#include "ImageViewFixture.h"
#include "platform/ui/VirtualKeys.h"

namespace {
// Gives the view a plain grey image and lets Update work out the layout again. It returns the
// view, so a call can wrap MakeView, and it can be called again to swap the image.
TIEImageView* ZoomScrollWithImage(TIEImageView* V, Integer W, Integer H) {
  V->GetIEBitmap()->Allocate(W, H, ie24RGB);
  V->GetIEBitmap()->Fill(0x808080);
  V->Update();
  return V;
}
}  // namespace

TEST_F(ImageViewTest, ZoomSettersIgnoreNonPositiveAndUnchangedValues) {
  TIEImageView* v = ZoomScrollWithImage(MakeView(200, 200), 300, 300);
  int changes = 0, paints = 0;
  // Hooked up after the image is in place, so setting up the view does not count.
  v->OnViewChange = [&](TObject*, Integer) { ++changes; };
  v->OnDrawBackBuffer = [&](TObject*) { ++paints; };
  v->SetZoom(0);
  v->SetZoom(-5);
  // The view already stands at 100, so this is the unchanged value, as is ApplyZoomY(100) below.
  v->SetZoom(100);
  v->ApplyZoomX(0);
  v->ApplyZoomY(100);
  EXPECT_EQ(v->GetZoomX(), 100.0);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(paints, 0);
  v->SetZoom(250);
  EXPECT_EQ(v->GetZoomX(), 250.0);
  EXPECT_EQ(v->GetZoomY(), 250.0);
  EXPECT_GE(changes, 1);
}

TEST_F(ImageViewTest, ScrollRangeCountsTheExtraColumn) {
  // 1000 > 200 + 10: one more column counts, so ViewX runs to 1001 - 200.
  TIEImageView* v = ZoomScrollWithImage(MakeView(200, 300), 1000, 10);
  Integer mx = -1, my = -1;
  v->GetMaxViewXY(mx, my);
  // The limit is 1001 less the client width, written so that it holds for a narrower client too:
  // 801 for a client of 200, 805 for one of 196.
  EXPECT_EQ(mx, 801 + (200 - v->ClientWidth()));
  EXPECT_EQ(my, 0);
  v->SetViewX(5000);
  EXPECT_EQ(v->GetViewX(), mx);
  v->SetViewX(-20);
  EXPECT_EQ(v->GetViewX(), 0);
}

TEST_F(ImageViewTest, SmallImageIsCentredWithoutScrollBars) {
  TIEImageView* v = ZoomScrollWithImage(MakeView(200, 200), 150, 150);
  // Half of what is left over: (200 - 150) / 2 = 25.
  EXPECT_EQ(v->OffsetX(), 25);
  EXPECT_EQ(v->OffsetY(), 25);
  EXPECT_FALSE(v->HScrollBarShown());
  EXPECT_FALSE(v->VScrollBarShown());
  EXPECT_FALSE(v->HasScrollRange());
  v->CalcVisibleRects();
  v->UpdateZoomTables();
  // The two mappings have to agree at the image's first shown pixel, each giving back the other's
  // argument.
  EXPECT_EQ(v->XScr2Bmp(v->OffsetX()), v->FirstBmpX());
  EXPECT_EQ(v->XBmp2Scr(v->FirstBmpX()), v->OffsetX());
  v->SetCenter(false);
  EXPECT_EQ(v->OffsetX(), 0);
}

TEST_F(ImageViewTest, AutoFitShowsTinyImagesAtFullSizeAndNeverBelowOnePercent) {
  TIEImageView* v = MakeView(200, 200);
  // Set before there is an image, so each Update in the helper fits the new one.
  v->SetAutoFit(true);
  ZoomScrollWithImage(v, 1, 1);
  EXPECT_EQ(v->GetZoomX(), 100.0);
  ZoomScrollWithImage(v, 40000, 20);
  // 200 / 40000 would be 0.5 percent, which is raised to 1.
  EXPECT_EQ(v->GetZoomX(), 1.0);
  EXPECT_EQ(v->GetZoomY(), 1.0);
  ZoomScrollWithImage(v, 50, 25);
  // 200 / 50 is 400 percent and 200 / 25 is 800; the smaller one fits both ways.
  EXPECT_DOUBLE_EQ(v->GetZoomX(), 400.0);
}

TEST_F(ImageViewTest, FitChoosesTheSmallerRatio) {
  TIEImageView* v = ZoomScrollWithImage(MakeView(300, 200), 600, 100);
  v->Fit();
  // The width allows 300 / 600 = 50 percent, the height 200 / 100 = 200 percent.
  EXPECT_DOUBLE_EQ(v->GetZoomX(), 50.0);
  EXPECT_DOUBLE_EQ(v->GetOptimalZoom(600, 100, 300, 200, false, true), 50.0);
  // With the last flag false the ratio of 50 is not applied and the answer stays at 100. The zero
  // width below has no ratio at all and gives 100 as well.
  EXPECT_DOUBLE_EQ(v->GetOptimalZoom(600, 100, 300, 200, true, false), 100.0);
  EXPECT_DOUBLE_EQ(v->GetOptimalZoom(0, 100, 300, 200, true, true), 100.0);
}

// Fit from a zoom that shows both scroll bars: the bars go and the whole image shows, whether the
// zoom changes or not; a view bordered like the application's.
TEST_F(ImageViewTest, FitTakesTheScrollBarsAway) {
  TIEImageView* v = ZoomScrollWithImage(MakeView(420, 300), 800, 500);
  v->SetBorderStyle(bsSingle);
  // At 300 and 100 percent the image is larger than the view; 52 makes it 416 x 260, already close
  // to the fitted size.
  for (double start : {300.0, 100.0, 52.0}) {
    SCOPED_TRACE(start);
    v->SetZoom(start);
    v->Fit();
    Host().ProcessMessages();
    EXPECT_FALSE(v->HScrollBarShown());
    EXPECT_FALSE(v->VScrollBarShown());
    // The window's own style is checked besides the view's answers, as the bars must be gone from
    // the platform's window too.
    EXPECT_EQ(GetWindowLongPtr(v->Handle(), GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0);
    EXPECT_LE(std::lround(800 * v->GetZoomX() / 100), v->ClientWidth());
    EXPECT_LE(std::lround(500 * v->GetZoomY() / 100), v->ClientHeight());
    EXPECT_FALSE(v->HasScrollRange());
  }
}

TEST_F(ImageViewTest, ZoomKeepsTheClientCentreOverTheSameImagePoint) {
  TIEImageView* v = ZoomScrollWithImage(MakeView(200, 200), 1000, 1000);
  // The new position is clamped to the old zoom's range: kept inside it here.
  v->SetViewXY(300, 350);
  const Integer cx = v->ClientWidth() / 2, cy = v->ClientHeight() / 2;
  const Integer bx = v->XScr2Bmp(cx), by = v->YScr2Bmp(cy);
  // Were the client 200 square, the point under its centre would be (400, 450). Keeping it there
  // at 200 percent takes the position to 2 * 400 - 100 = 700 and 2 * 450 - 100 = 800, just within
  // the old limit of 801.
  v->SetZoom(200);
  v->CalcVisibleRects();
  v->UpdateZoomTables();
  // One pixel of leeway for rounding, as at 200 percent two screen columns share an image column.
  EXPECT_NEAR(v->XScr2Bmp(cx), bx, 1);
  EXPECT_NEAR(v->YScr2Bmp(cy), by, 1);
  v->ZoomAt(20, 30, 400, false);
  EXPECT_EQ(v->GetZoomX(), 400.0);
}

TEST_F(ImageViewTest, WheelZoomsByEightPercentPerNotch) {
  TIEImageView* v = ZoomScrollWithImage(MakeView(200, 200), 400, 400);
  v->SetFocus();
  const POINT p = ScreenOf(v, 100, 100);
  Host().MoveMouse(p.x, p.y);
  Host().Wheel(p.x, p.y, 120);
  Host().ProcessMessages();
  EXPECT_DOUBLE_EQ(v->GetZoomX(), 92.0);
  // Back to 100 first, since the step is taken from the current zoom: 8 percent up from 92 would
  // give 99.36, not 108.
  v->SetZoom(100);
  Host().Wheel(p.x, p.y, -120);
  Host().ProcessMessages();
  EXPECT_DOUBLE_EQ(v->GetZoomX(), 108.0);
  // A handler may change the zoom asked for.
  v->OnZoomIn = [](TObject*, double& z) { z = 300; };
  Host().Wheel(p.x, p.y, -120);
  Host().ProcessMessages();
  EXPECT_DOUBLE_EQ(v->GetZoomX(), 300.0);
}

TEST_F(ImageViewTest, WheelScrollsVerticallyAndWithCtrlHorizontally) {
  TIEImageView* v = ZoomScrollWithImage(MakeView(200, 200), 1000, 1000);
  v->MouseWheelParams()->Action = TIEMouseWheelParams::iemwScroll;
  v->SetFocus();
  const POINT p = ScreenOf(v, 50, 50);
  Host().MoveMouse(p.x, p.y);
  Host().Wheel(p.x, p.y, -120);
  Host().ProcessMessages();
  // Eight percent of the client height, rounded and at least 1: a client 184 high gives 14.72, so
  // 15.
  const Integer step = std::max(1, static_cast<Integer>(std::lround(v->ClientHeight() * 8 / 100.0)));
  EXPECT_EQ(v->GetViewY(), step);
  EXPECT_EQ(v->GetViewX(), 0);
  Host().KeyDown(VK_CONTROL);
  Host().Wheel(p.x, p.y, -120);
  Host().ProcessMessages();
  // Ctrl is let go only after the wheel message has been handled, or the notch could count as a
  // plain one.
  Host().KeyUp(VK_CONTROL);
  Host().ProcessMessages();
  EXPECT_GT(v->GetViewX(), 0);
  EXPECT_EQ(v->GetViewY(), step);
  // With AutoFit the wheel does nothing.
  v->SetAutoFit(true);
  const double z = v->GetZoomX();
  // The action goes back to zooming, so that an unchanged zoom shows AutoFit at work and not the
  // scroll setting.
  v->MouseWheelParams()->Action = TIEMouseWheelParams::iemwZoom;
  Host().Wheel(p.x, p.y, 120);
  Host().ProcessMessages();
  EXPECT_EQ(v->GetZoomX(), z);
}

TEST_F(ImageViewTest, ScrollBarArrowsAndThumbMoveTheView) {
  TIEImageView* v = ZoomScrollWithImage(MakeView(300, 200), 2000, 150);
  ASSERT_TRUE(v->HScrollBarShown());
  ASSERT_FALSE(v->VScrollBarShown());
  const Integer cw = v->ClientWidth(), ch = v->ClientHeight();
  // Eight pixels below the client's bottom edge, which is inside the horizontal bar.
  const Integer barY = ch + 8;
  // Right arrow: one image pixel at 100 percent.
  POINT right = ScreenOf(v, cw - 6, barY);
  Host().Click(right.x, right.y);
  Host().ProcessMessages();
  EXPECT_EQ(v->GetViewX(), 1);
  POINT left = ScreenOf(v, 5, barY);
  Host().Click(left.x, left.y);
  Host().ProcessMessages();
  EXPECT_EQ(v->GetViewX(), 0);
  // The thumb dragged to the middle of the track.
  POINT thumb = ScreenOf(v, 22, barY);
  POINT mid = ScreenOf(v, cw / 2, barY);
  Host().MouseDown(thumb.x, thumb.y);
  Host().ProcessMessages();
  Host().MoveMouse(mid.x, mid.y);
  Host().ProcessMessages();
  // Read while the button is still down, so it shows that the view follows the thumb during the
  // drag. The limits checked below are wide because the exact place depends on the thumb's size
  // and where it was gripped.
  const Integer tracked = v->GetViewX();
  Host().MouseUp(mid.x, mid.y);
  Host().ProcessMessages();
  EXPECT_GT(tracked, 500);
  EXPECT_LT(tracked, 1300);
  Integer mx = 0, my = 0;
  v->GetMaxViewXY(mx, my);
  EXPECT_LE(v->GetViewX(), mx);
  // Page right: one client width.
  const Integer before = v->GetViewX();
  // Left of the right arrow and right of the thumb, so the click lands on the track and pages.
  POINT page = ScreenOf(v, cw - 25, barY);
  Host().Click(page.x, page.y);
  Host().ProcessMessages();
  EXPECT_EQ(v->GetViewX(), std::min(before + cw, mx));
}

TEST_F(ImageViewTest, ThumbTrackingCanBeTurnedOff) {
  TIEImageView* v = ZoomScrollWithImage(MakeView(300, 200), 2000, 150);
  v->HScrollBarParams()->Tracking = false;
  // Sent straight to the view, with the thumb's position in the high word. With tracking off this
  // message moves nothing, while the final SB_THUMBPOSITION does.
  v->Perform(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 30000), 0);
  EXPECT_EQ(v->GetViewX(), 0);
  v->Perform(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 30000), 0);
  EXPECT_EQ(v->GetViewX(), static_cast<Integer>(30000 * v->ScrollFactorX()));
  // On a horizontal bar SB_BOTTOM means the right end and SB_TOP the left.
  v->Perform(WM_HSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
  Integer mx = 0, my = 0;
  v->GetMaxViewXY(mx, my);
  EXPECT_EQ(v->GetViewX(), mx);
  v->Perform(WM_HSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
  EXPECT_EQ(v->GetViewX(), 0);
}

TEST_F(ImageViewTest, TwoViewsKeptInStepDoNotExchangeEndlessly) {
  MakeForm(700, 300);
  TIEImageView* a = ZoomScrollWithImage(MakeView(200, 200), 1000, 1000);
  TIEImageView* b = new TIEImageView(Form);
  b->SetBorderStyle(bsNone);
  b->SetBounds(300, 0, 200, 200);
  b->SetParent(Form);
  ZoomScrollWithImage(b, 1000, 1000);
  int calls = 0;
  auto follow = [&](TIEImageView* from, TIEImageView* to) {
    // The views are captured by value because the parameters of follow are gone by the time the
    // handler runs; the counter outlives both handlers' use here and is shared by reference.
    return [&calls, from, to](TObject*, Integer change) {
      ++calls;
      // The zoom is copied before the position, as the position is clamped to a range that depends
      // on the zoom.
      if (change == 1) to->SetZoom(from->GetZoomX());
      to->SetViewXY(from->GetViewX(), from->GetViewY());
    };
  };
  a->OnViewChange = follow(a, b);
  b->OnViewChange = follow(b, a);
  a->SetViewXY(120, 340);
  EXPECT_EQ(b->GetViewX(), 120);
  EXPECT_EQ(b->GetViewY(), 340);
  a->SetZoom(300);
  EXPECT_EQ(b->GetZoomX(), 300.0);
  EXPECT_EQ(b->GetViewX(), a->GetViewX());
  // Each handler sets the other view, which may call back. The exchange ends only if setting what
  // is already there raises no further change; the bound leaves room for a few rounds.
  EXPECT_LT(calls, 40);
}

TEST_F(ImageViewTest, DelayedZoomFilterReturnsAfterTheCountdown) {
  TIEImageView* v = ZoomScrollWithImage(MakeView(200, 200), 300, 300);
  v->SetZoomFilter(rfBilinear);
  v->SetDelayZoomFilter(true);
  v->SetZoom(150);
  EXPECT_EQ(v->FilterDelayCountdown(), 0);  // from 100 percent nothing is delayed
  v->SetZoom(200);
  EXPECT_GT(v->FilterDelayCountdown(), 0);
  // No input comes in the meantime: the countdown has to reach zero by the host's timer alone.
  Host().RunFor(1500);
  EXPECT_EQ(v->FilterDelayCountdown(), 0);
}
