/*
 * Draws offset shadows for rectangles, rounded rectangles, polygons and ellipses, and keeps the
 * settings that shape them. Draw, DrawPolygon and DrawEllipse call Prepare first, stop if it
 * returns false, and end with Finish, which closes the blend that Prepare may have opened and kept
 * in Blend. When smoothing is on and CanSmooth finds an off-screen bitmap, DrawSmooth paints the
 * shape into a temporary bitmap, and SmoothShadowBlend blurs that and multiplies it onto the
 * target. Otherwise plain canvas calls draw bands, a gradient or a solid shape.
 */
#include "chart/canvas/PlotShadow.h"

#include <cmath>
#include <vector>

#include "chart/canvas/Canvas3D.h"
#include "chart/canvas/PlotGradient.h"
#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TPlotShadow)

BEGIN_PUBLISHED_TABLE(TPlotShadow)
  Prop("Clip", &Self::GetClip, &Self::SetClip).Default(false),
  Prop("Color", &Self::GetColor, &Self::SetColor).WithIdents(ColorIdents()).Stored(&Self::IsColorStored),
  Prop("HorizSize", &Self::GetHorizSize, &Self::SetHorizSize).Stored(&Self::IsHorizSizeStored),
  Prop("Smooth", &Self::GetSmooth, &Self::SetSmooth).Default(true),
  Prop("SmoothBlur", &Self::GetSmoothBlur, &Self::SetSmoothBlur).Default(0),
  Prop("Transparency", &Self::GetTransparency, &Self::SetTransparency).Default(0),
  Prop("VertSize", &Self::GetVertSize, &Self::SetVertSize).Stored(&Self::IsVertSizeStored),
  Prop("Visible", &Self::GetVisible, &Self::SetVisible).Stored(&Self::IsVisibleStored),
END_PUBLISHED_TABLE

TPlotShadow::TPlotShadow(TNotifyEvent ChangeEvent) : OnChange(std::move(ChangeEvent)) {}

// Sets the current values and the stored defaults together, so the Is...Stored tests for colour
// and sizes stay false until a value is changed. OnChange is not called.
void TPlotShadow::InitDefaults(TColor AColor, int ASize) {
  FColor = StoredDefaultColor = AColor;
  FHorizSize = FVertSize = StoredDefaultSize = ASize;
}

// Writes both offsets before notifying, so a listener gets one call and never sees them half
// changed.
void TPlotShadow::SetSize(int Value) {
  if (FHorizSize == Value && FVertSize == Value) return;
  FHorizSize = FVertSize = Value;
  if (OnChange) OnChange(this);
}

void TPlotShadow::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TPlotShadow*>(Source);
  if (!s) {
    TPersistent::Assign(Source);
    return;
  }
  // Fields are copied directly, not through the setters, so the listener hears once, after the
  // last one. The StoredDefault values stay this object's own.
  FColor = s->FColor;
  FHorizSize = s->FHorizSize;
  FSmooth = s->FSmooth;
  FSmoothBlur = s->FSmoothBlur;
  FTransparency = s->FTransparency;
  FVertSize = s->FVertSize;
  FVisible = s->FVisible;
  if (OnChange) OnChange(this);
}

// A null canvas or one of another type fails the cast and gives false, as does recording a
// metafile, where there are no pixels to multiply onto.
bool TPlotShadow::CanSmooth(TCanvas3D* Canvas) const {
  auto* c = dynamic_cast<TPlotCanvas3D*>(Canvas);
  return c && !c->Metafiling && c->DrawingBitmap();
}

namespace {
TRect Moved(const TRect& R, int H, int V) { return TRect{R.left + H, R.top + V, R.right + H, R.bottom + V}; }
}  // namespace

// True means the caller must draw and then call Finish; false means nothing was opened and Finish
// must be skipped.
bool TPlotShadow::Prepare(TCanvas3D* Canvas, const TRect& R, int Z) {
  if (FColor == clNone || (FHorizSize == 0 && FVertSize == 0)) return false;
  // The smooth path fills its own bitmap, so the canvas brush and pen are set just for shapes
  // drawn straight onto the canvas.
  if (!(FSmooth && CanSmooth(Canvas))) {
    Canvas->Brush->SetColor(FColor);
    Canvas->Brush->SetStyle(bsSolid);
    Canvas->Pen->SetStyle(psClear);
  }
  // The blended area is the shadow's place after the offset and projection, not R itself.
  if (FTransparency != 0)
    Blend = Canvas->BeginBlending(Canvas->ProjectedBounds(Moved(R, FHorizSize, FVertSize), Z), FTransparency);
  return true;
}

void TPlotShadow::Finish(TCanvas3D* Canvas) {
  // Mirrors the condition under which Prepare opened the blend, so the transparency must not
  // change between the two calls.
  if (FTransparency == 0) return;
  TPlotBlend* b = Blend;
  Blend = nullptr;
  Canvas->EndBlending(b);
}

void TPlotShadow::Draw(TCanvas3D* Canvas, const TRect& R, int Z, int RoundSize) {
  if (!Prepare(Canvas, R, Z)) return;
  const int H = FHorizSize, V = FVertSize;
  const bool flat = Canvas->RotationDisabled != 0;
  if (FSmooth && GetSize() != 0) {
    if (CanSmooth(Canvas)) {
      DrawSmooth(Canvas, R, {}, RoundSize, false, false);
    } else if (RoundSize <= 0) {
      // Bands fading from the colour towards white.
      Canvas->Pen->SetStyle(psSolid);
      Canvas->Pen->SetColor(FColor);
      const COLORREF c = ColorToRGB(FColor);
      // The step spreads the distance from the colour's mean channel to 255 over the larger
      // offset: silver (192) with size 3 gives 63 / 3 = 21. The GetSize() test above keeps the
      // divisor from being zero.
      const int step = rnd((255 - (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3.0) / GetSize());
      auto brighten = [&] { Canvas->Pen->SetColor(BrightenColor(Canvas->Pen->GetColor(), step)); };
      // Each lower row ends one pixel further right, which cuts the corner diagonally. With H = V
      // = 3 the right ends are R.right, R.right + 1 and R.right + 2, and the columns below meet
      // them along that diagonal.
      for (int i = 1; i <= V; ++i) {
        const int y = R.bottom + i - 1, l = R.left + H, r = R.right + H + i - V - 1;
        if (flat) Canvas->HorizLine(l, r, y);
        else Canvas->HorizLine3D(l, r, y, Z);
        brighten();
      }
      Canvas->Pen->SetColor(FColor);  // each set of bands fades from the colour
      for (int i = 0; i < H; ++i) {
        const int x = R.right + i, t = R.top + V, b = R.bottom + V + i - H;
        const int px = R.right + i - 1, py = R.bottom + i + V - H - 1;
        if (flat) {
          Canvas->VertLine(x, t, b);
          Canvas->SetPixel(px, py, Canvas->Pen->GetColor());
        } else {
          Canvas->VertLine3D(x, t, b, Z);
          Canvas->SetPixel3D(px, py, Z, Canvas->Pen->GetColor());
        }
        brighten();
      }
    } else {
      Canvas->RoundRectRect(Moved(R, H, V), RoundSize, RoundSize);
    }
  } else if (RoundSize > 0) {
    Canvas->RoundRectRect(Moved(R, H, V), RoundSize, RoundSize);
  } else if (flat) {
    // Just the strips that stick out beyond R are filled, one for each non-zero offset; the sign
    // picks the side, below or right for positive, above or left for negative.
    if (V != 0) {
      const int a = V > 0 ? R.bottom : R.top + 1, b = V > 0 ? R.bottom + 1 + V : R.top + V;
      Canvas->Rectangle(R.left + H, a, R.right + H, b);
    }
    if (H != 0) {
      const int a = H > 0 ? R.right : R.left + 1, b = H > 0 ? R.right + 1 + H : R.left + H;
      Canvas->Rectangle(a, R.top + V, b, R.bottom + V + 1);
    }
  } else {
    Canvas->RectangleWithZ(R.left + H, R.bottom, R.right + H, R.bottom + V, Z);
    Canvas->RectangleWithZ(R.right, R.top + V, R.right + H, R.bottom + V, Z);
  }
  Finish(Canvas);
}

void TPlotShadow::DrawPolygon(TCanvas3D* Canvas, const TPointArray& Points) {
  TPointArray moved(Points);
  for (auto& p : moved) p.x += FHorizSize, p.y += FVertSize;
  const TRect b = PointsBoundingRect(moved);
  if (!Prepare(Canvas, b, 0)) return;
  if (FSmooth && CanSmooth(Canvas)) {
    // DrawSmooth paints into a bitmap whose origin is the corner of the bounds, so the points are
    // made relative to it.
    for (auto& p : moved) p.x -= b.left, p.y -= b.top;
    DrawSmooth(Canvas, b, moved, 0, true, false);
  } else {
    Canvas->Polygon(moved);
  }
  Finish(Canvas);
}

void TPlotShadow::DrawEllipse(TCanvas3D* Canvas, const TRect& R, int Z) {
  if (!Prepare(Canvas, R, Z)) return;
  const TRect m = Moved(R, FHorizSize, FVertSize);
  if (!FSmooth) {
    Canvas->EllipseRectWithZ(m, Z);
  } else {
    // The blur and the gradient both work in screen pixels, so the moved ellipse is projected
    // before either uses it.
    const TRect r2 = Canvas->ProjectRect(m, Z);
    if (CanSmooth(Canvas)) {
      DrawSmooth(Canvas, r2, {}, 0, false, true);
    } else {
      // The gradient fills a whole rectangle; the clip cuts it to the ellipse and must be removed
      // before later drawing.
      Canvas->ClipEllipse(r2);
      TPlotGradient g;
      g.SetStartColor(DarkenColor(FColor, 128));
      g.SetEndColor(BrightenColor(FColor, 32));
      g.Draw(Canvas, r2);
      Canvas->RemoveClip();
    }
  }
  Finish(Canvas);
}

void TPlotShadow::DrawSmooth(TCanvas3D* Canvas, const TRect& R, const TPointArray& Points, int RoundSize,
                             bool IsPolygon, bool IsEllipse) {
  const int h = std::abs(FHorizSize), v = std::abs(FVertSize);
  // A margin of one offset on each side gives the blur room to spread: a width of 100 with h = 4
  // makes a bitmap 109 wide. The max keeps the size at least 1 for reversed rectangles.
  const int W = std::max(1, int(R.right - R.left) + 1 + 2 * h), Ht = std::max(1, int(R.bottom - R.top) + 1 + 2 * v);
  TBitmap shape;
  shape.SetPixelFormat(pf24bit);
  shape.SetSize(W, Ht);
  TCanvas* c = shape.Canvas();
  c->Brush()->SetColor(FColor);
  c->Brush()->SetStyle(bsSolid);
  c->Pen()->SetStyle(psClear);
  if (IsPolygon) c->Polygon(Points);
  else if (IsEllipse) c->Ellipse(h, v, W - h, Ht - v);
  else if (RoundSize != 0) c->RoundRect(h, v, W - h, Ht - v, RoundSize, RoundSize);
  else c->Rectangle(h, v, W - h, Ht - v);
  // A plain rectangle can do with its right and bottom strips blurred. The other shapes do not
  // fill their bounding box, so strips alone would leave out part of their shadow.
  const bool full = IsPolygon || IsEllipse || WholeShapeShadow || RoundSize != 0;
  const double q = ((FSmoothBlur + 180) * 0.01 + 180) * 0.01;
  auto* canvas = dynamic_cast<TPlotCanvas3D*>(Canvas);
  TBitmap* target = canvas ? canvas->DrawingBitmap() : nullptr;
  SmoothShadowBlend(&shape, target, R.left, R.top, h, v, q, full, FClip && target ? Canvas->Handle() : nullptr);
}

namespace {
// Bell-shaped weights, scaled to integers, with 100000 at the centre. For R = 2 and Q = 1.818 (no
// extra blur) they are 30256, 74166, 100000, 74166, 30256. R = 0 is a case of its own because the
// exponent divides by R.
std::vector<Int64> Kernel(int R, double Q) {
  std::vector<Int64> w(size_t(2 * R + 1));
  for (int k = 0; k <= 2 * R; ++k)
    w[size_t(k)] = R == 0 ? 100000 : rnd(std::pow(Q, -double((k - R) * (k - R)) / R) * 100000);
  return w;
}
}  // namespace

// Blurs in two passes, rows into a buffer and then columns out of it, so the cost grows with RX +
// RY and not with their product. Since the column pass reads the buffer, writing back into the
// source is possible.
void SmoothShadowBlend(TBitmap* S, TBitmap* T, int OX, int OY, int RX, int RY, double Q, bool Full, HDC Clip) {
  const int W = S->Width(), Ht = S->Height();
  S->SetPixelFormat(pf24bit);
  if (!T) OX = OY = 0;
  TBitmap* t = T ? T : S;
  const std::vector<Int64> hw = Kernel(RX, Q), vw = Kernel(RY, Q);
  // The range is cut to the pixels that land on the target: OX = -5 starts at source column 5.
  const int x0 = std::max(0, -OX), y0 = std::max(0, -OY);
  const int x1 = W + OX >= t->Width() ? t->Width() - OX - 1 : W - 1;
  const int y1 = Ht + OY >= t->Height() ? t->Height() - OY - 1 : Ht - 1;
  if (x1 < x0 || y1 < y0) return;
  const int xs = W - (2 * RX + 1), ys = Ht - (2 * RY + 1);
  // The horizontal pass covers the rows the vertical pass of a processed pixel reads.
  std::vector<Byte> across(size_t(W) * size_t(Ht) * 3, 0);
  for (int y = std::max(0, y0 - RY); y <= std::min(Ht - 1, y1 + RY); ++y) {
    const Byte* row = static_cast<const Byte*>(S->ScanLine(y));
    Byte* out = &across[size_t(y) * size_t(W) * 3];
    for (int x = x0; x <= x1; ++x) {
      // Starts RY rows above the bottom strip, because the column pass of its first row reads that
      // far up.
      if (!(Full || x >= xs || y >= ys - RY)) continue;
      Int64 sum[3] = {0, 0, 0}, weights = 0;
      for (int j = std::max(0, x - RX); j <= std::min(W - 1, x + RX); ++j) {
        const Int64 w = hw[size_t(j - x + RX)];
        for (int c = 0; c < 3; ++c) sum[c] += w * row[3 * j + c];
        weights += w;
      }
      // Dividing by the weights really used, not by the full kernel sum, keeps pixels near the
      // bitmap's edge from darkening.
      for (int c = 0; c < 3; ++c) out[3 * x + c] = Byte(rnd(double(sum[c]) / double(weights)));
    }
  }
  for (int y = y0; y <= y1; ++y) {
    Byte* dst = static_cast<Byte*>(t->ScanLine(y + OY)) + 3 * OX;
    for (int x = x0; x <= x1; ++x) {
      if (!(Full || x >= xs || y >= ys)) continue;
      if (Clip && !PtVisible(Clip, x + OX, y + OY)) continue;
      Int64 sum[3] = {0, 0, 0}, weights = 0;
      for (int j = std::max(0, y - RY); j <= std::min(Ht - 1, y + RY); ++j) {
        const Int64 w = vw[size_t(j - y + RY)];
        const Byte* p = &across[(size_t(j) * size_t(W) + size_t(x)) * 3];
        for (int c = 0; c < 3; ++c) sum[c] += w * p[c];
        weights += w;
      }
      Byte* d = dst + 3 * x;
      // On a target the blurred value acts as a factor out of 255: 255 leaves the pixel as it was,
      // 128 about halves it.
      for (int c = 0; c < 3; ++c)
        d[c] = T ? Byte(rnd(double(sum[c] * d[c]) / (255.0 * double(weights))))
                 : Byte(rnd(double(sum[c]) / double(weights)));
    }
  }
}
