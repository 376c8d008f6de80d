/*
 * Paints gradient settings onto a canvas and handles copying them. Draw picks the route: a
 * non-zero angle with a rotation hook goes to DrawRotated, which calls Draw again on a scratch
 * bitmap with the angle at 0; other fills go to the canvas's GradientFill, in two halves when a
 * middle colour applies. DrawSubGradient then blends the optional nested gradient over the result,
 * and as that one draws through the same methods, nesting can go deeper. DrawRadial is a separate
 * route that paints shrinking ellipses itself and takes the radial offsets into account.
 */
#include "chart/canvas/PlotGradient.h"

#include <cmath>

#include "chart/canvas/Canvas3D.h"
#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TCustomPlotGradient)
DEFINE_METACLASS(TSubGradient)
DEFINE_METACLASS(TPlotGradient)
DEFINE_METACLASS(TPlotFontGradient)

#define GRADIENT_PROPS                                                                    \
  Prop("Angle", &Self::GetAngle, &Self::SetAngle).Default(0),                             \
  Prop("Balance", &Self::GetBalance, &Self::SetBalance).Default(50),                      \
  Prop("Direction", &Self::GetDirection, &Self::SetDirection).Default(gdTopBottom),       \
  Prop("EndColor", &Self::GetEndColor, &Self::SetEndColor).Default(clYellow).WithIdents(ColorIdents()),             \
  Prop("MidColor", &Self::GetMidColor, &Self::SetMidColor).Default(clNone).WithIdents(ColorIdents()),               \
  Prop("RadialX", &Self::GetRadialX, &Self::SetRadialX).Default(0),                       \
  Prop("RadialY", &Self::GetRadialY, &Self::SetRadialY).Default(0),                       \
  Prop("StartColor", &Self::GetStartColor, &Self::SetStartColor).Default(clWhite).WithIdents(ColorIdents()),        \
  Prop("Visible", &Self::GetVisible, &Self::SetVisible).Default(false)

BEGIN_PUBLISHED_TABLE(TSubGradient)
  GRADIENT_PROPS,
  Prop("Transparency", &Self::GetTransparency, &Self::SetTransparency).Default(50),
END_PUBLISHED_TABLE

BEGIN_PUBLISHED_TABLE(TPlotGradient)
  GRADIENT_PROPS,
  Prop("SubGradient", &Self::SubGradient, &Self::SetSubGradient),
END_PUBLISHED_TABLE

BEGIN_PUBLISHED_TABLE(TPlotFontGradient)
  GRADIENT_PROPS,
  Prop("SubGradient", &Self::SubGradient, &Self::SetSubGradient),
  Prop("Outline", &Self::GetOutline, &Self::SetOutline).Default(false),
END_PUBLISHED_TABLE

TRotateGradientProc RotateGradientProc = nullptr;

TCustomPlotGradient::TCustomPlotGradient(TNotifyEvent ChangeEvent) : OnChange(std::move(ChangeEvent)) {}

TCustomPlotGradient::~TCustomPlotGradient() = default;

// clNone only clears the flag; FMidColor keeps the last colour, though GetMidColor then reports
// clNone.
void TCustomPlotGradient::SetMidColor(TColor Value) {
  if (Value == clNone) {
    if (!FHasMiddle) return;
    FHasMiddle = false;
    Changed();
    return;
  }
  // Setting the same colour again after clNone still counts as a change, because the middle was
  // off in between.
  const bool changed = FMidColor != Value || !FHasMiddle;
  FMidColor = Value;
  FHasMiddle = true;
  if (changed) Changed();
}

TSubGradient* TCustomPlotGradient::SubGradient() const {
  // The nested gradient gets a copy of OnChange as it is now; replacing the parent's handler later
  // does not reach it.
  if (!FSubGradient) FSubGradient = std::make_unique<TSubGradient>(OnChange);
  return FSubGradient.get();
}

void TCustomPlotGradient::SetSubGradient(TSubGradient* Value) {
  if (!Value) {
    FSubGradient.reset();
    return;
  }
  SubGradient()->Assign(Value);
  // Assign copies just the fields of the base class, so the transparency has to be carried over
  // separately.
  FSubGradient->SetTransparency(Value->GetTransparency());
}

// Writes the fields directly rather than through the setters, which would notify for each one.
// OnChange is not copied: the target keeps its own listener.
void TCustomPlotGradient::Assign(TPersistent* Source) {
  auto* g = dynamic_cast<TCustomPlotGradient*>(Source);
  if (!g) {
    TPersistent::Assign(Source);
    return;
  }
  FAngle = g->FAngle;
  FBalance = g->FBalance;
  FDirection = g->FDirection;
  FEndColor = g->FEndColor;
  FMidColor = g->FMidColor;
  FRadialX = g->FRadialX;
  FRadialY = g->FRadialY;
  FStartColor = g->FStartColor;
  FVisible = g->FVisible;
  FHasMiddle = g->FHasMiddle;
  // Tests the source's field, since calling its SubGradient() would create a nested gradient
  // there.
  if (g->FSubGradient) SetSubGradient(g->FSubGradient.get());
  else FSubGradient.reset();
  Changed();
}

void TPlotFontGradient::Assign(TPersistent* Source) {
  // Set before the base Assign, which ends with Changed, so that listeners already see the new
  // outline flag.
  if (auto* g = dynamic_cast<TPlotFontGradient*>(Source)) FOutline = g->FOutline;
  TPlotGradient::Assign(Source);
}

void TCustomPlotGradient::DrawPolygon(TPlotCanvas* Canvas, const TPointArray& Points) {
  Canvas->Pen->SetStyle(psClear);
  Canvas->PolygonGradient(Points, this);
}

// On a canvas without 3D support the points are taken as they are and Z is ignored.
void TCustomPlotGradient::DrawPolygon3D(TPlotCanvas* Canvas, TPoint P1, TPoint P2, TPoint P3, TPoint P4, int Z) {
  auto* c3 = dynamic_cast<TCanvas3D*>(Canvas);
  TPointArray p = {P1, P2, P3, P4};
  if (c3) p = c3->ProjectPoints(p, Z);
  DrawPolygon(Canvas, p);
}

namespace {
TColor MonoColor(TPlotCanvas* Canvas, TColor C) {
  if (!Canvas->GetMonochrome()) return C;
  COLORREF rgb = ColorToRGB(C);
  // The grey level is the plain mean of the channels: yellow (255, 255, 0) becomes 510 / 3 = 170.
  const int g = (GetRValue(rgb) + GetGValue(rgb) + GetBValue(rgb)) / 3;
  return TColor(RGB(g, g, g));
}
}  // namespace

// FBalance takes effect only in the two-colour fill at the end; the radial and three-colour fills
// pass a fixed 50. The diagonal directions ignore the middle colour.
void TCustomPlotGradient::Draw(TPlotCanvas* Canvas, const TRect& R, int RoundSize) {
  if (FAngle != 0 && RotateGradientProc) {
    DrawRotated(Canvas, R, RoundSize);
    return;
  }
  const TColor start = MonoColor(Canvas, FStartColor), end = MonoColor(Canvas, FEndColor),
               mid = MonoColor(Canvas, FMidColor);
  if (RoundSize > 0) Canvas->ClipRoundRectangle(R, RoundSize);
  if (FDirection == gdRadial) {
    Canvas->GradientFill(R, start, end, gdRadial, 50);
  } else if (FHasMiddle && FDirection != gdDiagonalUp && FDirection != gdDiagonalDown) {
    // The halves share their dividing coordinate, leaving no gap for odd sizes: top 0 and bottom
    // 101 give 0 to 50 and 50 to 101.
    const int my = (R.top + R.bottom) / 2, mx = (R.left + R.right) / 2;
    const TRect upper{R.left, R.top, R.right, my}, lower{R.left, my, R.right, R.bottom};
    const TRect left{R.left, R.top, mx, R.bottom}, right{mx, R.top, R.right, R.bottom};
    switch (FDirection) {
      case gdTopBottom:
        Canvas->GradientFill(upper, mid, end, FDirection, 50);
        Canvas->GradientFill(lower, start, mid, FDirection, 50);
        break;
      case gdBottomTop:
        Canvas->GradientFill(upper, start, mid, FDirection, 50);
        Canvas->GradientFill(lower, mid, end, FDirection, 50);
        break;
      case gdLeftRight:
        Canvas->GradientFill(left, mid, end, FDirection, 50);
        Canvas->GradientFill(right, start, mid, FDirection, 50);
        break;
      case gdRightLeft:
        Canvas->GradientFill(left, start, mid, FDirection, 50);
        Canvas->GradientFill(right, mid, end, FDirection, 50);
        break;
      default:
        Canvas->GradientFill(R, start, end, FDirection, 50);
    }
  } else {
    Canvas->GradientFill(R, start, end, FDirection, FBalance);
  }
  // Removed before the nested gradient is drawn, because its Draw sets a rounded clip of its own
  // from the same RoundSize.
  if (RoundSize > 0) Canvas->RemoveClip();
  DrawSubGradient(Canvas, R, RoundSize);
}

void TCustomPlotGradient::DrawSubGradient(TPlotCanvas* Canvas, const TRect& R, int RoundSize) {
  TSubGradient* sub = FSubGradient.get();
  if (!sub || !sub->GetVisible()) return;
  TPlotBlend* blend = Canvas->BeginBlending(R, sub->GetTransparency());
  try {
    if (sub->GetDirection() == gdRadial) sub->DrawRadial(Canvas, R);
    else sub->Draw(Canvas, R, RoundSize);
  } catch (...) {
    // A blend that was begun must be ended on the error path too, before the exception goes on.
    Canvas->EndBlending(blend);
    throw;
  }
  Canvas->EndBlending(blend);
}

// Draws the unrotated gradient into a bitmap large enough to hold R once turned, has the hook turn
// it, and copies it centred over R.
void TCustomPlotGradient::DrawRotated(TPlotCanvas* Canvas, const TRect& R, int RoundSize) {
  const int W = R.right - R.left, H = R.bottom - R.top;
  const double a = (360 - FAngle) * 0.017453292519943295, s = std::sin(a), c = std::cos(a);
  int bw, bh;
  // The sign test picks the form in which both terms add up in magnitude. For 100 x 50 at 45
  // degrees, s is about -0.707 and c 0.707, so both sides are 70.7 + 35.4 = 106, plus 2 for
  // rounding: 108.
  if (s * c > 0) {
    bw = int(std::fabs(W * c + H * s)) + 2;
    bh = int(std::fabs(W * s + H * c)) + 2;
  } else {
    bw = int(std::fabs(W * c - H * s)) + 2;
    bh = int(std::fabs(W * s - H * c)) + 2;
  }
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(bw, bh);
  {
    TPlotCanvas3D flat;
    flat.SetBufferedDisplay(false);
    flat.SetReferenceCanvas(bitmap.Canvas());
    const int angle = FAngle;
    // A zero angle keeps the nested Draw from coming back here without end. The field is written
    // directly so that no change is reported, and it is restored before the hook runs, which needs
    // the real angle.
    FAngle = 0;
    try {
      // This call also draws the nested gradient, which is therefore turned together with its
      // parent.
      Draw(&flat, TRect{0, 0, bw, bh});
    } catch (...) {
      FAngle = angle;
      throw;
    }
    FAngle = angle;
  }
  RotateGradientProc(this, &bitmap);
  Canvas->ClipRectangle(R);
  // The bitmap is larger than R, so half the excess hangs over on each side and the clip trims it:
  // 108 wide for a W of 100 starts 4 pixels to the left.
  Canvas->Draw(R.left - (bitmap.Width() - W) / 2, R.top - (bitmap.Height() - H) / 2, &bitmap);
  Canvas->Brush->SetStyle(bsClear);
  Canvas->Rectangle(R.left, R.top, R.right, R.bottom);
  Canvas->RemoveClip();
}

void TCustomPlotGradient::DrawRadial(TPlotCanvas* Canvas, const TRect& Rect) {
  const TRect r = NormalizeRect(Rect);
  const int W = r.right - r.left, H = r.bottom - r.top;
  // One step per pixel of the longer side, at most 255: 300 x 200 gives 255, 20 x 10 gives 20, and
  // 21 x 10 gives 21 - 1 = 20.
  int C = std::min(255, std::max(W, H));
  if (W % 2 != 0 || H % 2 != 0) --C;
  if (C <= 0) return;  // nothing to fill, and no step to divide by
  Canvas->ClipRectangle(r);
  const TColor oldColor = Canvas->Brush->GetColor();
  const TPenStyle oldStyle = Canvas->Pen->GetStyle();
  Canvas->Pen->SetStyle(psClear);
  HDC dc = nullptr;
  HGDIOBJ oldBrush = nullptr;
  auto restore = [&] {
    // oldBrush is set only once the stock brush has been selected, so this undoes exactly what the
    // loop did.
    if (oldBrush) SelectObject(dc, oldBrush);
    Canvas->Brush->SetColor(oldColor);
    Canvas->Pen->SetStyle(oldStyle);
  };
  try {
    Canvas->Brush->SetColor(FEndColor);
    // The corners outside the largest ellipse keep this end colour.
    Canvas->FillRect(r);
    const double xc = FRadialX + 1 + (r.left + r.right) / 2.0, yc = FRadialY + 1 + (r.top + r.bottom) / 2.0;
    const COLORREF first = ColorToRGB(FStartColor), last = ColorToRGB(FEndColor);
    auto channel = [&](int f, int l, int n) {
      const int d = l - f;
      // Step C yields the end colour and step 0 the start colour. With C = 20, a channel going
      // from 255 to 55 is 255 + 10 x -200 / 20 = 155 at step 10.
      return FBalance == 50 ? f + rnd(double(n) * d / C) : f + rnd(d * BalanceCurve(n, FBalance, C));
    };
    // Runs from the largest ellipse to the smallest, each covering the middle of the one before;
    // the other order would leave only the largest visible.
    for (int n = C; n >= 0; --n) {
      const COLORREF colour = RGB(channel(GetRValue(first), GetRValue(last), n),
                                  channel(GetGValue(first), GetGValue(last), n),
                                  channel(GetBValue(first), GetBValue(last), n));
      if (BoundSetDCBrushColor) {
        dc = Canvas->Handle();
        // The stock DC brush is selected once; later steps only change its colour, which avoids a
        // new brush for each ellipse.
        if (!oldBrush) oldBrush = SelectObject(dc, GetStockObject(DC_BRUSH));
        BoundSetDCBrushColor(dc, colour);
      } else {
        Canvas->Brush->SetColor(TColor(colour));
      }
      const double dx = double(n) * W / (2.0 * C), dy = double(n) * H / (2.0 * C);
      Canvas->Ellipse(rnd(xc - dx), rnd(yc - dy), rnd(xc + dx), rnd(yc + dy));
    }
  } catch (...) {
    restore();
    throw;
  }
  restore();
  Canvas->RemoveClip();
  DrawSubGradient(Canvas, r, 0);
}
