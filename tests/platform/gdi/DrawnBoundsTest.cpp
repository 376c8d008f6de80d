// The mark a DC keeps of having written pixels, which the window layer reads to show drawing done on
// a window DC outside painting: every call that changes pixels sets it, reading calls do not.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "GdiTestUtil.h"

namespace {

struct TDrawCall {
  const char* Name;
  std::function<void(HDC Dc, HDC Other)> Draw;
};

std::vector<DWORD> PixelsOf(const Canvas& C) { return std::vector<DWORD>(C.bits, C.bits + C.w * C.h); }

}  // namespace

TEST(GdiDrawnMark, EveryCallThatChangesPixelsMarksTheDcAndTheMarkIsTakenOnce) {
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
    EXPECT_FALSE(GdiTakeDrawn(canvas.dc));
    const std::vector<DWORD> before = PixelsOf(canvas);
    c.Draw(canvas.dc, other.dc);
    ASSERT_NE(PixelsOf(canvas), before) << "the call draws nothing here";
    EXPECT_TRUE(GdiTakeDrawn(canvas.dc));
    EXPECT_FALSE(GdiTakeDrawn(canvas.dc));
    // The source of a transfer is only read.
    EXPECT_FALSE(GdiTakeDrawn(other.dc));
  }
}

TEST(GdiDrawnMark, ReadingAndSettingUpLeaveTheMarkAlone) {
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
  EXPECT_FALSE(GdiTakeDrawn(canvas.dc));
  EXPECT_TRUE(GdiTakeDrawn(target.dc));
}
