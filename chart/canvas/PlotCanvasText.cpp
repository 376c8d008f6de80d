// Text on the GDI canvas: shadows (blurred into the buffer when it can), letters filled with a
// gradient or a picture, outlines, rotated and zoomed text.
#include <cstring>

#include "chart/canvas/Canvas3D.h"
#include "chart/canvas/PlotFilters.h"
#include "chart/canvas/PlotGradient.h"
#include "chart/canvas/PlotPens.h"
#include "chart/canvas/PlotShadow.h"
#include "platform/rtl/Numbers.h"

namespace {
void GdiText(HDC DC, int X, int Y, const AnsiString& Text) { TextOutA(DC, X, Y, Text.data(), int(Text.size())); }
}  // namespace

// Works in layers: the shadow first, then the letters, either as plain GDI text or, when the font
// has a visible outline or gradient or a loaded picture, as a path that is clipped to, stroked or
// filled.
void TPlotCanvas3D::TextOut(int X, int Y, const AnsiString& Text) {
  TPlotFont* f = CurrentFont;
  TPlotShadow* shadow = f ? f->ShadowIfAny() : nullptr;
  if (shadow && shadow->GetVisible() && (shadow->GetHorizSize() != 0 || shadow->GetVertSize() != 0)) {
    int sx = X, sy = Y;
    // A negative shadow size moves the letters instead of the shadow: with X = 10 and a size of -3
    // the shadow stays at 10 and the letters go to 13.
    if (shadow->GetHorizSize() >= 0) sx = X + shadow->GetHorizSize();
    else X -= shadow->GetHorizSize();
    if (shadow->GetVertSize() >= 0) sy = Y + shadow->GetVertSize();
    else Y -= shadow->GetVertSize();
    TPlotBlend* blend = nullptr;
    if (shadow->GetTransparency() != 0) blend = BeginBlending(TextRect(sx, sy, Text), shadow->GetTransparency());
    SetTextColor(Handle(), ColorToRGB(shadow->GetColor()));
    GdiText(Handle(), sx, sy, Text);
    TBitmap* buffer = DrawingBitmap();
    if (shadow->GetSmooth() && shadow->GetSmoothBlur() > 0 && buffer) {
      const int w = ReferenceCanvas->TextWidth(Text), h = ReferenceCanvas->TextHeight(Text);
      int l = sx;
      UINT align = GetTextAlign();
      // 8 is the TA_BOTTOM bit; taking it off leaves the horizontal part, so TA_RIGHT with
      // TA_BOTTOM, 2 + 8 = 10, becomes 2.
      if (align > 7) align -= 8;
      if (align == TA_RIGHT) l -= w;
      else if (align == TA_CENTER) l -= w / 2;
      TBlurFilter blur(nullptr);
      blur.Steps = shadow->GetSmoothBlur();
      // The blur reworks pixels already in the buffer, so it has to run before the letters are
      // drawn or they would be smeared too. Apply takes inclusive bounds inside the bitmap, hence
      // the limits of 0 and size - 1.
      blur.Apply(buffer, TRect{std::max(0, l - 1), std::max(0, sy), std::min(buffer->Width() - 1, l + w),
                               std::min(buffer->Height() - 1, sy + h - 1)});
      SelectBackMode(TRANSPARENT);
    }
    if (blend) EndBlending(blend);
  }
  // The shadow may have left its own colour on the device context.
  SetTextColor(Handle(), ColorToRGB(Font->GetColor()));
  TChartHiddenPen* outline = f ? f->OutLineIfAny() : nullptr;
  const bool hasOutline = outline && outline->GetVisible();
  TPlotFontGradient* gradient = f ? f->GradientIfAny() : nullptr;
  if (gradient && !gradient->GetVisible()) gradient = nullptr;
  TPlotPicture* picture = f ? f->PictureIfAny() : nullptr;
  if (picture && !picture->Graphic()) picture = nullptr;
  if (!hasOutline && !gradient && !picture) {
    GdiText(Handle(), X, Y, Text);
    return;
  }
  if (hasOutline) ApplyPenColor(outline, outline->GetColor());
  else Pen->SetStyle(psClear);
  Brush->SetColor(Font->GetColor());
  Brush->SetStyle(bsSolid);
  SelectBackMode(TRANSPARENT);
  // Records the glyph contours as the current path instead of painting them. Clipping to, stroking
  // or filling a path uses it up, so the outline step below has to record it again.
  auto letters = [&] {
    HDC dc = Handle();
    BeginPath(dc);
    GdiText(dc, X, Y, Text);
    EndPath(dc);
  };
  letters();
  if (gradient || picture) {
    // WidenPath turns the path into the area the pen would stroke, so the gradient colours only
    // the contours of the letters, and the method returns before any fill of their interiors.
    if (gradient && gradient->GetOutline()) WidenPath(Handle());
    SelectClipPath(Handle(), RGN_AND);
    // The gradient wins when the font has both a gradient and a picture.
    if (gradient) gradient->Draw(this, TextRect(X, Y, Text));
    else StretchDraw(TextRect(X, Y, Text), picture->Filtered());
    RemoveClip();
    if (gradient && gradient->GetOutline()) return;
    if (hasOutline) {
      letters();
      // With a clear brush StrokeAndFillPath adds the contour without covering the gradient or
      // picture just painted.
      Brush->SetStyle(bsClear);
    }
  }
  if (!hasOutline) return;
  if (Font->GetColor() == clNone) StrokePath(Handle());
  else StrokeAndFillPath(Handle());
}

// Runs Draw with a temporary font, made from the current one after Edit has changed its LOGFONT.
// The old font is selected back before the temporary one is deleted, on the error path too,
// because GDI objects must not be deleted while selected.
template <typename E, typename D>
void TPlotCanvas3D::WithFont(E&& Edit, D&& Draw) {
  LOGFONTA lf;
  GetObjectA(Font->Handle(), sizeof lf, &lf);
  Edit(lf);
  HFONT font = CreateFontIndirectA(&lf);
  HDC dc = Handle();
  HGDIOBJ old = SelectObject(dc, font);
  try {
    Draw();
  } catch (...) {
    SelectObject(Handle(), old);
    DeleteObject(font);
    throw;
  }
  SelectObject(Handle(), old);
  DeleteObject(font);
}

void TPlotCanvas3D::RotateLabel(int X, int Y, const AnsiString& Text, double Angle) {
  while (Angle > 360) Angle -= 360;
  Brush->SetStyle(bsClear);
  const bool zoomed = ZoomText && ZoomFactor != 1;
  const int size = std::max(1, rnd(Font->GetSize() * ZoomFactor));
  WithFont(
      [&](LOGFONTA& lf) {
        // GDI counts escapement in tenths of a degree: an Angle of 450 is first reduced to 90 and
        // gives 900.
        lf.lfEscapement = rnd(Angle * 10);
        lf.lfOutPrecision = 7;  // OUT_TT_ONLY_PRECIS
        lf.lfQuality = TextQuality;
        // A negative height asks for the character height without internal leading: 8 points at
        // zoom 1.5 make 12, which at 96 pixels per inch is -16.
        if (zoomed) lf.lfHeight = -MulDiv(size, Font->PixelsPerInch, 72);
      },
      [&] { TextOut(X, Y, Text); });
}

void TPlotCanvas3D::RotateLabel3D(int X, int Y, int Z, const AnsiString& Text, double Angle) {
  TPoint p = ProjectPoint(X, Y, Z);
  RotateLabel(p.x, p.y, Text, Angle);
}

void TPlotCanvas3D::TextOut3D(int X, int Y, int Z, const AnsiString& Text) {
  TPoint p = ProjectPoint(X, Y, Z);
  if (ZoomText && ZoomFactor != 1) {
    const int size = std::max(1, rnd(Font->GetSize() * ZoomFactor));
    // Zoom can round back to the same size, as 8 x 1.05 = 8.4 gives 8; the plain TextOut below
    // then does without a temporary font.
    if (size != Font->GetSize()) {
      WithFont([&](LOGFONTA& lf) { lf.lfHeight = -MulDiv(size, Font->PixelsPerInch, 72); },
               [&] { TextOut(p.x, p.y, Text); });
      return;
    }
  }
  TextOut(p.x, p.y, Text);
}
