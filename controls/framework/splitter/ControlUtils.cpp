/*
 * Paints two-colour frames and coloured lines, and does plain arithmetic on rectangle sides and
 * colour channels.
 */
#include "controls/framework/splitter/ControlUtils.h"

#include <algorithm>

void DrawTwoColorFrame(TuiCanvas* ACanvas, const TRect& R, TColor ALeftTopColor, TRect& AInnerRect,
                       TColor ARightBottomColor) {
  // For R 0,0,7,20 the frame covers columns 0 to 7 and rows 0 to 20. The left-top colour also
  // takes the top-right and bottom-left corners. AInnerRect, here 1,1,6,19, is inclusive too.
  TCanvas* c = ACanvas->Canvas();
  auto line = [&](TColor color, int x1, int y1, int x2, int y2) {
    // Inclusive ends: the platform's line leaves its last point out, so that point is set too.
    c->Pen()->SetColor(color);
    c->MoveTo(x1, y1);
    c->LineTo(x2, y2);
    c->SetPixel(x2, y2, color);
  };
  line(ALeftTopColor, R.left, R.top, R.left, R.bottom);
  line(ALeftTopColor, R.left, R.top, R.right, R.top);
  line(ARightBottomColor, R.right, R.top + 1, R.right, R.bottom - 1);
  line(ARightBottomColor, R.left + 1, R.bottom, R.right, R.bottom);
  AInnerRect = TRect{R.left + 1, R.top + 1, R.right - 1, R.bottom - 1};
}

void DrawColorLine(TCanvas* ACanvas, TColor AColor, const TPoint& P1, const TPoint& P2) {
  ACanvas->Pen()->SetColor(AColor);
  ACanvas->MoveTo(P1.x, P1.y);
  ACanvas->LineTo(P2.x, P2.y);
}

// The deltas are added to the sides as they are, so growing by one all round takes -1, -1, 1, 1.
void ExtendRect(TRect& R, Integer DLeft, Integer DTop, Integer DRight, Integer DBottom) {
  R.left += DLeft;
  R.top += DTop;
  R.right += DRight;
  R.bottom += DBottom;
}

Integer ClampedRectWidth(const TRect& R) { return std::max(R.right - R.left, 0); }
Integer ClampedRectHeight(const TRect& R) { return std::max(R.bottom - R.top, 0); }

TColor ShiftColorChannels(TColor AColor, Integer DRed, Integer DGreen, Integer DBlue) {
  const COLORREF c = ColorToRGB(AColor);
  // Works in int, so 20 - 30 gives 0 and 250 + 30 gives 255 instead of wrapping.
  auto ch = [](int v, int d) { return std::clamp(v + d, 0, 255); };
  return TColor(RGB(ch(GetRValue(c), DRed), ch(GetGValue(c), DGreen), ch(GetBValue(c), DBlue)));
}
