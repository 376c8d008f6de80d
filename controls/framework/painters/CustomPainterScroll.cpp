// The base painter's scroll-bar parts, size grip, navigator elements, clock face, editor buttons,
// splitter and the reserved operations (159 .. 196).
#include <cmath>
#include <numbers>

#include "controls/framework/canvas/Bitmaps.h"
#include "controls/framework/painters/CustomPainter.h"
#include "platform/forms/ImgList.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Numbers.h"

// The argument is unnamed and unused, so the answer is 8 for either value.
Integer TuiCustomLookAndFeelPainter::MinThumbLength(bool) const { return 8; }

// Draws nothing at this level; a painter that wants visible scroll-bar parts has to override it,
// as the Office 11 painter does by forwarding to another painter.
void TuiCustomLookAndFeelPainter::PaintScrollBarPart(TuiCanvas*, bool, const TRect&, TuiScrollBarArea,
                                                     TuiButtonPaintState) const {}

// The width comes from the vertical bar and the height from the horizontal one, so each field
// holds the thickness of a different bar. Both are queried from Windows on each call, so a changed
// system setting is picked up without any refresh here.
TSize TuiCustomLookAndFeelPainter::ScrollBarStandardSize() const {
  return TSize{GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL)};
}

void TuiCustomLookAndFeelPainter::PaintSizeGrip(TuiCanvas* ACanvas, const TRect& R, TColor AColor) const {
  ACanvas->FillRect(R, AColor);
  // DrawFrameControl takes a non-const rectangle pointer, hence the copy of R.
  TRect r = R;
  DrawFrameControl(ACanvas->Handle(), &r, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}

// Places the glyph and the vertical text of a step button. ABounds is both input and output:
// compact mode shrinks it around its centre, and full mode may grow it when the text is too long.
// Callers must therefore use the returned ABounds for painting, not the rectangle they passed in.
void TuiCustomLookAndFeelPainter::ArrangeStepButton(bool AIsNext, bool ACompact, const TSize& AExtent1,
                                                    const TSize& AExtent2, TRect& ABounds, TRect& ATextBounds,
                                                    TRect& AGlyphBounds) const {
  TRect B;
  TSize G;
  StepButtonMetrics(AIsNext, B, G);
  // The glyph gets a band three times its own height, 21 pixels with the 7 by 7 glyph from
  // StepButtonMetrics.
  const Integer b = 3 * G.cy;
  if (ACompact) {
    // The empty text rectangle doubles as a signal: PaintVerticalStepButton tests for it and then
    // draws the glyph alone.
    ATextBounds = TRect{};
    // Centres a button just tall enough for the glyph band and both borders. With bounds 0 to 100,
    // borders of 6 and a band of 21, top is (100 - 12 - 21) / 2 = 33 and bottom is 33 + 21 + 12 =
    // 66.
    ABounds.top = (ABounds.top + ABounds.bottom - B.top - B.bottom - b) / 2;
    ABounds.bottom = ABounds.top + b + B.bottom + B.top;
    const Integer left = (ABounds.left + ABounds.right - G.cx) / 2, top = (ABounds.top + ABounds.bottom - G.cy) / 2;
    AGlyphBounds = TRect{left, top, left + G.cx, top + G.cy};
    return;
  }
  const TRect inner{ABounds.left + B.left, ABounds.top + B.top, ABounds.right - B.right, ABounds.bottom - B.bottom};
  // The glyph is centred across the button but sits in the band at the top, so inner.top is
  // counted twice and inner.bottom is not used.
  const Integer left = (inner.left + inner.right - G.cx) / 2, top = (inner.top + inner.top + b - G.cy) / 2;
  AGlyphBounds = TRect{left, top, left + G.cx, top + G.cy};
  ATextBounds = TRect{inner.left, inner.top + b + 5, inner.right, inner.bottom - 2 * G.cy};
  // The text runs along the button's height, so its width is compared with the height of the text
  // area. Taking the larger of the two extents gives the same length whichever of the two texts
  // this button shows.
  const Integer d = std::max(AExtent1.cx, AExtent2.cx) + ATextBounds.top - ATextBounds.bottom;
  if (d >= 1) {
    // The shortfall is added at both ends. For bounds 0 to 100 the text area is 32 to 80, which is
    // 48 high; a text 60 wide gives d = 12, so the text area becomes 20 to 92 and the bounds -12
    // to 112. The glyph moves up by the same amount to stay in its band.
    OffsetRect(&AGlyphBounds, 0, -d);
    ATextBounds.top -= d, ATextBounds.bottom += d;
    ABounds.top -= d, ABounds.bottom += d;
  }
}

void TuiCustomLookAndFeelPainter::PaintNavigatorHeader(TuiCanvas* ACanvas, const TRect& R, const AnsiString& AText,
                                                       TuiBorders ANeighbors, const TuiViewParams& AViewParams,
                                                       Integer AArrows, Integer AArrowOffset,
                                                       const TuiDrawBackgroundEvent& AOnDrawBackground) const {
  // R serves as both bounds and text bounds. The header has to come before the arrows, since its
  // background would cover them.
  PaintHeader(ACanvas, R, R, ANeighbors, HeaderBorders(ANeighbors), bpsNormal, taCenter, vaCenter, false, false, AText,
              AViewParams.Font, AViewParams.TextColor, AViewParams.Color, AOnDrawBackground, false, false);
  DrawNavigatorArrows(ACanvas, R, AArrows, AArrowOffset, clWindowText);
}

// AArrows is a bit mask: 1 draws the left arrow, 2 the right one, 3 both and 0 neither.
void TuiCustomLookAndFeelPainter::DrawNavigatorArrows(TuiCanvas* ACanvas, const TRect& R, Integer AArrows,
                                                      Integer AArrowOffset, TColor AColor) const {
  const TRect r{R.left, R.top + BorderThickness() + 1, R.right, R.bottom - 1};
  auto arrow = [&](bool ALeft) {
    Integer d = (r.bottom - r.top) / 2;
    // An odd d makes the base length d + 1 even, so the tip lands exactly halfway. With a height
    // of 18, d is 9, the base is 10 long and the tip lies 5 down and 5 outwards.
    if (d % 2 == 0) ++d;
    // The factor f mirrors the shape: offsets run inwards from the left edge with 1 and from the
    // right edge with -1. AArrowOffset thus fixes the base of the triangle, and the tip points
    // back towards the edge.
    const Integer e = ALeft ? r.left : r.right, f = ALeft ? 1 : -1;
    const TPoint P0{e + (AArrowOffset - 1) * f, (r.top + r.bottom - d) / 2 - 1};
    const TPoint P1{P0.x, P0.y + d + 1};
    const TPoint P2{P0.x - (d / 2 + 1) * f, P0.y + d / 2 + 1};
    ACanvas->SetBrushColor(AColor);
    ACanvas->Pen()->SetColor(AColor);
    ACanvas->Polygon({P0, P1, P2});
  };
  if (AArrows & 1) arrow(true);
  if (AArrows & 2) arrow(false);
}

void TuiCustomLookAndFeelPainter::DrawNavigatorFrame(TuiCanvas* ACanvas, const TRect& R) const {
  PaintControlBorder(ACanvas, R);
}

// Without text the button is painted straight onto the canvas. With text it is built in an
// off-screen bitmap that is turned, written on horizontally and turned back, which makes the
// caption read from bottom to top.
void TuiCustomLookAndFeelPainter::PaintVerticalStepButton(TuiCanvas* ACanvas, const TRect& R, bool AIsNext,
                                                          TuiButtonPaintState AState, const AnsiString& AText,
                                                          const TRect& ATextBounds, const TRect& AGlyphBounds) const {
  if (IsRectEmpty(&ATextBounds)) {
    DrawStepButton(ACanvas, R, AGlyphBounds, AIsNext, AState);
    return;
  }
  const Integer w = R.right - R.left, h = R.bottom - R.top;
  const auto bitmap = std::make_unique<TuiCustomBitmap>(w, h);
  // Starting from the pixels already on the canvas keeps whatever the step button leaves
  // unpainted.
  bitmap->Canvas()->CopyRect(TRect{0, 0, w, h}, ACanvas->Canvas(), R);
  TRect glyph = AGlyphBounds;
  // The bitmap starts at 0,0, so the glyph rectangle is shifted from canvas to button coordinates.
  OffsetRect(&glyph, -R.left, -R.top);
  DrawStepButton(bitmap->Canvas(), TRect{0, 0, w, h}, glyph, AIsNext, AState);
  bitmap->Rotate(2);
  TuiCanvas* canvas = bitmap->Canvas();
  canvas->Brush()->SetStyle(bsClear);
  canvas->SetFont(ACanvas->Font());
  // The colour is set after the font is assigned, because the assignment would replace it.
  canvas->Font()->SetColor(ButtonGlyphColor(AState, ACanvas->Font()->GetColor()));
  const TRect& T = ATextBounds;
  // Maps the text area into the turned bitmap, where the button's bottom edge has become the left
  // edge. For a button 20 by 100 at the origin, a text area of 2,32,20,80 becomes 20,2,68,20: its
  // height of 48 is now the line width.
  TRect text{R.bottom - T.bottom, T.left - R.left, R.bottom - T.top, T.left - R.left + (T.right - T.left)};
  ::DrawTextA(canvas->Handle(), AText.c_str(), static_cast<int>(AText.size()), &text, 37);
  bitmap->Rotate(1);
  ACanvas->Draw(R.left, R.top, bitmap.get());
}

void TuiCustomLookAndFeelPainter::DrawStepGlyph(TuiCanvas* ACanvas, const TRect& R, bool AIsNext, TColor AColor) const {
  ACanvas->SetBrushColor(AColor);
  // Rounding up includes the middle row for odd heights. Seven rows give n = 4, and on the last
  // pass both fills hit the same row, forming the point of the chevron.
  const Integer n = (R.bottom - R.top + 1) / 2;
  for (Integer i = 0; i < n; ++i) {
    const Integer x = AIsNext ? R.left + i : R.right - 2 - i;
    ACanvas->FillRect(TRect{x, R.top + i, x + 2, R.top + i + 1});
    ACanvas->FillRect(TRect{x, R.bottom - 1 - i, x + 2, R.bottom - i});
  }
  // The bar stands on the side the chevron points to: the right for next, the left for previous.
  const Integer x = AIsNext ? R.right - 1 : R.left;
  ACanvas->FillRect(TRect{x, R.top, x + 1, R.bottom});
}

void TuiCustomLookAndFeelPainter::PaintToolButton(TuiCanvas* ACanvas, const TRect& R,
                                                  TuiButtonPaintState AState) const {
  PaintButton(ACanvas, R, "", AState, true, clDefault, clDefault, false);
}

void TuiCustomLookAndFeelPainter::DrawDividerBar(TuiCanvas*, const TRect&, const TuiViewParams&, bool) const {}

// Draws one line on each of two opposite sides and then changes r for a following call. For a
// horizontal bar 0,0,10,5 the result is -1,1,11,4: one pixel thinner on both sides, but one longer
// at each end.
void TuiCustomLookAndFeelPainter::DrawDividerLines(TuiCanvas* ACanvas, TRect& r, bool AHorizontal, TColor AFirst,
                                                   TColor ASecond) {
  if (AHorizontal) {
    ACanvas->FillRect(TRect{r.left, r.top, r.right, r.top + 1}, AFirst);
    ACanvas->FillRect(TRect{r.left, r.bottom - 1, r.right, r.bottom}, ASecond);
    r = TRect{r.left - 1, r.top + 1, r.right + 1, r.bottom - 1};
  } else {
    ACanvas->FillRect(TRect{r.left, r.top, r.left + 1, r.bottom}, AFirst);
    ACanvas->FillRect(TRect{r.right - 1, r.top, r.right, r.bottom}, ASecond);
    r = TRect{r.left + 1, r.top - 1, r.right - 1, r.bottom + 1};
  }
}

// Only the left and right borders depend on the direction. The 6 pixels above and below are
// shared, so ArrangeStepButton gives both buttons the same vertical layout.
void TuiCustomLookAndFeelPainter::StepButtonMetrics(bool AIsNext, TRect& ABorders, TSize& AGlyphSize) const {
  ABorders = AIsNext ? TRect{2, 6, 0, 6} : TRect{0, 6, 2, 6};
  AGlyphSize = TSize{7, 7};
}

Integer TuiCustomLookAndFeelPainter::NavigatorDefaultValue() const { return 1; }

void TuiCustomLookAndFeelPainter::PaintClockFace(TuiCanvas* ACanvas, const TRect& R, TDateTime ATime,
                                                 TColor AColor) const {
  constexpr double pi = std::numbers::pi;
  const Integer cx = (R.left + R.right) / 2, cy = (R.top + R.bottom) / 2;
  const Integer width = R.right - R.left, height = R.bottom - R.top;
  // Twelve marks, 30 degrees apart. Subtracting 2 from the radius keeps each 3 by 3 mark inside R,
  // and separate x and y radii make the face an ellipse when R is not square.
  for (Integer i = 0; i < 60; i += 5) {
    const double a = 2 * pi * i / 60;
    const Integer x = static_cast<Integer>(Round((width * 0.5 - 2) * std::cos(a) + cx));
    const Integer y = static_cast<Integer>(Round((height * 0.5 - 2) * std::sin(a) + cy));
    ACanvas->SetPixel(x, y, RGB(0, 128, 128));
    ACanvas->Pen()->SetColor(RGB(0, 255, 255));
    ACanvas->Polyline({{x - 1, y + 1}, {x - 1, y - 1}, {x, y - 1}});
    ACanvas->Pen()->SetColor(clBtnText);
    ACanvas->Polyline({{x, y + 1}, {x + 1, y + 1}, {x + 1, y - 1}});
    // Each finished mark is cut out of the clip region, so the background fill after the loop
    // cannot erase it. That is why the marks are painted first; the hands are clipped around them
    // too.
    ACanvas->ExcludeClipRect(TRect{x - 1, y - 1, x + 2, y + 2});
  }
  ACanvas->FillRect(R, AColor);

  Word h, m, s, ms;
  DecodeTime(ATime, h, m, s, ms);
  const double rx = width / 2.0 - 2, ry = height / 2.0 - 2;
  auto at = [&](double ALengthX, double ALengthY, double AAngle) {
    return TPoint{static_cast<Integer>(Round(cx + ALengthX * std::cos(AAngle))),
                  static_cast<Integer>(Round(cy + ALengthY * std::sin(AAngle)))};
  };
  const TColor handColor = RGB(0, 128, 128);
  // Draws a four-cornered hand as a closed path: two side points w / 2 from the centre, a short
  // tail opposite the direction, and the tip, where the path both starts and ends.
  auto hand = [&](double w, double tx, double ty, double px, double py, double a) {
    const TPoint tip = at(px, py, a);
    const TPoint points[] = {at(w / 2, w / 2, a + pi / 2), at(tx, ty, a + pi), at(w / 2, w / 2, a + 3 * pi / 2), tip};
    ACanvas->SetBrushColor(handColor);
    ACanvas->Pen()->SetColor(handColor);
    HDC dc = ACanvas->Handle();
    BeginPath(dc);
    ACanvas->MoveTo(tip.x, tip.y);
    for (const TPoint& p : points) ACanvas->LineTo(p.x, p.y);
    EndPath(dc);
    StrokeAndFillPath(dc);
    ACanvas->SetPixel(tip.x, tip.y, handColor);
  };
  // Angle 0 points to three o'clock and grows clockwise because y runs downwards, so three hours,
  // 10800 seconds, are subtracted. At 6:00 that leaves 10800 of 43200 seconds, a quarter turn,
  // which points straight down.
  const double hourAngle = ((h % 12) * 3600 + m * 60 + s - 10800) * 2 * pi / 43200;
  hand(9, 0.15 * rx, 0.15 * ry, 0.75 * rx, 0.75 * ry, hourAngle);
  const double minuteAngle = (m * 60 + s - 900) * 2 * pi / 3600;
  hand(7, 0.2 * rx, 0.2 * ry, 0.85 * rx, 0.85 * ry, minuteAngle);
  // The second hand needs the same quarter-turn shift, here 15 seconds. It is drawn last, as a
  // plain line, so it lies over the other two.
  const double secondAngle = (s - 15) * 2 * pi / 60;
  const TPoint tip = at(0.9 * rx, 0.9 * ry, secondAngle);
  ACanvas->Pen()->SetColor(clRed);
  ACanvas->MoveTo(cx, cy);
  ACanvas->LineTo(tip.x, tip.y);
}

// The editor button group is neutral here: nothing is painted, the extent and text shift are zero,
// and the colour is clDefault.
void TuiCustomLookAndFeelPainter::PaintEditorButton(TuiCanvas*, const TRect&, Integer, TuiButtonPaintState) const {}
Integer TuiCustomLookAndFeelPainter::EditorButtonTextShift() const { return 0; }
TSize TuiCustomLookAndFeelPainter::EditorButtonExtent() const { return TSize{0, 0}; }
TColor TuiCustomLookAndFeelPainter::EditorButtonTextColor() const { return clDefault; }
TColor TuiCustomLookAndFeelPainter::ContainerBorderColorFor(bool) const { return clDefault; }

void TuiCustomLookAndFeelPainter::DrawListImage(TuiCanvas* ACanvas, TImageList* AImages, Integer AImageIndex, Integer,
                                                const TPoint& APoint, bool AEnabled, Integer) const {
  // A missing image list is accepted and draws nothing; the index is passed on unchecked.
  if (AImages != nullptr) AImages->Draw(ACanvas->Canvas(), APoint.x, APoint.y, AImageIndex, AEnabled);
}

// The reserved operations draw nothing and return zero, false or clDefault, so calling them has no
// visible effect unless a painter overrides them.
TSize TuiCustomLookAndFeelPainter::ReservedSizeA() const { return TSize{0, 0}; }
void TuiCustomLookAndFeelPainter::ReservedDrawA(TuiCanvas*, const TRect&, Integer) const {}
void TuiCustomLookAndFeelPainter::ReservedDrawB(TuiCanvas*, const TRect&, Integer) const {}
TRect TuiCustomLookAndFeelPainter::ReservedMarginsA(Integer) const { return TRect{0, 0, 0, 0}; }
TColor TuiCustomLookAndFeelPainter::ReservedColorA() const { return clDefault; }
void TuiCustomLookAndFeelPainter::ReservedDrawC(TuiCanvas*, Integer, const TRect&) const {}
void TuiCustomLookAndFeelPainter::ReservedDrawD(TuiCanvas*, const TRect&, Integer) const {}
void TuiCustomLookAndFeelPainter::ReservedDrawE(TuiCanvas*, const TRect&, Integer) const {}
TRect TuiCustomLookAndFeelPainter::ReservedMarginsB(Integer, Integer) const { return TRect{0, 0, 0, 0}; }
TColor TuiCustomLookAndFeelPainter::ReservedColorB() const { return clDefault; }
bool TuiCustomLookAndFeelPainter::ReservedFlag(Integer, Integer) const { return false; }
void TuiCustomLookAndFeelPainter::ReservedDrawF(TuiCanvas*, const TRect&, Integer, Integer, Integer, Integer) const {}
void TuiCustomLookAndFeelPainter::ReservedDrawG(TuiCanvas*, const TRect&, Integer, Integer, Integer) const {}
TSize TuiCustomLookAndFeelPainter::ReservedSizeB(Integer) const { return TSize{0, 0}; }
TColor TuiCustomLookAndFeelPainter::ReservedColorC() const { return clDefault; }
Integer TuiCustomLookAndFeelPainter::ReservedValue() const { return 0; }
void TuiCustomLookAndFeelPainter::PaintSplitterBar(TuiCanvas*, const TRect&, bool, bool, bool) const {}
// The zero extent goes with the empty PaintSplitterBar: no room is asked for a bar that is not
// drawn.
TSize TuiCustomLookAndFeelPainter::SplitterBarExtent(bool) const { return TSize{0, 0}; }
