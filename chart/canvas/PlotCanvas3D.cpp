// The GDI canvas: the draw cycle with its off-screen buffer and the plain GDI operations.
#include <cmath>

#include "chart/canvas/Canvas3D.h"

DEFINE_METACLASS(TPlotCanvas3D)

TPlotCanvas3D::TPlotCanvas3D() = default;

// Goes through DeleteBitmap so that the reference canvas is let go before the bitmap that owns it.
TPlotCanvas3D::~TPlotCanvas3D() { DeleteBitmap(); }

// Tells which bitmap, if any, is being drawn on now: the canvas's own buffer or an outside
// TargetBitmap. Null means that drawing goes straight to some other canvas, even if a buffer
// exists.
TBitmap* TPlotCanvas3D::DrawingBitmap() const {
  if (Bitmap && ReferenceCanvas == Bitmap->Canvas()) return Bitmap.get();
  return TargetBitmap && ReferenceCanvas == TargetBitmap->Canvas() ? TargetBitmap : nullptr;
}

// ---- draw cycle ----

TRect TPlotCanvas3D::BeginDraw(TCanvas* Canvas, TView3DOptions* Options, TColor PanelColor, bool AIs3D,
                               const TRect& R) {
  Bounds = R;
  View3DOptions = Options;
  // Without options the zoom from an earlier draw stays in force.
  if (Options) FontZoom = Options->GetFontZoom();
  Is3D = AIs3D;
  IsOrthogonal = false;
  ZoomFactor = 1.0;
  if (Is3D) SetupProjection(Options);
  if (BufferedDisplay) {
    if (!Bitmap) {
      Bitmap = std::make_unique<TBitmap>();
      Bitmap->SetPixelFormat(pf24bit);
    }
    const int w = R.right - R.left, h = R.bottom - R.top;
    // One pixel more each way, so that points on the right and bottom edges, at w and h, still
    // land in the bitmap.
    Bitmap->SetSize(w + 1, h + 1);
    Bitmap->Canvas()->OnChange = nullptr;
    Bitmap->Canvas()->OnChanging = nullptr;
    SetReferenceCanvas(Bitmap->Canvas());
    // Drawing into the buffer starts at the origin, so the caller must use the returned rectangle
    // and not R: {10, 20, 110, 70} becomes {0, 0, 100, 50}. EndDraw adds the offset again.
    return TRect{0, 0, w, h};
  }
  SetReferenceCanvas(Canvas);
  return R;
}

void TPlotCanvas3D::EndDraw(TCanvas* DestCanvas, TCanvas* DefaultCanvas, const TRect& R) {
  if (BufferedDisplay && Bitmap) {
    // Copies the finished picture before the reference canvas changes, and only then marks the
    // buffer as current.
    TransferBitmap(R.left, R.top, DestCanvas);
    Dirty = false;
  }
  SetReferenceCanvas(DefaultCanvas);
}

// Copies the buffer if it is still current. False means the picture is out of date and has to be
// drawn again.
bool TPlotCanvas3D::RepaintFromBuffer() {
  if (!Dirty) TransferBitmap(0, 0, ReferenceCanvas);
  return !Dirty;
}

// Turning the buffer off frees it unless KeepBitmap is set. Turning it on redirects drawing only
// if a bitmap was kept; otherwise the next BeginDraw creates one.
void TPlotCanvas3D::SetBufferedDisplay(bool Value) {
  if (Value == BufferedDisplay) return;
  BufferedDisplay = Value;
  if (!Bitmap) return;
  if (!Value) {
    if (!KeepBitmap) {
      DeleteBitmap();
      Dirty = true;
    }
  } else {
    SetReferenceCanvas(Bitmap->Canvas());
  }
}

void TPlotCanvas3D::DeleteBitmap() {
  // Detaches first, since ReferenceCanvas, Pen, Font and Brush would otherwise point into freed
  // memory.
  if (Bitmap && ReferenceCanvas == Bitmap->Canvas()) SetReferenceCanvas(nullptr);
  Bitmap.reset();
}

void TPlotCanvas3D::TransferBitmap(int X, int Y, TCanvas* DestCanvas) {
  // Having no buffer or no destination is allowed and simply copies nothing.
  if (!Bitmap || !DestCanvas) return;
  BitBlt(DestCanvas->Handle(), X, Y, Bitmap->Width(), Bitmap->Height(), Bitmap->Canvas()->Handle(), 0, 0,
         SRCCOPY);
}

void TPlotCanvas3D::SetMonochrome(bool Value) {
  if (Value == Monochrome) return;
  Monochrome = Value;
  // The buffer still holds the picture in the old mode, so it must not be reused for the repaint.
  Dirty = true;
  if (View3DOptions && View3DOptions->Parent) View3DOptions->Parent->Invalidate();
}

// ---- device state ----

HDC TPlotCanvas3D::Handle() { return ReferenceCanvas->Handle(); }
TColor TPlotCanvas3D::CurrentBackColor() { return TColor(GetBkColor(Handle())); }
int TPlotCanvas3D::GetBackMode() { return GetBkMode(Handle()); }
TColor TPlotCanvas3D::GetPixel(int X, int Y) { return ReferenceCanvas->Pixels(X, Y); }
// The leading colons reach the GDI function; without them the method would call itself.
UINT TPlotCanvas3D::GetTextAlign() { return ::GetTextAlign(Handle()); }
void TPlotCanvas3D::SelectBackColor(TColor Color) { SetBkColor(Handle(), ColorToRGB(Color)); }
void TPlotCanvas3D::SelectBackMode(int Mode) { SetBkMode(Handle(), Mode); }
void TPlotCanvas3D::SetPixel(int X, int Y, TColor Color) { ::SetPixel(Handle(), X, Y, ColorToRGB(Color)); }
void TPlotCanvas3D::SetTextAlign(UINT Align) { ::SetTextAlign(Handle(), Align); }

// ---- shapes ----

void TPlotCanvas3D::Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  ::Arc(Handle(), X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}
void TPlotCanvas3D::Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  ::Pie(Handle(), X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}
void TPlotCanvas3D::Ellipse(int Left, int Top, int Right, int Bottom) { ::Ellipse(Handle(), Left, Top, Right, Bottom); }
void TPlotCanvas3D::Rectangle(int Left, int Top, int Right, int Bottom) {
  ::Rectangle(Handle(), Left, Top, Right, Bottom);
}
void TPlotCanvas3D::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3) {
  ::RoundRect(Handle(), X1, Y1, X2, Y2, X3, Y3);
}
void TPlotCanvas3D::FillRect(const TRect& R) {
  HDC dc = Handle();
  ::FillRect(dc, &R, Brush->Handle());
}
void TPlotCanvas3D::LineTo(int X, int Y) { ::LineTo(Handle(), X, Y); }
void TPlotCanvas3D::MoveTo(int X, int Y) { MoveToEx(Handle(), X, Y, nullptr); }
void TPlotCanvas3D::Polyline(const TPointArray& Points) {
  ::Polyline(Handle(), Points.data(), int(Points.size()));
}
void TPlotCanvas3D::Polygon(const TPointArray& Points) {
  ::Polygon(Handle(), Points.data(), int(Points.size()));
}

void TPlotCanvas3D::Draw(int X, int Y, TGraphic* Graphic) {
  // Null and empty graphics are skipped here, while StretchDraw below checks only for null.
  if (Graphic && !Graphic->Empty()) ReferenceCanvas->Draw(X, Y, Graphic);
}

void TPlotCanvas3D::StretchDraw(const TRect& R, TGraphic* Graphic) {
  if (Graphic) ReferenceCanvas->StretchDraw(R, Graphic);
}

// Builds the ring as one path: the outer arc from start to end, a line inward, and the inner arc
// back to the start. Angles are in radians, and HolePercent scales both radii: 50 of a radius of
// 80 gives 40.
void TPlotCanvas3D::Donut(int XC, int YC, int XR, int YR, double StartAngle, double EndAngle,
                          double HolePercent) {
  const double ixr = HolePercent * XR * 0.01, iyr = HolePercent * YR * 0.01;
  auto at = [&](double a, double xr, double yr) {
    return TPoint{XC + rnd(std::cos(a) * xr), YC - rnd(std::sin(a) * yr)};
  };
  const TPoint os = at(StartAngle, XR, YR), oe = at(EndAngle, XR, YR);
  const TPoint is = at(StartAngle, ixr, iyr), ie = at(EndAngle, ixr, iyr);
  HDC dc = Handle();
  // ArcTo first draws a line from the current position, so starting on the arc's first point
  // avoids a stray line.
  MoveToEx(dc, os.x, os.y, nullptr);
  BeginPath(dc);
  ArcTo(dc, XC - XR, YC - YR, XC + XR, YC + YR, os.x, os.y, oe.x, oe.y);
  // GDI treats equal end points as a whole ellipse, so the inner arc is left out when both round
  // to the same pixel, as they do with a hole of 0.
  if (is.x != ie.x || is.y != ie.y) {
    SetArcDirection(dc, AD_CLOCKWISE);
    ArcTo(dc, XC - rnd(ixr), YC - rnd(iyr), XC + rnd(ixr), YC + rnd(iyr), ie.x, ie.y, is.x, is.y);
    // Back to the GDI default, which later arcs and pies on this DC depend on.
    SetArcDirection(dc, AD_COUNTERCLOCKWISE);
  }
  EndPath(dc);
  // Closes the open figure itself, which supplies the straight edge from the inner start to the
  // outer start.
  StrokeAndFillPath(dc);
}

void TPlotCanvas3D::SetPixel3D(int X, int Y, int Z, TColor Color) {
  TPoint p = ProjectPoint(X, Y, Z);
  if (Pen->GetWidth() == 1) {
    SetPixel(p.x, p.y, Color);
  } else {
    HDC dc = Handle();
    // A line of no length makes a wide pen leave a dot of its own width, in the pen's colour.
    MoveToEx(dc, p.x, p.y, nullptr);
    ::LineTo(dc, p.x, p.y);
  }
}

TColor TPlotCanvas3D::GetPixel3D(int X, int Y, int Z) {
  TPoint p = ProjectPoint(X, Y, Z);
  return GetPixel(p.x, p.y);
}

void TPlotCanvas3D::Sphere(int X, int Y, int Z, double Radius) {
  // Halves round to even, so a radius of 4.5 becomes 4 and the ellipse spans 8. It is drawn flat
  // at depth Z, without shading.
  const int r = rnd(Radius);
  EllipseWithZ(X - r, Y - r, X + r, Y + r, Z);
}

// Draws the four points held in Corners, so they must be filled in, in outline order, before the
// call.
void TPlotCanvas3D::PolygonFour() { Polygon(TPointArray(Corners, Corners + 4)); }
