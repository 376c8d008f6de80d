/*
 * Holds the shared drawing primitives of the editors. Lines, bands and fills come down to
 * rectangles filled with a brush, except for the pen path of DrawPolyLineEx, which DrawBorderLines
 * uses. Theme margins are measured through one helper, and both flag conversions read the same
 * table, so a pair added there works in both directions.
 */
#include "controls/editors/painting/EditPaintHelpers.h"

#include <algorithm>
#include <memory>

#include "controls/editors/properties/EditProperties.h"
#include "controls/framework/base/Theme.h"
#include "controls/framework/canvas/TextLayout.h"
#include "controls/framework/containers/ContainerViewInfo.h"
#include "controls/framework/lookandfeel/BrushCache.h"
#include "controls/framework/lookandfeel/Office11Colors.h"
#include "controls/framework/painters/CustomPainter.h"
#include "controls/framework/painters/UltraFlatPainters.h"
#include "platform/forms/ImgList.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/Rects.h"

namespace {

// Index into Office11Colors, used by GetHotBorderColor.
constexpr int kOffice11HighlightFrame = 21;

bool IsEmptyRect(const TRect& R) { return R.right <= R.left || R.bottom <= R.top; }

void FillWithBrush(TuiCanvas* ACanvas, const TRect& R, HBRUSH ABrush) { ::FillRect(ACanvas->Handle(), &R, ABrush); }

// One canvas flag and its counterpart in the text layout.
struct TFlagPair {
  TuiTextFlags Canvas;
  DWORD TextOut;
};
// Left and top have no bit of their own on the text layout's side.
constexpr TFlagPair kFlagPairs[] = {{tfAlignHCenter, uitfCenterH}, {tfAlignRight, uitfRight},
                                    {tfAlignVCenter, uitfCenterV}, {tfAlignBottom, uitfBottom},
                                    {tfSingleLine, uitfSingleLine}, {tfWordBreak, uitfWordBreak}};

}  // namespace

Integer EditButtonContentMargin(TuiEditButtonStyle AStyle) {
  switch (AStyle) {
    case btsDefault: return 0;
    case bts3D: return 4;
    default: return 2;
  }
}

// The native wish counts only while themes are usable; otherwise the painter comes from AKind,
// which indexes the table unchecked.
TuiLookAndFeelPainterClass ChoosePainterClass(bool ANativeStyle, TuiLookAndFeelKind AKind) {
  const TuiLookAndFeelPainters& painters = LookAndFeelPainters();
  if (ANativeStyle && ThemesUsableFor({})) return painters.WinXP;
  return painters.ByKind[AKind];
}

TColor GetHotBorderColor(bool AOffice11) { return AOffice11 ? Office11Colors[kOffice11HighlightFrame] : clHighlight; }

TColor GetHotButtonColor(bool APressed, bool AOffice11) {
  const TuiCustomLookAndFeelPainter* painter = AOffice11 ? LookAndFeelPainters().ByKind[lfOffice11]
                                                         : LookAndFeelPainters().ByKind[lfUltraFlat];
  return painter->ButtonFaceColor(APressed ? bpsPressed : bpsHot);
}

void DrawPolyLineEx(TuiCanvas* ACanvas, const std::vector<TPoint>& APoints, bool AUseBrush, TColor AColor) {
  if (APoints.empty()) return;
  const TPoint last = APoints.back();
  if (!AUseBrush) {
    ACanvas->Pen()->SetColor(AColor);
    ACanvas->Polyline(APoints);
    // Polyline leaves out the last pixel of the line, so it is set separately.
    ACanvas->SetPixel(last.x, last.y, AColor);
    return;
  }
  HBRUSH brush = uiSharedSolidBrush(AColor);
  // Each run covers its start pixel but not its end pixel, which the next run or the final fill
  // paints. Runs must be horizontal or vertical: a slanted one would come out flat, at a.y.
  for (std::size_t i = 0; i + 1 < APoints.size(); ++i) {
    const TPoint a = APoints[i], b = APoints[i + 1];
    TRect r;
    if (a.x == b.x) {
      // Covers the start pixel; an upward run is shifted down by one to do so.
      r = a.y <= b.y ? TRect{a.x, a.y, a.x + 1, b.y} : TRect{a.x, b.y + 1, a.x + 1, a.y + 1};
    } else {
      // A leftward run is shifted right by one for the same reason: from x 5 to x 1 it fills
      // pixels 2 to 5.
      r = a.x <= b.x ? TRect{a.x, a.y, b.x, a.y + 1} : TRect{b.x + 1, a.y, a.x + 1, a.y + 1};
    }
    FillWithBrush(ACanvas, r, brush);
  }
  FillWithBrush(ACanvas, TRect{last.x, last.y, last.x + 1, last.y + 1}, brush);
}

// R shrinks after each side, so top and bottom lines fit between the side lines and no corner is
// drawn twice. With all four borders, {0, 0, 10, 5} gets its top line from x 1 to 8 and ends as
// {1, 1, 9, 4}. The -1 terms are there because right and bottom are exclusive while DrawPolyLineEx
// paints its end point.
void DrawBorderLines(TuiCanvas* ACanvas, TRect& R, TuiBorders ABorders, TColor AColor) {
  auto line = [&](Integer X1, Integer Y1, Integer X2, Integer Y2) {
    DrawPolyLineEx(ACanvas, {TPoint{X1, Y1}, TPoint{X2, Y2}}, false, AColor);
  };
  if (ABorders.Contains(bLeft)) {
    line(R.left, R.top, R.left, R.bottom - 1);
    ++R.left;
  }
  if (ABorders.Contains(bRight)) {
    line(R.right - 1, R.top, R.right - 1, R.bottom - 1);
    --R.right;
  }
  if (ABorders.Contains(bTop)) {
    line(R.left, R.top, R.right - 1, R.top);
    ++R.top;
  }
  if (ABorders.Contains(bBottom)) {
    line(R.left, R.bottom - 1, R.right - 1, R.bottom - 1);
    --R.bottom;
  }
}

void FillRectWithColor(TuiCanvas* ACanvas, const TRect& R, TColor AColor) {
  FillWithBrush(ACanvas, R, uiSharedSolidBrush(AColor));
}

void FillFrameBand(TuiCanvas* ACanvas, const TRect& R, const TRect& AInnerRect, HBRUSH ABrush) {
  // Equal rectangles leave no band to fill.
  if (IsEmptyRect(R) || EqualRect(&R, &AInnerRect)) return;
  // An empty inner rectangle cuts no hole, so all of R is filled.
  if (IsEmptyRect(AInnerRect)) {
    FillWithBrush(ACanvas, R, ABrush);
    return;
  }
  ForEachFrameBandPart(R, AInnerRect, [&](const TRect& p) { FillWithBrush(ACanvas, p, ABrush); });
}

// Accepts null, so callers can test an optional glyph without a check of their own.
bool IsGlyphAssigned(TBitmap* ABitmap) {
  return ABitmap != nullptr && !ABitmap->Empty() && ABitmap->Width() > 0 && ABitmap->Height() > 0;
}

void DrawEditGlyph(TCanvas* ACanvas, Integer X, Integer Y, TBitmap* AGlyph, bool AEnabled, TColor ABackgroundColor,
                   TBitmap* ABuffer) {
  if (!IsGlyphAssigned(AGlyph)) return;
  const Integer w = AGlyph->Width(), h = AGlyph->Height();
  const TRect glyphRect{0, 0, w, h};
  const TColor transparent = AGlyph->TransparentColor();
  if (AEnabled) {
    // The brush belongs to the surface the glyph is copied to, the buffer's canvas when there is
    // one, so its style is saved and put back after the copy.
    TBrush* brush = ABuffer ? ABuffer->Canvas()->Brush() : ACanvas->Brush();
    const TBrushStyle savedStyle = brush->GetStyle();
    if (ABuffer || ABackgroundColor == clNone) brush->SetStyle(bsClear);
    else brush->SetColor(ABackgroundColor);
    // The glyph goes to the buffer's top left corner and the whole buffer is then drawn at (X, Y),
    // so what the caller has put in the buffer shows round the glyph. ABackgroundColor is not used
    // in that case.
    if (ABuffer) {
      ABuffer->Canvas()->BrushCopy(glyphRect, AGlyph, glyphRect, transparent);
      ACanvas->Draw(X, Y, ABuffer);
    } else {
      ACanvas->BrushCopy(TRect{X, Y, X + w, Y + h}, AGlyph, glyphRect, transparent);
    }
    brush->SetStyle(savedStyle);
    return;
  }
  // The list takes the glyph's size before the glyph is added, so that it is stored as a single
  // image, index 0. The false in the Draw calls asks for the disabled look.
  TImageList images(nullptr);
  images.SetWidth(w);
  images.SetHeight(h);
  images.AddMasked(AGlyph, transparent);
  if (ABuffer == nullptr && ABackgroundColor != clNone) {
    // Background and greyed glyph are joined off screen and reach the canvas in one draw.
    TBitmap composed;
    composed.SetSize(w, h);
    composed.Canvas()->Brush()->SetColor(ABackgroundColor);
    composed.Canvas()->FillRect(glyphRect);
    images.Draw(composed.Canvas(), 0, 0, 0, false);
    ACanvas->Draw(X, Y, &composed);
  } else if (ABuffer) {
    images.Draw(ABuffer->Canvas(), 0, 0, 0, false);
    ACanvas->Draw(X, Y, ABuffer);
  } else {
    images.Draw(ACanvas, X, Y, 0, false);
  }
}

void DrawEditGlyphCx(TuiCanvas* ACanvas, Integer X, Integer Y, TBitmap* AGlyph, bool AEnabled,
                     TColor ABackgroundColor, TBitmap* ABuffer) {
  DrawEditGlyph(ACanvas->Canvas(), X, Y, AGlyph, AEnabled, ABackgroundColor, ABuffer);
}

TRect ThemeContentMargins(TuxThemedObject AObject, HDC DC) {
  const TRect r{0, 0, 100, 100};
  RECT content = r;
  HTHEME theme = ThemeHandleFor(AObject);
  // With no theme, or when the query fails, content is set back to the full rectangle and all four
  // margins come out as 0. A content rectangle of {3, 3, 97, 96} gives {3, 3, 3, 4}.
  if (theme == nullptr || GetThemeBackgroundContentRect(theme, DC, 1, 1, r, content) != S_OK) content = r;
  return TRect{content.left - r.left, content.top - r.top, r.right - content.right, r.bottom - content.bottom};
}

Integer EditButtonsContentOffset(TuiCanvas* ACanvas, TuiEditButtonStyle AButtonStyle, bool ANativeStyle) {
  // The unthemed margin is already the total of both sides, so it is not doubled: bts3D gives 4.
  if (!ANativeStyle) return EditButtonContentMargin(AButtonStyle);
  // ACanvas may be null here; the theme is then measured without a device context.
  const TRect m = ThemeContentMargins(toButton, ACanvas ? ACanvas->Handle() : nullptr);
  return m.top + m.bottom;
}

// One pixel, only for an in-place editor that has buttons.
Integer NativeInnerEditHeightCorrection(TuiCustomEditProperties* AProperties, bool AIsInplace) {
  return AIsInplace && AProperties->Buttons()->Count() > 0 ? 1 : 0;
}

// Flags without a pair in the table are dropped, so they do not survive a conversion there and
// back.
DWORD CanvasFlagsToTextOutFlags(TuiTextFlags AFlags) {
  DWORD result = 0;
  for (const TFlagPair& p : kFlagPairs)
    if (AFlags & p.Canvas) result |= p.TextOut;
  return result;
}

TuiTextFlags TextOutFlagsToCanvasFlags(DWORD AFlags) {
  TuiTextFlags result = 0;
  // All bits of the layout flag must be set; a partial match does not count.
  for (const TFlagPair& p : kFlagPairs)
    if ((AFlags & p.TextOut) == p.TextOut) result |= p.Canvas;
  return result;
}
