/*
 * Keeps a copy of a canvas rectangle and later mixes it back over whatever was drawn there since.
 * Construction or SetRectangle takes the copy, so it has to happen before the drawing, and Apply
 * after it. Both work on the off-screen bitmap when the canvas is drawing into one, and otherwise
 * go through the reference canvas. The mixing itself uses the system's AlphaBlend if enabled and
 * bound, or else a loop over 24-bit pixels.
 */
#include "chart/canvas/PlotBlend.h"

#include "chart/canvas/Canvas3D.h"
#include "chart/canvas/PlotPens.h"

DEFINE_METACLASS(TPlotBlend)

namespace {
// Where the canvas draws: its off-screen bitmap's canvas while that is the reference canvas.
TBitmap* Buffer(TPlotCanvas* Canvas) {
  auto* c = dynamic_cast<TPlotCanvas3D*>(Canvas);
  return c ? c->DrawingBitmap() : nullptr;
}
}  // namespace

TPlotBlend::TPlotBlend(TPlotCanvas* ACanvas, const TRect& R) : Canvas(ACanvas) { SetRectangle(R); }

void TPlotBlend::SetRectangle(const TRect& R) {
  TRect r = NormalizeRect(R);
  if (r.left < 0) r.left = 0;
  if (r.top < 0) r.top = 0;
  if (r.right - r.left <= 0) r.right = r.left + 1;
  if (r.bottom - r.top <= 0) r.bottom = r.top + 1;
  // Only the far edges are cut to the canvas bounds; a rectangle wholly beyond them ends up empty,
  // which clears ValidSize and makes Apply do nothing.
  if (auto* c = dynamic_cast<TPlotCanvas3D*>(Canvas)) {
    r.right = std::min(r.right, c->Bounds.right);
    r.bottom = std::min(r.bottom, c->Bounds.bottom);
  }
  Rect = r;
  ValidSize = r.right - r.left > 0 && r.bottom - r.top > 0;
  Bitmap.reset();
  if (!ValidSize) return;
  Bitmap = std::make_unique<TBitmap>();
  Bitmap->SetPixelFormat(pf24bit);
  Bitmap->SetSize(r.right - r.left, r.bottom - r.top);
  TBitmap* buffer = Buffer(Canvas);
  Bitmap->Canvas()->CopyRect(TRect{0, 0, r.right - r.left, r.bottom - r.top},
                             buffer ? buffer->Canvas() : Canvas->ReferenceCanvas, r);
}

void TPlotBlend::Apply(int ATransparency) {
  if (Canvas->Metafiling || !ValidSize) return;
  const UINT align = Canvas->GetTextAlign();
  const int w = Rect.right - Rect.left, h = Rect.bottom - Rect.top;
  if (TBitmap* buffer = Buffer(Canvas)) {
    // Transparency is the share of the saved pixels, so 30 keeps 70 percent of the new drawing.
    BlendBitmaps(Bitmap.get(), buffer, TPoint{Rect.left, Rect.top}, 100 - ATransparency);
  } else {
    TBitmap now;
    now.SetPixelFormat(pf24bit);
    now.SetSize(w, h);
    now.Canvas()->CopyRect(TRect{0, 0, w, h}, Canvas->ReferenceCanvas, Rect);
    BlendBitmaps(Bitmap.get(), &now, TPoint{0, 0}, 100 - ATransparency);
    Canvas->Draw(Rect.left, Rect.top, &now);
  }
  // A changed alignment is taken to mean the DC lost its settings, so the font is applied again
  // before the alignment is restored.
  if (Canvas->GetTextAlign() != align) {
    if (Canvas->CurrentFont) Canvas->ApplyFont(Canvas->CurrentFont);
    Canvas->SetTextAlign(align);
  }
}

void BlendBitmaps(TBitmap* Saved, TBitmap* Target, TPoint Offset, double Percent) {
  Saved->SetPixelFormat(pf24bit);
  Target->SetPixelFormat(pf24bit);
  const int x = std::max(0, int(Offset.x)), y = std::max(0, int(Offset.y));
  const int w = std::min(Saved->Width(), Target->Width() - x), h = std::min(Saved->Height(), Target->Height() - y);
  if (w <= 0 || h <= 0) return;
  if (UseAlphaBlend && BoundAlphaBlend) {
    // The saved picture is the source, so its alpha is the complement: Percent 60 gives 255 - 153
    // = 102.
    BLENDFUNCTION bf{AC_SRC_OVER, 0, Byte(255 - rnd(Percent * 2.55)), 0};
    BoundAlphaBlend(Target->Canvas()->Handle(), x, y, w, h, Saved->Canvas()->Handle(), 0, 0, w, h, bf);
    return;
  }
  const int t = 100 - rnd(Percent);
  for (int row = 0; row < h; ++row) {
    const Byte* s = static_cast<const Byte*>(Saved->ScanLine(row));
    Byte* d = static_cast<Byte*>(Target->ScanLine(y + row)) + 3 * x;
    for (int i = 0; i < w; ++i, s += 3, d += 3) {
      // Pure white is lowered to 254 in its third byte before mixing, so white over saved white
      // stays just below pure white for any weight under 100.
      if (d[0] == 255 && d[1] == 255 && d[2] == 255) d[2] = 254;
      for (int c = 0; c < 3; ++c) d[c] = Byte(d[c] + (s[c] - d[c]) * t / 100);
    }
  }
}
