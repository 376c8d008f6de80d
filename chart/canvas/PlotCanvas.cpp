// The operations the drawing interface implements itself, over the virtual ones.
#include "chart/canvas/PlotCanvas.h"

#include <cmath>

#include "chart/canvas/PlotBlend.h"
#include "chart/canvas/PlotGradient.h"
#include "chart/canvas/PlotPens.h"
#include "chart/canvas/PlotShadow.h"
#include "platform/rtl/Numbers.h"

DEFINE_METACLASS(TPlotCanvas)

int rnd(double X) { return int(Round(X)); }

// ---- pens ----

void TPlotCanvas::ApplyPenColor(TPen* APen, TColor Color) {
  // Monochrome overrides the colour passed in, whatever the pen says.
  if (GetMonochrome()) Color = clBlack;
  if (auto* cp = dynamic_cast<TChartPen*>(APen)) {
    if (!cp->GetVisible()) {
      Pen->SetStyle(psClear);
      return;
    }
    // Geometric pens are used only on NT and while the canvas does not report full rotation; other
    // cases fall through to a plain copy of the pen.
    if (IsNTPlatform && !FullRotation()) {
      SetGeometricPen(Pen, cp, Color, Handle());
      return;
    }
  }
  Pen->Assign(APen);
  // The colour comes after Assign, which would otherwise leave the pen's own colour in place.
  Pen->SetColor(Color);
}

// Returns a new pen handle that the caller has to pass on or delete. Without a space it is a
// cosmetic pen that sets every other pixel; otherwise it has dashes of length 0 and gaps of Space
// + 1, so Space 2 gives the pattern 0, 3.
HPEN CreateSmallDotsPen(TColor Color, int Space) {
  LOGBRUSH lb{BS_SOLID, ColorToRGB(Color), 0};
  if (Space <= 0) return ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &lb, 0, nullptr);
  const DWORD styles[2] = {0, DWORD(Space + 1)};
  return ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, 1, &lb, 2, styles);
}

// Loads a chart pen into Target in one of three ways: small dots as a custom handle, widths up to
// 1 as an ordinary pen, and wider ones as a geometric pen with the chosen ends and joins.
void SetGeometricPen(TPen* Target, TChartPen* ChartPen, TColor Color, HDC DC) {
  if (ChartPen->GetSmallDots()) {
    Target->SetHandle(CreateSmallDotsPen(Color, ChartPen->GetSmallSpace()));
    Target->SetMode(ChartPen->GetMode());
  } else if (ChartPen->GetWidth() <= 1) {
    Target->Assign(ChartPen);
    if (Target->GetColor() != Color) Target->SetColor(Color);
  } else {
    Target->Assign(ChartPen);
    Target->SetColor(Color);
    // Indexed by GetEndStyle, which must stay within 0 to 2; entry 0 means round caps and joins,
    // whose flags are zero.
    static const DWORD ends[3] = {0, PS_ENDCAP_SQUARE | PS_JOIN_BEVEL, PS_ENDCAP_FLAT | PS_JOIN_MITER};
    LOGBRUSH lb{BS_SOLID, ColorToRGB(Color), 0};
    Target->SetHandle(ExtCreatePen(PS_GEOMETRIC | DWORD(ChartPen->GetStyle()) | ends[ChartPen->GetEndStyle()],
                                   DWORD(ChartPen->GetWidth()), &lb, 0, nullptr));
    // The mix mode belongs to the DC and not to a GDI pen handle, so it is set there directly.
    SetROP2(DC, PenModeToRop2(ChartPen->GetMode()));
  }
}

// ---- brushes ----

void TPlotCanvas::ApplyBrush(TChartBrush* ABrush, TColor Color, TColor BackColor) {
  if (GetMonochrome()) Color = clWhite;
  TBitmap* pattern = nullptr;
  // A picture with a graphic wins over the brush's own bitmap.
  if (TPicture* image = ABrush->ImageIfAny(); image && image->Graphic()) pattern = image->Bitmap();
  else if (ABrush->Bitmap()) pattern = ABrush->Bitmap();
  if (pattern) {
    Brush->SetStyle(bsClear);
    Brush->SetBitmap(pattern);
    SetTextColor(Handle(), ColorToRGB(Color));  // the pattern's set bits
    SelectBackMode(OPAQUE);
    SelectBackColor(BackColor);
    return;
  }
  // Drops a pattern left by an earlier call, so that colour and style take effect.
  Brush->SetBitmap(nullptr);
  if (Brush->GetColor() != Color) Brush->SetColor(Color);
  if (Brush->GetStyle() != ABrush->GetStyle()) Brush->SetStyle(ABrush->GetStyle());
  // clNone leaves the gaps of a hatched brush see-through.
  if (BackColor == clNone) {
    SelectBackMode(TRANSPARENT);
  } else {
    SelectBackMode(OPAQUE);
    SelectBackColor(BackColor);
  }
}

// Works on what ApplyBrush loaded before: a solid brush gets the darker colour itself, while a
// hatched or patterned one gets it as the back colour behind its lines.
void TPlotCanvas::DarkenBrush(TColor Color, int Amount) {
  TColor c = DarkenColor(Color, Amount);
  if (Brush->GetStyle() == bsSolid) Brush->SetColor(c);
  else SelectBackColor(c);
}

// ---- fonts and text ----

void TPlotCanvas::ApplyFont(TPlotFont* F) {
  F->PixelsPerInch = Font->PixelsPerInch;
  Font->Assign(F);
  // Zoom is applied to the device font after the copy, so F keeps its own size and repeated calls
  // do not add up: size 10 at zoom 150 gives 15 each time.
  if (FontZoom != 100) Font->SetSize(rnd(Font->GetSize() * FontZoom * 0.01));
  if (GetMonochrome()) Font->SetColor(clBlack);
  HDC dc = Handle();
  if (GetTextCharacterExtra(dc) != F->GetInterCharSize()) SetTextCharacterExtra(dc, F->GetInterCharSize());
  // Kept as a plain pointer for the text measuring methods, so F has to outlive its use here or be
  // replaced.
  CurrentFont = F;
  F->Canvas = this;
}

namespace {
// The visible shadow of the current font, or null.
TPlotShadow* FontShadow(TPlotFont* F) {
  TPlotShadow* s = F ? F->ShadowIfAny() : nullptr;
  return s && s->GetVisible() ? s : nullptr;
}
}  // namespace

// A shadow widens the text by its offset in either direction: width 40 with a horizontal offset of
// -3 gives 43.
int TPlotCanvas::TextWidth(const AnsiString& Text) {
  int w = ReferenceCanvas->TextWidth(Text);
  if (TPlotShadow* s = FontShadow(CurrentFont)) w += std::abs(s->GetHorizSize());
  return w;
}

int TPlotCanvas::TextHeight(const AnsiString& Text) {
  int h = ReferenceCanvas->TextHeight(Text);
  if (TPlotShadow* s = FontShadow(CurrentFont)) h += std::abs(s->GetVertSize());
  return h;
}

TSize TPlotCanvas::TextExtentW(const WideString& Text) {
  TSize size{0, 0};
  GetTextExtentPoint32W(Handle(), reinterpret_cast<const WCHAR*>(Text.data()), int(Text.size()), &size);
  return size;
}

int TPlotCanvas::TextWidthW(const WideString& Text) {
  int w = TextExtentW(Text).cx;
  if (TPlotShadow* s = FontShadow(CurrentFont)) w += std::abs(s->GetHorizSize());
  return w;
}

int TPlotCanvas::TextHeightW(const WideString& Text) {
  int h = TextExtentW(Text).cy;
  if (TPlotShadow* s = FontShadow(CurrentFont)) h += std::abs(s->GetVertSize());
  return h;
}

TRect TPlotCanvas::TextRect(int X, int Y, const AnsiString& Text) {
  int w = TextWidth(Text), h = TextHeight(Text);
  UINT align = GetTextAlign();
  // Removes TA_BOTTOM, which is 8, so that only the horizontal part is compared: TA_CENTER with
  // TA_BOTTOM is 14 and becomes 6.
  if (align > 7) align -= 8;
  TRect r{X, Y, X + w, Y + h};
  if (align == TA_RIGHT) r.left = X - w, r.right = X;
  else if (align == TA_CENTER) r.left = X - w / 2, r.right = X + w / 2;
  return r;
}

void TPlotCanvas::TextOutEx(int X, int Y, const AnsiString& Text, bool Html) {
  if (Html && PlotHtmlDrawProc) PlotHtmlDrawProc(this, X, Y, Text);
  else TextOut(X, Y, Text);
}

// ---- state ----

void TPlotCanvas::SetReferenceCanvas(TCanvas* Canvas) {
  // Pen, Font and Brush belong to the TCanvas and are only borrowed. Passing null clears all of
  // them, after which nothing may draw until another canvas is set.
  ReferenceCanvas = Canvas;
  Pen = Canvas ? Canvas->Pen() : nullptr;
  Font = Canvas ? Canvas->Font() : nullptr;
  Brush = Canvas ? Canvas->Brush() : nullptr;
}

// Needs a reference canvas, since it writes through its pen, brush and font. Clearing CurrentFont
// also means that text is measured without a shadow until the next ApplyFont.
void TPlotCanvas::ResetState() {
  Pen->SetColor(clBlack);
  Pen->SetWidth(1);
  Pen->SetStyle(psSolid);
  Brush->SetColor(clWhite);
  Brush->SetStyle(bsSolid);
  Font->SetColor(clBlack);
  Font->SetStyle({});
  Font->SetCharset(DEFAULT_CHARSET);
  Font->SetName(DefaultFontName);
  Font->SetSize(DefaultFontSize);
  Transparency = 0;
  CurrentFont = nullptr;
  SelectBackColor(clWhite);
  SelectBackMode(TRANSPARENT);
  SetTextAlign(0);
}

// ---- blending ----

TPlotBlend* TPlotCanvas::BeginBlending(const TRect& R, int ATransparency) {
  // Keeps the low seven bits, so 0 to 100 pass unchanged but 128 would become 0. The value is held
  // once per canvas, so a nested blend overwrites the outer one's.
  Transparency = ATransparency & 127;
  return new TPlotBlend(this, R);
}

void TPlotCanvas::EndBlending(TPlotBlend* Blend) {
  // Takes ownership, so the blend is deleted here even if Apply throws; a null Blend is accepted
  // and ignored.
  std::unique_ptr<TPlotBlend> owned(Blend);
  if (owned) owned->Apply(Transparency);
}

// ---- shapes ----

void TPlotCanvas::HorizLine(int Left, int Right, int Y) {
  MoveTo(Left, Y);
  LineTo(Right, Y);
}

void TPlotCanvas::VertLine(int X, int Top, int Bottom) {
  MoveTo(X, Top);
  LineTo(X, Bottom);
}

void TPlotCanvas::Line(int X0, int Y0, int X1, int Y1) {
  MoveTo(X0, Y0);
  LineTo(X1, Y1);
}

// Draws Width nested one-pixel frames and shrinks R to the area inside them: {0, 0, 10, 10} with
// Width 2 comes back as {2, 2, 8, 8}.
void TPlotCanvas::BevelFrame(TRect& R, TColor TopColor, TColor BottomColor, int Width) {
  Pen->SetWidth(1);
  Pen->SetStyle(psSolid);
  --R.bottom;
  --R.right;
  for (int i = 0; i < Width; ++i) {
    Pen->SetColor(TopColor);
    Polyline({{R.left, R.bottom}, {R.left, R.top}, {R.right, R.top}});
    Pen->SetColor(BottomColor);
    // GDI leaves out the last point of a polyline, so it runs one pixel past the left corner to
    // have that corner painted.
    Polyline({{R.right, R.top}, {R.right, R.bottom}, {R.left - 1, R.bottom}});
    ++R.left, ++R.top, --R.right, --R.bottom;
  }
  ++R.bottom;
  ++R.right;
}

// Angles are in degrees and grow counterclockwise: y is subtracted because device y grows
// downward, so 90 lies at the top.
void TPlotCanvas::ArcAngles(int Left, int Top, int Right, int Bottom, double StartAngle, double EndAngle) {
  const int xr = (Right - Left) / 2, yr = (Bottom - Top) / 2;
  const int xc = Left + xr, yc = Top + yr;
  auto at = [&](double a) {
    return TPoint{xc + rnd(std::cos(a * M_PI / 180) * xr), yc - rnd(std::sin(a * M_PI / 180) * yr)};
  };
  TPoint s = at(StartAngle), e = at(EndAngle);
  Arc(Left, Top, Right, Bottom, s.x, s.y, e.x, e.y);
}

void TPlotCanvas::PolygonGradient(const TPointArray& Points, TCustomPlotGradient* Gradient) {
  ClipPolygon(Points.data(), int(Points.size()));
  Gradient->Draw(this, PolygonRect(Points.data(), int(Points.size())));
  // The clip has to go before the outline is drawn, or the half of the pen outside the polygon
  // would be cut off.
  RemoveClip();
  if (Pen->GetStyle() != psClear) {
    TBrushStyle old = Brush->GetStyle();
    // An empty brush keeps the outline's Polygon call from filling over the gradient.
    Brush->SetStyle(bsClear);
    Polygon(Points);
    Brush->SetStyle(old);
  }
}

// ---- free functions ----

TRect NormalizeRect(const TRect& R) {
  TRect r = R;
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

void SetBitmapSize(TBitmap* Bitmap, int Width, int Height) { Bitmap->SetSize(Width, Height); }

namespace {
TRect BoundsOf(const TPoint* P, int N) {
  if (N <= 0) return TRect{0, 0, 0, 0};
  TRect r{P[0].x, P[0].y, P[0].x, P[0].y};
  for (int i = 1; i < N; ++i) {
    r.left = std::min<int>(r.left, P[i].x), r.right = std::max<int>(r.right, P[i].x);
    r.top = std::min<int>(r.top, P[i].y), r.bottom = std::max<int>(r.bottom, P[i].y);
  }
  return r;
}
}  // namespace

TRect PointsBoundingRect(const TPointArray& Points) { return BoundsOf(Points.data(), int(Points.size())); }

TRect PolygonRect(const TPoint* Points, int NumPoints) {
  TRect r = BoundsOf(Points, NumPoints);
  // Moves the far edges one past the outermost points, as GDI rectangles exclude them: points from
  // x 0 to 10 give a right edge of 11.
  ++r.right;
  ++r.bottom;
  return r;
}

// Takes the sign of the cross product at P1. With y growing downward, a clockwise turn gives True:
// (0,0), (10,0), (10,10) yields -100. Points on one line yield 0 and count as front. Int64 keeps
// large coordinates from overflowing.
bool IsBackFace(TPoint P0, TPoint P1, TPoint P2) {
  return (Int64(P0.x) - P1.x) * (Int64(P2.y) - P1.y) - (Int64(P2.x) - P1.x) * (Int64(P0.y) - P1.y) < 0;
}

TRGBTriple ColorToTriple(TColor Color) {
  COLORREF c = ColorToRGB(Color);
  return TRGBTriple{GetBValue(c), GetGValue(c), GetRValue(c)};
}

// Subtracts per channel and stops at 0, so (200, 100, 50) less 128 becomes (72, 0, 0); hue can
// shift once a channel reaches the floor.
TColor DarkenColor(TColor Color, int Amount) {
  COLORREF c = ColorToRGB(Color);
  auto d = [&](int v) { return v <= Amount ? 0 : v - Amount; };
  return TColor(RGB(d(GetRValue(c)), d(GetGValue(c)), d(GetBValue(c))));
}

// The counterpart of DarkenColor with a ceiling of 255: 200 plus 64 gives 255.
TColor BrightenColor(TColor Color, int Amount) {
  COLORREF c = ColorToRGB(Color);
  auto b = [&](int v) { return v + Amount >= 256 ? 255 : v + Amount; };
  return TColor(RGB(b(GetRValue(c)), b(GetGValue(c)), b(GetBValue(c))));
}

double PointDistance(double X, double Y) { return std::sqrt(X * X + Y * Y); }
