// Texts, labels, rulers and angles of the vector objects.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "image/model/viewsupport/IEGeometry.h"
#include "image/view/IEViewRound.h"
#include "image/view/IEVObjectGeometry.h"
#include "image/view/TIEVObjectStore.h"
#include "platform/forms/Canvas.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/FloatToText.h"
#include "platform/rtl/Numbers.h"

namespace {

// The object's logical font selected into the canvas's DC for the scope, anti-aliased, at a height
// and escapement of the caller's; the text is drawn transparent in Color.
class TFontScope {
 public:
  // Font is taken by value, so setting its quality and height leaves the caller's copy unchanged.
  // The text colour and background mode stay set in the DC after the scope ends.
  TFontScope(TCanvas& C, LOGFONTA Font, Integer Height, TColor Color) : FDC(C.Handle()) {
    Font.lfQuality = 4;
    Font.lfHeight = Height;
    FFont = CreateFontIndirectA(&Font);
    FOld = SelectObject(FDC, FFont);
    SetTextColor(FDC, static_cast<COLORREF>(Color));
    SetBkMode(FDC, TRANSPARENT);
  }
  ~TFontScope() {
    // The old font goes back first, because GDI does not delete a font properly while it is
    // selected in a DC.
    SelectObject(FDC, FOld);
    DeleteObject(FFont);
  }
  TSize Extent(const AnsiString& S) const {
    SIZE s{};
    // GDI measures as if the text were horizontal, whatever the escapement. Callers turn the size
    // themselves.
    GetTextExtentPoint32A(FDC, S.data(), static_cast<int>(S.size()), &s);
    return TSize{s.cx, s.cy};
  }
  void Out(Integer X, Integer Y, const AnsiString& S, const TRect* Clip = nullptr) const {
    ExtTextOutA(FDC, X, Y, Clip ? static_cast<UINT>(ETO_CLIPPED) : 0u, Clip, S.data(), static_cast<UINT>(S.size()), nullptr);
  }

 private:
  HDC FDC;
  HFONT FFont;
  HGDIOBJ FOld;
};

// Offsets of a text of tw x th inside a box of bw x bh turned by theta (plain text and labels).
void TextOffsets(Integer bw, Integer bh, Integer tw, Integer th, double theta, Byte Align, Integer& hx, Integer& vy) {
  // Centres the turned text vertically. For a box of 100 x 40 and an unturned text of 60 x 10, vy
  // is (40 - 10) / 2 = 15, and hx is 0 for Align 0, 40 for Align 1 and 20 for other values.
  vy = IENear(bh - std::cos(theta) * th + std::sin(theta) * tw) / 2;
  switch (Align) {
    case 0: hx = std::abs(IENear(std::sin(theta) * th)); break;
    case 1: hx = IENear(bw - std::cos(theta) * tw); break;
    default: hx = IENear(bw - std::cos(theta) * tw - std::sin(theta) * th) / 2; break;
  }
}

AnsiString FixedText(double Value, Integer Precision, Integer Digits) {
  return FloatToStrF(Value, ffFixed, Precision, Digits);
}
}  // namespace

// Draws the box with the object's pen and brush, then the text, either inside the box or along
// CurvePoints.
void TIEVObjectStore::DrawText(TIEVObjRecord& o, hobj h, TCanvas& c, Integer x1, Integer y1, Integer x2, Integer y2,
                               double ZoomY) {
  if (!o.Text) return;
  if (h == ObjectsEditedObject()) {
    // While the object is edited only an empty frame is drawn, one pixel outside the box, and the
    // text is left out.
    c.Brush()->SetStyle(bsClear);
    c.Rectangle(x1 - 1, y1 - 1, x2 + 1, y2 + 1);
    return;
  }
  const LOGFONTA lf = IEVObjectFont(o);
  c.Rectangle(x1, y1, x2 + 1, y2 + 1);
  const Integer height = IEVTextHeight(lf, ZoomY, y2 - y1);
  TFontScope font(c, lf, height, o.PenColor);
  // lfEscapement counts tenths of a degree: 900 gives 90 degrees, or pi / 2.
  const double theta = lf.lfEscapement / 10.0 * std::numbers::pi / 180;
  if (o.CurvePoints.empty()) {
    const TSize s = font.Extent(*o.Text);
    Integer hx, vy;
    TextOffsets(x2 - x1, y2 - y1, s.cx, s.cy, theta, o.TextAlign, hx, vy);
    const TRect clip{x1, y1, x2, y2};
    font.Out(x1 + hx, y1 + vy, *o.Text, &clip);
    return;
  }
  // Along a curve: one character every step of the curve's length.
  const double bw = x2 - x1, bh = y2 - y1;
  std::vector<TIEDPoint> p;
  // Curve points are fractions of the box, so the curve follows its moves and resizing. In a box
  // 100 wide starting at 20, X = 0.5 gives 70.
  for (const auto& cp : o.CurvePoints) p.push_back(TIEDPoint{x1 + cp.X * bw, y1 + cp.Y * bh});
  double length = 0;
  for (size_t i = 1; i < p.size(); ++i) length += std::hypot(p[i].X - p[i - 1].X, p[i].Y - p[i - 1].Y);
  // Must come before the division by the text's size below; a curve also needs two points to have
  // a segment.
  if (o.Text->empty() || p.size() < 2) return;
  // Whole pixels, and at least 1 so that the walk moves on. A curve of 200 pixels with 8
  // characters gives 25.
  const Integer step = std::max(1, IENear(length / o.Text->size()));
  size_t seg = 1, ch = 0;
  double walked = 0, segStart = 0;
  TIEDPoint prev = p[0];
  // Each character is centred on its point with its baseline on the curve. The alignment belongs
  // to the DC, so it is set back after the loop for the texts drawn later.
  SetTextAlign(c.Handle(), TA_BASELINE | TA_CENTER);
  // Ends when the characters or the segments run out. On a single segment of 5 pixels with 8
  // characters the step is 1, so six are drawn, at 0 to 5.
  while (ch < o.Text->size() && seg < p.size()) {
    const double segLen = std::hypot(p[seg].X - p[seg - 1].X, p[seg].Y - p[seg - 1].Y);
    // Moves on by one segment without using up a character, so several short segments can be
    // passed before the next one is drawn.
    if (walked > segStart + segLen) {
      segStart += segLen;
      ++seg;
      continue;
    }
    // Two equal neighbouring curve points make a segment of length 0, which must not be divided
    // by.
    const double f = segLen > 0 ? (walked - segStart) / segLen : 0;
    const TIEDPoint at{p[seg - 1].X + (p[seg].X - p[seg - 1].X) * f, p[seg - 1].Y + (p[seg].Y - p[seg - 1].Y) * f};
    Integer angle = o.CurveCharAngle;
    // The value -10 turns each character along the way from the previous one; other values are
    // used as a fixed escapement.
    if (angle == -10) {
      const double dx = at.X - prev.X, dy = at.Y - prev.Y;
      // Screen y grows downwards while the escapement turns anticlockwise, hence the minus. For dx
      // = 10 and dy = -10 the result is 450, which is 45 degrees upwards.
      angle = dx == 0 ? (dy < 0 ? 900 : 2700) : IENear(-std::atan2(dy, dx) * 1800 / std::numbers::pi);
    }
    LOGFONTA turned = lf;
    turned.lfEscapement = angle;
    {
      // A font has one fixed escapement, so each character gets its own, released at the end of
      // this block.
      TFontScope glyph(c, turned, height, o.PenColor);
      const AnsiString one(1, (*o.Text)[ch]);
      glyph.Out(IENear(at.X), IENear(at.Y), one);
      const TSize s = glyph.Extent(one);
      IERectIncludePoint(o.DrawnBox, IENear(at.X) - s.cx, IENear(at.Y) - s.cy);
      IERectIncludePoint(o.DrawnBox, IENear(at.X) + s.cx, IENear(at.Y) + s.cy);
    }
    prev = at;
    ++ch;
    walked += step;
  }
  SetTextAlign(c.Handle(), TA_LEFT | TA_TOP);
}

// Puts the label at the line's first end, or at the second one for LabelPosition 1, on the side
// away from the other end.
void TIEVObjectStore::DrawLabel(TIEVObjRecord& o, TCanvas& c, Integer x1, Integer y1, Integer x2, Integer y2,
                                double ZoomY) {
  if (!o.Text || o.Text->empty()) return;
  if (o.LabelPosition == 1) std::swap(x1, x2), std::swap(y1, y2);
  const LOGFONTA lf = IEVObjectFont(o);
  const double theta = lf.lfEscapement / 10.0 * std::numbers::pi / 180;
  TSize s;
  {
    // The text is measured first, because the box needs its size. It is drawn later with a second
    // font scope, so that the box does not cover it.
    TFontScope font(c, lf, IENear(lf.lfHeight * ZoomY), o.PenColor);
    s = font.Extent(*o.Text);
  }
  // With x1 = 100, x2 = 200 and a text 40 wide, the label spans 60 to 100, clear of the line. With
  // the ends the other way round it starts at x1.
  const Integer left = x1 < x2 ? x1 - s.cx : x1, top = y1 < y2 ? y1 - s.cy : y1;
  const Integer right = left + s.cx, bottom = top + s.cy;
  c.Pen()->SetWidth(1);
  c.Brush()->SetColor(o.LabelBrushColor);
  c.Brush()->SetStyle(o.LabelBrushStyle);
  c.Rectangle(left, top, right + 1, bottom + 1);
  IERectIncludePoint(o.DrawnBox, left, top);
  // The label lies outside the line's own box, so it has to be added here, or the buffered drawing
  // would not blend all of it.
  IERectIncludePoint(o.DrawnBox, right + 1, bottom + 1);
  TFontScope font(c, lf, IENear(lf.lfHeight * ZoomY), o.PenColor);
  Integer hx, vy;
  TextOffsets(right - left, bottom - top, s.cx, s.cy, theta, o.TextAlign, hx, vy);
  font.Out(left + hx, top + vy, *o.Text);
}

// RulerType 0 draws a graduated scale with numbers. Other types draw a tick at both ends and the
// measured length as text along the line.
void TIEVObjectStore::DrawRuler(TIEVObjRecord& o, TCanvas& c, Integer x1, Integer y1, Integer x2, Integer y2,
                                double Zoom) {
  // A ruler of no length has no direction, and L would be 0 in the divisions below.
  if (x1 == x2 && y1 == y2) return;
  c.Pen()->SetMode(pmCopy);
  c.Pen()->SetWidth(o.PenWidth);
  c.Pen()->SetStyle(psSolid);
  c.Pen()->SetColor(o.PenColor);
  c.Brush()->SetStyle(bsClear);
  LOGFONTA lf = IEVObjectFont(o);
  // Points to pixels at 96 per inch, negative because GDI then takes it as the character height. A
  // size of 9 at Zoom 1 gives -12; sizes under 3 are raised to 3.
  const Integer height = -MulDiv(std::max(3, IENear(std::abs(lf.lfHeight) * Zoom)), 96, 72);
  const double theta = x2 != x1 ? std::atan(static_cast<double>(y2 - y1) / (x2 - x1)) : (y2 > y1 ? std::numbers::pi / 2 : -std::numbers::pi / 2);
  const bool downRight = (x2 > x1 && y2 > y1) || (x2 < x1 && y2 < y1);
  const double phi = downRight ? 2 * std::numbers::pi - theta + std::numbers::pi / 2 : theta + std::numbers::pi / 2;
  c.Polygon({TPoint{x1, y1}, TPoint{x2, y2}});
  IERectIncludePoint(o.DrawnBox, x1, y1);
  IERectIncludePoint(o.DrawnBox, x2, y2);
  const double L = std::hypot(x2 - x1, y2 - y1);
  // The unit vector along the ruler; stepping d pixels along it gives the position of each tick.
  const double ux = (x2 - x1) / L, uy = (y2 - y1) / L;
  // The tick direction, across the ruler on the screen.
  const double tx = -uy, ty = ux;
  (void)phi;
  auto tick = [&](double px, double py, double half) {
    c.MoveTo(IENear(px - tx * half), IENear(py - ty * half));
    c.LineTo(IENear(px + tx * half), IENear(py + ty * half));
  };
  double fx, fy;
  ComputeUnitFactors(fx, fy, o.MeasureUnit);
  if (o.RulerType == 0) {
    // One graduation is a tenth of the unit, in screen pixels along the ruler.
    const double perPixel = std::hypot(ux * fx, uy * fy) / Zoom;
    // If a pixel measures 0.02 units, a tenth of a unit is 5 pixels and a full unit 50. With no
    // measure the step is the whole length, so only the tick at the start is drawn.
    const double gradStep = perPixel > 0 ? 0.1 / perPixel : L;
    TFontScope font(c, lf, height, o.PenColor);
    Integer n = 0;
    // The limit on n ends the loop even when the graduations lie far closer than a pixel.
    for (double d = 0; d < L && n < 100000; d += gradStep, ++n) {
      const double px = x1 + ux * d, py = y1 + uy * d;
      // Half lengths, so a tick at a full unit is 24 pixels long at Zoom 1, at a half unit 16 and
      // elsewhere 12.
      const double half = (n % 10 == 0 ? 12.0 : n % 5 == 0 ? 8.0 : 6.0) * Zoom;
      if (!IEPtInBoxUnordered(IENear(px), IENear(py), x1, y1, x2, y2)) continue;
      tick(px, py, half);
      if (n % 10 == 0) {
        const AnsiString text = std::to_string(n / 10);
        const TSize s = font.Extent(text);
        // The number is centred two text heights from the ruler, in the tick's direction: straight
        // below a ruler that runs to the right.
        const Integer lx = IENear(px + tx * 2 * s.cy) - s.cx / 2, ly = IENear(py + ty * 2 * s.cy) - s.cy / 2;
        font.Out(lx, ly, text);
        IERectIncludePoint(o.DrawnBox, lx - 15, ly - 15);
        IERectIncludePoint(o.DrawnBox, lx + s.cx + 15, ly + s.cy + 15);
      }
    }
    return;
  }
  tick(x1, y1, 9 * Zoom);
  tick(x2, y2, 9 * Zoom);
  const double dx = std::abs(x2 - x1 + 1) / Zoom, dy = std::abs(y2 - y1 + 1) / Zoom;
  // Each axis is converted by its own factor before the two are combined, so unequal horizontal
  // and vertical resolutions measure correctly. Sides of 3 and 4 units give 5.
  const double len = std::sqrt((dx * fx) * (dx * fx) + (dy * fy) * (dy * fy));
  AnsiString text = FixedText(len, FloatPrecision, FloatDigits) + " " + IEUnitText(o.MeasureUnit);
  // The space keeps the text off the tick at the end where it stands.
  if (o.RulerType == 1) text = " " + text;
  if (o.RulerType == 3) text += " ";
  LOGFONTA turned = lf;
  turned.lfEscapement = IENear(-std::atan2(y2 - y1, x2 - x1) * 1800 / std::numbers::pi);
  TFontScope font(c, turned, height, o.PenColor);
  const TSize s = font.Extent(text);
  // Type 1 starts at the first end, type 2 is centred, and the others stop at the second end. For
  // L = 200 and a text 60 wide, that is 0, 70 and 140.
  const double along = o.RulerType == 1 ? 0 : o.RulerType == 2 ? (L - s.cx) / 2 : L - s.cx;
  const Integer lx = IENear(x1 + ux * along), ly = IENear(y1 + uy * along);
  font.Out(lx, ly, text);
  for (const auto& corner : {TIEDPoint{0, 0}, TIEDPoint{1.0 * s.cx, 0}, TIEDPoint{0, 1.0 * s.cy}, TIEDPoint{1.0 * s.cx, 1.0 * s.cy}}) {
    // Turns each corner of the text box into the ruler's direction, so that DrawnBox covers the
    // slanted text; the 15 pixels around it are a margin.
    const double cx = lx + corner.X * ux + corner.Y * tx, cy = ly + corner.X * uy + corner.Y * ty;
    IERectIncludePoint(o.DrawnBox, IENear(cx) - 15, IENear(cy) - 15);
    IERectIncludePoint(o.DrawnBox, IENear(cx) + 15, IENear(cy) + 15);
  }
}

// Works with an angle still being set: one point only marks the drawn box, two give a line, and
// three add the arc and the value.
void TIEVObjectStore::DrawAngle(TIEVObjRecord& o, TCanvas& c, bool ToScreen, Integer Factor, double Zoom) {
  const Integer n = CountAnglePoints(o.AnglePoints);
  if (n == 0) return;
  c.Pen()->SetMode(pmCopy);
  c.Pen()->SetWidth(o.PenWidth);
  c.Pen()->SetStyle(psSolid);
  c.Pen()->SetColor(o.PenColor);
  c.Brush()->SetStyle(bsClear);
  std::vector<TPoint> p;
  for (Integer i = 0; i < n; ++i)
    p.push_back(TPoint{MapX(o.AnglePoints[i].x, ToScreen, Factor), MapY(o.AnglePoints[i].y, ToScreen, Factor)});
  for (const auto& q : p) IERectIncludePoint(o.DrawnBox, q.x, q.y);
  if (n >= 2) c.Polyline(p);
  if (n < 3) return;
  // Measured on the stored points, not on the mapped ones, so zooming and its rounding do not
  // change the value shown.
  const double angle = AngleAtVertex(o.AnglePoints[0], o.AnglePoints[1], o.AnglePoints[2]);
  // The byte B0 is the degree sign in the Windows Western code page.
  const AnsiString text = FixedText(angle * 180 / std::numbers::pi, FloatPrecision, FloatDigits) + "\xB0";
  const LOGFONTA lf = IEVObjectFont(o);
  TFontScope font(c, lf, -MulDiv(std::max(3, IENear(std::abs(lf.lfHeight) * Zoom)), 96, 72), o.PenColor);
  const TSize s = font.Extent(text);
  font.Out(p[1].x, p[1].y, text);
  IERectIncludePoint(o.DrawnBox, p[1].x + s.cx, p[1].y + s.cy);
  // A quarter of the shorter arm keeps the arc well within both: arms of 40 and 100 give a radius
  // of 10.
  const Integer r = std::min(IENear(std::hypot(p[1].x - p[0].x, p[1].y - p[0].y)),
                             IENear(std::hypot(p[1].x - p[2].x, p[1].y - p[2].y))) / 4;
  // The arc begins and ends where the lines from the vertex to the two outer points cross its
  // circle.
  c.Arc(p[1].x - r, p[1].y - r, p[1].x + r, p[1].y + r, p[0].x, p[0].y, p[2].x, p[2].y);
  IERectIncludePoint(o.DrawnBox, p[1].x - r, p[1].y - r);
  IERectIncludePoint(o.DrawnBox, p[1].x + r, p[1].y + r);
}
