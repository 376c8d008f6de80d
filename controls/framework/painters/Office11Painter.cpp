/*
 * Paints buttons, headers, expand boxes and navigator parts in colours looked up in the
 * Office11Colors table. The lookups go through one small helper, partly by way of the Scheme
 * colour methods, and nothing is cached here, so each paint uses the table as it stands at that
 * moment. The painter keeps no state of its own in this code and is shared as a single constant
 * instance. Scroll bars and tool buttons are handed to the XP or standard painter, while several
 * other methods fall back on the ultra-flat painter or the base painter.
 */
#include "controls/framework/lookandfeel/Office11Colors.h"
#include "controls/framework/painters/UltraFlatPainters.h"
#include "controls/framework/painters/WinXPPainter.h"

namespace {
// The index is not checked. The calls in this file use constants from 0 to 35, so the table must
// hold at least 36 entries.
TColor Office11PainterEntry(Integer AIndex) { return Office11Colors[static_cast<std::size_t>(AIndex)]; }
}  // namespace

// The object is created on the first call and lives until the program ends. Callers share it and
// must not delete it.
const TuiOffice11LookAndFeelPainter* TuiOffice11LookAndFeelPainter::Instance() {
  static const TuiOffice11LookAndFeelPainter painter;
  return &painter;
}

void TuiOffice11LookAndFeelPainter::DrawTextArea(TuiCanvas* ACanvas, const TRect& ABounds, const TRect& ATextBounds,
                                                 TuiButtonPaintState AState, TAlignment AAlignmentHorz,
                                                 TuiAlignmentVert AAlignmentVert, bool AMultiLine,
                                                 bool AShowEndEllipsis, const AnsiString& AText, TFont* AFont,
                                                 TColor ATextColor, TColor ABackgroundColor,
                                                 const TuiDrawBackgroundEvent& AOnDrawBackground,
                                                 bool AWholeFill) const {
  // A handler that returns true has painted the background itself, so the fill is skipped. An
  // absent handler, or one returning false, leads to the painter's own fill.
  if (!AOnDrawBackground || !AOnDrawBackground(ACanvas, ABounds)) {
    const bool hot = AState == bpsHot;
    // In the hot state both colours are the same entry, so the gradient below comes out flat.
    const TColor A = hot ? Office11PainterEntry(0) : SchemeMidColor(), B = hot ? Office11PainterEntry(0) : SchemeDarkColor();
    if (AWholeFill) {
      ACanvas->FillRect(ABounds, A);
    } else {
      // The solid part stops 3 pixels above the bottom while the gradient starts 4 above it. They
      // overlap by one row, so no gap can show between them.
      ACanvas->FillRect(TRect{ABounds.left, ABounds.top, ABounds.right, ABounds.bottom - 3}, A);
      FillTwoColorGradient(ACanvas->Handle(), TRect{ABounds.left, ABounds.bottom - 4, ABounds.right, ABounds.bottom}, A,
                           B, false);
    }
  }
  // The text as the base draws it, over the background just painted.
  TuiCustomLookAndFeelPainter::DrawTextArea(ACanvas, ABounds, ATextBounds, AState, AAlignmentHorz, AAlignmentVert,
                                            AMultiLine, AShowEndEllipsis, AText, AFont, ATextColor, ABackgroundColor,
                                            [](TuiCanvas*, const TRect&) { return true; }, AWholeFill);
  // The hot strip comes after the text and so lies on top of it. It is drawn even when a handler
  // supplied the background, and it reaches one pixel below and one pixel left of ABounds.
  if (AState == bpsHot)
    FillTwoColorGradient(ACanvas->Handle(),
                         TRect{ABounds.left - 1, ABounds.bottom - 2, ABounds.right, ABounds.bottom + 1}, Office11PainterEntry(22),
                         Office11PainterEntry(23), false);
}

void TuiOffice11LookAndFeelPainter::DrawStepButton(TuiCanvas* ACanvas, const TRect& R, const TRect& AGlyphBounds,
                                                   bool AIsNext, TuiButtonPaintState AState) const {
  ACanvas->FillRect(R, AState == bpsHot ? Office11PainterEntry(22) : AState == bpsPressed ? Office11PainterEntry(24) : Office11PainterEntry(2));
  // The frame is left open on one side, the right for next and the left for previous. These are
  // the sides for which the base StepButtonMetrics gives a border of 0.
  const TuiBorders B = AIsNext ? TuiBorders{bLeft, bTop, bBottom} : TuiBorders{bTop, bRight, bBottom};
  ACanvas->PaintTwoColorFrame(R, Office11PainterEntry(35), Office11PainterEntry(35), B, 1);
  // The glyph colour follows the state through ButtonGlyphColor, which ignores the clDefault
  // passed here.
  DrawStepGlyph(ACanvas, AGlyphBounds, AIsNext, ButtonGlyphColor(AState, clDefault));
}

TuiPainterKind TuiOffice11LookAndFeelPainter::GetPainterKind() const { return pkOffice11; }
TColor TuiOffice11LookAndFeelPainter::StyleColor11() const { return Office11PainterEntry(16); }
TColor TuiOffice11LookAndFeelPainter::StyleColor12() const { return Office11StyleColor12(); }
TColor TuiOffice11LookAndFeelPainter::StyleColor14() const { return Office11PainterEntry(2); }
// Some style colours are defined by calling another one instead of reading the table, which keeps
// the pair equal when the other changes.
TColor TuiOffice11LookAndFeelPainter::StyleColor15() const { return StyleColor24(); }
TColor TuiOffice11LookAndFeelPainter::StyleColor17() const { return Office11StyleColor17(); }
TColor TuiOffice11LookAndFeelPainter::StyleColor18() const { return Office11PainterEntry(0); }
TColor TuiOffice11LookAndFeelPainter::StyleColor19() const { return Office11PainterEntry(32); }
TColor TuiOffice11LookAndFeelPainter::StyleColor21() const { return StyleColor17(); }
TColor TuiOffice11LookAndFeelPainter::StyleColor23() const { return SchemeMidColor(); }
TColor TuiOffice11LookAndFeelPainter::StyleColor35() const { return Office11PainterEntry(2); }
TColor TuiOffice11LookAndFeelPainter::StyleColor36() const { return Office11PainterEntry(33); }
TColor TuiOffice11LookAndFeelPainter::StyleColor37() const { return clWindowText; }
TColor TuiOffice11LookAndFeelPainter::StyleColor40() const { return Office11PainterEntry(35); }
TColor TuiOffice11LookAndFeelPainter::StyleColor41() const { return Office11PainterEntry(34); }
TColor TuiOffice11LookAndFeelPainter::StyleColor48() const { return Office11PainterEntry(3); }
TColor TuiOffice11LookAndFeelPainter::StyleColor50() const { return StyleColor48(); }
TColor TuiOffice11LookAndFeelPainter::StyleColor53() const { return Office11PainterEntry(2); }
TColor TuiOffice11LookAndFeelPainter::StyleColor55() const { return StyleColor41(); }

void TuiOffice11LookAndFeelPainter::PaintControlBorder(TuiCanvas* ACanvas, const TRect& R) const {
  ACanvas->FrameRect(R, Office11PainterEntry(18));
}

// Hot, pressed and all remaining states read the table; disabled alone takes a system colour.
// CheckBoxFaceColor reuses this for three of its states, so a change here also recolours check
// boxes.
TColor TuiOffice11LookAndFeelPainter::ButtonFaceColor(TuiButtonPaintState AState) const {
  switch (AState) {
    case bpsHot: return Office11PainterEntry(22);
    case bpsPressed: return Office11PainterEntry(24);
    case bpsDisabled: return clBtnFace;
    default: return Office11PainterEntry(2);
  }
}

TColor TuiOffice11LookAndFeelPainter::ButtonGlyphColor(TuiButtonPaintState AState, TColor) const {
  // This test has to come first. A pressed button gets the system highlight text colour only when
  // no theme colour scheme is in use; with a scheme it falls through to the same entry as a normal
  // button.
  if (AState == bpsPressed && !UsesThemeColorScheme()) return clHighlightText;
  return AState == bpsDisabled ? Office11PainterEntry(31) : Office11PainterEntry(30);
}

void TuiOffice11LookAndFeelPainter::DrawButtonFrame(TuiCanvas* ACanvas, const TRect& R,
                                                    TuiButtonPaintState AState) const {
  switch (AState) {
    case bpsDefault: TuiUltraFlatLookAndFeelPainter::DrawButtonFrame(ACanvas, R, AState); break;
    case bpsNormal: ACanvas->FrameRect(R, clBtnText); break;
    case bpsDisabled: ACanvas->FrameRect(R, Office11PainterEntry(31)); break;
    // Hot and pressed buttons end up here and share one frame colour, so only the face tells them
    // apart.
    default: ACanvas->FrameRect(R, Office11PainterEntry(21)); break;
  }
}

// Draws a ready-made glyph after tinting its four corner pixels to suit the background under it.
// The corners are written into the glyph bitmap itself, so they must be set again on each call, as
// another box may stand on a different background.
void TuiOffice11LookAndFeelPainter::DrawExpandBox(TuiCanvas* ACanvas, const TRect& R, bool AExpanded, TColor) const {
  TBitmap* glyph = Office11ExpandGlyph(!AExpanded);
  // The blended corners need true colours, not the glyph's palette.
  if (glyph->PixelFormat() != pf32bit) glyph->SetPixelFormat(pf32bit);
  TCanvas* canvas = ACanvas->Canvas();
  // The background pixels have to be read before Draw covers them. The top left corner is mixed
  // with the pixel beneath it, while the other three share one colour mixed from the bottom right
  // pixel.
  const TColor topLeft = Office11Blend(RGB(158, 174, 191), canvas->Pixels(R.left, R.top), 25);
  const TColor bottomRight = Office11Blend(RGB(46, 70, 95), canvas->Pixels(R.right - 1, R.bottom - 1), 25);
  TCanvas* pixels = glyph->Canvas();
  pixels->SetPixel(0, 0, topLeft);
  // The corner positions 0 and 10 assume a glyph of 11 by 11 pixels. A glyph of another size would
  // need other coordinates.
  pixels->SetPixel(10, 10, bottomRight);
  pixels->SetPixel(0, 10, bottomRight);
  pixels->SetPixel(10, 0, bottomRight);
  ACanvas->Draw(R.left, R.top, glyph);
}

bool TuiOffice11LookAndFeelPainter::ExpandBoxDrawnFirst() const { return false; }

void TuiOffice11LookAndFeelPainter::DrawSmallExpandBox(TuiCanvas* ACanvas, const TRect& R, bool AExpanded, TColor,
                                                       TColor AColor) const {
  DrawExpandBox(ACanvas, R, AExpanded, AColor);
}

// DrawSmallExpandBox paints the full-size box, so the small size must equal ExpandBoxSize or the
// layout would reserve the wrong space.
Integer TuiOffice11LookAndFeelPainter::SmallExpandBoxSize() const { return ExpandBoxSize(); }

TColor TuiOffice11LookAndFeelPainter::CheckBoxFaceColor(TuiButtonPaintState AState) const {
  // Hot, pressed and disabled boxes match the button face; the other states keep the ultra-flat
  // colour.
  if (AState == bpsHot || AState == bpsPressed || AState == bpsDisabled) return ButtonFaceColor(AState);
  return TuiUltraFlatLookAndFeelPainter::CheckBoxFaceColor(AState);
}

void TuiOffice11LookAndFeelPainter::PaintHeader(TuiCanvas* ACanvas, const TRect& ABounds, const TRect& ATextBounds,
                                                TuiBorders ANeighbors, TuiBorders ABorders, TuiButtonPaintState AState,
                                                TAlignment AAlignmentHorz, TuiAlignmentVert AAlignmentVert,
                                                bool AMultiLine, bool AShowEndEllipsis, const AnsiString& AText,
                                                TFont* AFont, TColor ATextColor, TColor ABackgroundColor,
                                                const TuiDrawBackgroundEvent&, bool AIsLast, bool) const {
  // The caller's background handler is not passed on: nullptr goes in its place, and the final
  // flag is fixed to false. Only AIsLast is forwarded.
  TuiUltraFlatLookAndFeelPainter::PaintHeader(ACanvas, ABounds, ATextBounds, ANeighbors, ABorders, AState,
                                              AAlignmentHorz, AAlignmentVert, AMultiLine, AShowEndEllipsis, AText,
                                              AFont, ATextColor, ABackgroundColor, nullptr, AIsLast, false);
}

// Draws the edges of a header cell, one pixel wide. The top and bottom lines come first, and the
// side columns are then painted over their ends. A side with a neighbour gets a shortened
// separator that fades into the background, and a side without one gets an almost full-height
// edge.
void TuiOffice11LookAndFeelPainter::DrawHeaderFrame(TuiCanvas* ACanvas, const TRect& R, TuiBorders ANeighbors,
                                                    TuiBorders ABorders) const {
  const TColor M = SchemeMidColor(), D = SchemeDarkColor(), F = SchemeFrameColor(), L = SchemeLightColor();
  // The end row y1 is exclusive, so a column from 2 to 17 covers rows 2 to 16.
  auto column = [&](Integer x, Integer y0, Integer y1, TColor c) { ACanvas->FillRect(TRect{x, y0, x + 1, y1}, c); };
  if (ABorders.Contains(bTop)) ACanvas->FillRect(TRect{R.left, R.top, R.right, R.top + 1}, M);
  if (ABorders.Contains(bBottom)) ACanvas->FillRect(TRect{R.left, R.bottom - 1, R.right, R.bottom}, F);
  if (ABorders.Contains(bLeft)) {
    ACanvas->SetPixel(R.left, R.top + 1, M);
    if (ANeighbors.Contains(bLeft)) {
      ACanvas->SetPixel(R.left, R.top + 2, M);
      // For a cell with rows 0 to 19 the light column fills rows 2 to 16, row 17 is a mix of the
      // middle and dark colours and row 18 is dark. This follows the gradient at the foot of the
      // header, so the separator seems to end before the bottom line.
      ACanvas->SetPixel(R.left, R.bottom - 3, Office11Blend(M, D, 25));
      ACanvas->SetPixel(R.left, R.bottom - 2, D);
      column(R.left, R.top + 2, R.bottom - 3, L);
    } else {
      ACanvas->SetPixel(R.left, R.bottom - 2, D);
      column(R.left, R.top + 1, R.bottom - 2, L);
    }
  }
  if (ABorders.Contains(bRight)) {
    const Integer x = R.right - 1;
    // The right side uses the frame colour where the left side uses the light one. Two adjoining
    // cells therefore show a dark and a light column next to each other, which looks like a
    // groove.
    if (ANeighbors.Contains(bRight)) {
      ACanvas->SetPixel(x, R.top + 1, M);
      ACanvas->SetPixel(x, R.top + 2, M);
      ACanvas->SetPixel(x, R.bottom - 3, Office11Blend(M, D, 25));
      ACanvas->SetPixel(x, R.bottom - 2, D);
      column(x, R.top + 2, R.bottom - 3, F);
    } else {
      // At an outer right edge the top row and the row above the bottom line are mixed with the
      // frame colour, which softens the two ends of the column.
      ACanvas->SetPixel(x, R.top, Office11Blend(M, F, 50));
      ACanvas->SetPixel(x, R.bottom - 2, Office11Blend(D, F, 50));
      column(x, R.top + 1, R.bottom - 2, F);
    }
  }
}

void TuiOffice11LookAndFeelPainter::PaintSection(TuiCanvas* ACanvas, const TRect& R, const TRect& ATextBounds,
                                                 TuiBorders ANeighbors, TuiBorders ABorders, TuiButtonPaintState AState,
                                                 TAlignment AAlignmentHorz, TuiAlignmentVert AAlignmentVert,
                                                 bool AMultiLine, bool AShowEndEllipsis, const AnsiString& AText,
                                                 TFont* AFont, TColor ATextColor, TColor ABackgroundColor) const {
  PaintHeader(ACanvas, R, ATextBounds, ANeighbors, ABorders, AState, AAlignmentHorz, AAlignmentVert, AMultiLine,
              AShowEndEllipsis, AText, AFont, ATextColor, ABackgroundColor, nullptr, false, false);
  // The pressed look is made by inverting the finished section, so it must come last for the text
  // and frame to be inverted as well.
  if (AState == bpsPressed) InvertArea(ACanvas, R);
}

void TuiOffice11LookAndFeelPainter::DrawSortMark(TuiCanvas* ACanvas, const TRect& R, bool AAscending) const {
  DrawSortTriangle(ACanvas, R, SchemeFrameColor(), SchemeLightColor(), AAscending);
}

// All four borders are returned whatever the neighbours are. Neighbours affect only the shape of
// the sides in DrawHeaderFrame.
TuiBorders TuiOffice11LookAndFeelPainter::HeaderBorders(TuiBorders) const { return uiBordersAll; }
bool TuiOffice11LookAndFeelPainter::HotTrackedHeaders() const { return true; }
TColor TuiOffice11LookAndFeelPainter::RecessedSeparatorColor() const { return SchemeFrameColor(); }

void TuiOffice11LookAndFeelPainter::PaintScrollBarPart(TuiCanvas* ACanvas, bool AHorizontal, const TRect& R,
                                                       TuiScrollBarArea APart, TuiButtonPaintState AState) const {
  // The theme check runs for each part painted, so the bar follows when theming is switched on or
  // off while the program runs.
  if (ThemesUsableFor(TuxThemedObjects{toScrollBar}))
    TuiWinXPLookAndFeelPainter::Instance()->PaintScrollBarPart(ACanvas, AHorizontal, R, APart, AState);
  else
    TuiStandardLookAndFeelPainter::Instance()->PaintScrollBarPart(ACanvas, AHorizontal, R, APart, AState);
}

void TuiOffice11LookAndFeelPainter::PaintSizeGrip(TuiCanvas* ACanvas, const TRect& R, TColor AColor) const {
  ACanvas->FillRect(R, AColor);
  DrawOffice11GripDots(ACanvas->Handle(), R, clDefault, clDefault);
}

void TuiOffice11LookAndFeelPainter::PaintNavigatorHeader(TuiCanvas* ACanvas, const TRect& R, const AnsiString& AText,
                                                         TuiBorders, const TuiViewParams& AViewParams, Integer AArrows,
                                                         Integer AArrowOffset,
                                                         const TuiDrawBackgroundEvent& AOnDrawBackground) const {
  // The one-pixel inset leaves the outer edge free for the outline that DrawNavigatorFrame draws.
  // The background handler receives this smaller rectangle, not R.
  const TRect r = uiRectInset(R, 1);
  if (!AOnDrawBackground || !AOnDrawBackground(ACanvas, r))
    FillViewParams(ACanvas, r, AViewParams);
  if (!AText.empty()) {
    // Without a font in the view parameters the canvas keeps its current one, but the text colour
    // is applied either way.
    if (AViewParams.Font != nullptr) ACanvas->SetFont(AViewParams.Font);
    ACanvas->Font()->SetColor(AViewParams.TextColor);
    // A clear brush lets the background show behind the letters. Afterwards the style is set to
    // solid, not to whatever it was before.
    ACanvas->Brush()->SetStyle(bsClear);
    ACanvas->DrawText(AText, r, TuiTextFlags(100));
    ACanvas->Brush()->SetStyle(bsSolid);
  }
  // The arrows get the full R, because DrawNavigatorArrows takes off the border itself.
  DrawNavigatorArrows(ACanvas, R, AArrows, AArrowOffset, clWindowText);
}

void TuiOffice11LookAndFeelPainter::DrawNavigatorFrame(TuiCanvas* ACanvas, const TRect& R) const {
  ACanvas->FrameRect(R, StyleColor40());
}

void TuiOffice11LookAndFeelPainter::PaintToolButton(TuiCanvas* ACanvas, const TRect& R,
                                                    TuiButtonPaintState AState) const {
  TuiWinXPLookAndFeelPainter::Instance()->PaintToolButton(ACanvas, R, AState);
}

TColor TuiOffice11LookAndFeelPainter::StateFrameColor(TuiButtonPaintState AState) const {
  // Every state other than normal, including disabled, gets the highlight frame entry, the same
  // one HighlightFrameColor returns.
  return AState == bpsNormal ? SchemeFrameColor() : Office11PainterEntry(21);
}

TColor TuiOffice11LookAndFeelPainter::FrameLineColor() const { return SchemeFrameColor(); }
TColor TuiOffice11LookAndFeelPainter::HighlightFrameColor() const { return Office11PainterEntry(21); }
TColor TuiOffice11LookAndFeelPainter::SchemeDarkColor() const { return Office11PainterEntry(1); }
TColor TuiOffice11LookAndFeelPainter::SchemeFrameColor() const { return Office11PainterEntry(14); }
TColor TuiOffice11LookAndFeelPainter::SchemeLightColor() const { return Office11PainterEntry(15); }
// An even mix of entries 0 and 1. Entry 1 is also SchemeDarkColor, so the header gradient in
// DrawTextArea runs from this halfway tone to the full dark one.
TColor TuiOffice11LookAndFeelPainter::SchemeMidColor() const { return Office11Blend(Office11PainterEntry(0), Office11PainterEntry(1), 50); }
