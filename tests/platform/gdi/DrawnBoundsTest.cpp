// The bounds a DC keeps of the pixels it wrote, which the window layer reads to show drawing done on
// a window DC outside painting, and only that part: every call that changes pixels widens them by
// what it changed, reading calls leave them alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

#include "GdiTestUtil.h"
#include "TextTestUtil.h"  // RECT comparison

namespace {

struct TDrawCall {
  const char* Name;
  std::function<void(HDC Dc, HDC Other)> Draw;
};

std::vector<DWORD> PixelsOf(const Canvas& C) { return std::vector<DWORD>(C.bits, C.bits + C.w * C.h); }

// The smallest rectangle holding every pixel that differs between two pictures of W pixels a row.
RECT ChangedBox(const std::vector<DWORD>& A, const std::vector<DWORD>& B, int W) {
  RECT box{W, static_cast<LONG>(A.size()), 0, 0};
  for (std::size_t i = 0; i < A.size(); ++i) {
    if (A[i] == B[i]) continue;
    const LONG x = static_cast<LONG>(i % W), y = static_cast<LONG>(i / W);
    box = RECT{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
  }
  return box;
}

}  // namespace

TEST(GdiDrawnBounds, EveryCallThatChangesPixelsWidensTheBoundsByWhatItChangedAndTheyAreTakenOnce) {
  const POINT tri[] = {{2, 2}, {28, 4}, {10, 20}};
  const POINT bez[] = {{1, 1}, {10, 30}, {20, -10}, {30, 20}};
  // A 2 x 2 picture of 32 bits: black, blue, green and red.
  BITMAPINFO dibInfo{};
  dibInfo.bmiHeader.biWidth = 2;
  dibInfo.bmiHeader.biHeight = 2;
  dibInfo.bmiHeader.biBitCount = 32;
  const DWORD dib[4] = {0, 0xFF, 0xFF00, 0xFF0000};
  const TDrawCall calls[] = {
      {"SetPixel", [](HDC d, HDC) { SetPixel(d, 3, 3, RGB(255, 0, 0)); }},
      {"LineTo", [](HDC d, HDC) { MoveToEx(d, 0, 0, nullptr), LineTo(d, 20, 15); }},
      {"Polyline", [&](HDC d, HDC) { Polyline(d, tri, 3); }},
      {"PolyBezier", [&](HDC d, HDC) { PolyBezier(d, bez, 4); }},
      {"Polygon", [&](HDC d, HDC) { Polygon(d, tri, 3); }},
      {"Rectangle", [](HDC d, HDC) { Rectangle(d, 2, 2, 20, 12); }},
      {"RoundRect", [](HDC d, HDC) { RoundRect(d, 2, 2, 20, 12, 5, 5); }},
      {"Ellipse", [](HDC d, HDC) { Ellipse(d, 2, 2, 20, 12); }},
      {"Arc", [](HDC d, HDC) { Arc(d, 2, 2, 20, 12, 20, 7, 2, 7); }},
      {"Pie", [](HDC d, HDC) { Pie(d, 2, 2, 20, 12, 20, 7, 2, 7); }},
      {"Chord", [](HDC d, HDC) { Chord(d, 2, 2, 20, 12, 20, 7, 2, 7); }},
      {"FillRect", [](HDC d, HDC) {
         RECT r{1, 1, 9, 9};
         FillRect(d, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
       }},
      {"FrameRect", [](HDC d, HDC) {
         RECT r{1, 1, 9, 9};
         FrameRect(d, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
       }},
      {"InvertRect", [](HDC d, HDC) {
         RECT r{1, 1, 9, 9};
         InvertRect(d, &r);
       }},
      {"PatBlt", [](HDC d, HDC) { PatBlt(d, 0, 0, 5, 5, BLACKNESS); }},
      {"FillRgn", [](HDC d, HDC) {
         HRGN r = CreateEllipticRgn(0, 0, 16, 16);
         FillRgn(d, r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
         DeleteObject(r);
       }},
      {"InvertRgn", [](HDC d, HDC) {
         HRGN r = CreateRectRgn(0, 0, 6, 6);
         InvertRgn(d, r);
         DeleteObject(r);
       }},
      {"BitBlt", [](HDC d, HDC o) { BitBlt(d, 0, 0, 10, 10, o, 0, 0, SRCCOPY); }},
      {"StretchBlt", [](HDC d, HDC o) {
         SetStretchBltMode(d, HALFTONE);
         StretchBlt(d, 0, 0, 30, 20, o, 0, 0, 5, 5, SRCCOPY);
       }},
      {"StretchDIBits",
       [&](HDC d, HDC) { StretchDIBits(d, 0, 0, 8, 8, 0, 0, 2, 2, dib, &dibInfo, DIB_RGB_COLORS, SRCCOPY); }},
      {"SetDIBitsToDevice",
       [&](HDC d, HDC) { SetDIBitsToDevice(d, 4, 4, 2, 2, 0, 0, 0, 2, dib, &dibInfo, DIB_RGB_COLORS); }},
      {"AlphaBlend",
       [](HDC d, HDC o) { AlphaBlend(d, 0, 0, 10, 10, o, 0, 0, 10, 10, BLENDFUNCTION{AC_SRC_OVER, 0, 128, 0}); }},
      {"TransparentBlt", [](HDC d, HDC o) { TransparentBlt(d, 0, 0, 10, 10, o, 0, 0, 10, 10, RGB(1, 2, 3)); }},
      {"GradientFill", [](HDC d, HDC) {
         TRIVERTEX v[2] = {{0, 0, 0, 0, 0, 0}, {20, 10, 0xFF00, 0, 0, 0}};
         GRADIENT_RECT r{0, 1};
         GradientFill(d, v, 2, &r, 1, GRADIENT_FILL_RECT_H);
       }},
      {"TextOut", [](HDC d, HDC) {
         SetBkMode(d, TRANSPARENT);
         TextOutA(d, 1, 1, "Wg", 2);
       }},
      {"DrawEdge", [](HDC d, HDC) {
         RECT r{1, 1, 20, 15};
         DrawEdge(d, &r, EDGE_SUNKEN, BF_RECT);
       }},
      {"DrawFocusRect", [](HDC d, HDC) {
         RECT r{1, 1, 20, 15};
         DrawFocusRect(d, &r);
       }},
      {"FillPath", [](HDC d, HDC) {
         SelectObject(d, GetStockObject(BLACK_BRUSH));
         BeginPath(d);
         Rectangle(d, 3, 3, 15, 12);
         EndPath(d);
         FillPath(d);
       }},
  };
  for (const TDrawCall& c : calls) {
    SCOPED_TRACE(c.Name);
    Canvas canvas(32, 24);
    Canvas other(32, 24, RGB(0, 0, 255));
    EXPECT_FALSE(GdiTakeDrawn(canvas.dc, nullptr));
    const std::vector<DWORD> before = PixelsOf(canvas);
    c.Draw(canvas.dc, other.dc);
    ASSERT_NE(PixelsOf(canvas), before) << "the call draws nothing here";
    const RECT changed = ChangedBox(before, PixelsOf(canvas), canvas.w);
    RECT drawn{};
    EXPECT_TRUE(GdiTakeDrawn(canvas.dc, &drawn));
    // Every changed pixel lies inside; what lies inside beyond them is at most a pixel's margin
    // (the edge of a glyph's cell, a pattern pixel that came out the same).
    EXPECT_LE(drawn.left, changed.left);
    EXPECT_LE(drawn.top, changed.top);
    EXPECT_GE(drawn.right, changed.right);
    EXPECT_GE(drawn.bottom, changed.bottom);
    EXPECT_GE(drawn.left, changed.left - 1);
    EXPECT_GE(drawn.top, changed.top - 1);
    EXPECT_LE(drawn.right, changed.right + 1);
    EXPECT_LE(drawn.bottom, changed.bottom + 1);
    EXPECT_FALSE(GdiTakeDrawn(canvas.dc, nullptr));
    // The source of a transfer is only read.
    EXPECT_FALSE(GdiTakeDrawn(other.dc, nullptr));
  }
}

TEST(GdiDrawnBounds, ReadingAndSettingUpLeaveTheBoundsAlone) {
  Canvas canvas(16, 16);
  Canvas target(16, 16);
  SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
  SetTextColor(canvas.dc, RGB(255, 0, 0));
  MoveToEx(canvas.dc, 4, 4, nullptr);
  IntersectClipRect(canvas.dc, 0, 0, 8, 8);
  RECT box;
  GetClipBox(canvas.dc, &box);
  GetPixel(canvas.dc, 2, 2);
  SIZE ext;
  GetTextExtentPoint32A(canvas.dc, "W", 1, &ext);
  BitBlt(target.dc, 0, 0, 16, 16, canvas.dc, 0, 0, SRCCOPY);
  EXPECT_FALSE(GdiTakeDrawn(canvas.dc, nullptr));
  EXPECT_TRUE(GdiTakeDrawn(target.dc, nullptr));
}

// The bounds are in the DC's device coordinates: a window's DC lies somewhere inside the window
// surface it draws into, and a viewport origin moves the logical coordinates, not the device ones.
// Drawings that add up widen the bounds to hold them all.
TEST(GdiDrawnBounds, BoundsAreDeviceCoordinatesAndAddUp) {
  Canvas surface(64, 48);
  HDC dc = GdiCreateSurfaceDC(surface.bmp, POINT{10, 20}, nullptr);
  ASSERT_NE(dc, nullptr);
  SetPixel(dc, 3, 4, RGB(255, 0, 0));
  EXPECT_EQ(surface.bits[(20 + 4) * 64 + 10 + 3], 0xFF0000u);
  RECT drawn{};
  ASSERT_TRUE(GdiTakeDrawn(dc, &drawn));
  EXPECT_EQ(drawn, (RECT{3, 4, 4, 5}));

  SetViewportOrgEx(dc, 5, 0, nullptr);
  SetPixel(dc, 3, 4, RGB(0, 255, 0));
  RECT r{0, 0, 2, 3};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ASSERT_TRUE(GdiTakeDrawn(dc, &drawn));
  EXPECT_EQ(drawn, (RECT{5, 0, 9, 5}));

  // What the clip keeps out is not counted.
  IntersectClipRect(dc, 0, 0, 10, 10);
  RECT wide{-5, 2, 40, 30};
  FillRect(dc, &wide, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ASSERT_TRUE(GdiTakeDrawn(dc, &drawn));
  EXPECT_EQ(drawn, (RECT{5, 2, 15, 10}));
  DeleteDC(dc);
}
