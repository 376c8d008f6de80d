// The base painter's headers, sections, recessed cells, small buttons, tabs and indicator cells
// (operations 103 .. 158).
#include "controls/framework/painters/CustomPainter.h"
#include "controls/framework/painters/PainterResources.h"
#include "platform/forms/ImgList.h"

// The empty border set turns frame-and-fill into a plain fill; with no side selected, the frame
// colour and width passed here have no effect.
void TuiCustomLookAndFeelPainter::FillViewParams(TuiCanvas* ACanvas, const TRect& R, const TuiViewParams& AViewParams) {
  ACanvas->FrameAndFillRect(R, AViewParams.FillParams(), TuiBorders{}, clDefault, 1, false);
}

void TuiCustomLookAndFeelPainter::PaintHeader(TuiCanvas* ACanvas, const TRect& ABounds, const TRect& ATextBounds,
                                              TuiBorders ANeighbors, TuiBorders ABorders, TuiButtonPaintState AState,
                                              TAlignment AAlignmentHorz, TuiAlignmentVert AAlignmentVert,
                                              bool AMultiLine, bool AShowEndEllipsis, const AnsiString& AText,
                                              TFont* AFont, TColor ATextColor, TColor ABackgroundColor,
                                              const TuiDrawBackgroundEvent& AOnDrawBackground, bool, bool) const {
  // The frame comes first and the content second, within the bounds left by the borders. The base
  // makes no use of the two closing flags; they are there for painters that treat the last header
  // in a row differently.
  DrawHeaderFrame(ACanvas, ABounds, ANeighbors, ABorders);
  DrawTextArea(ACanvas, HeaderContentBounds(ABounds, ABorders), ATextBounds, AState, AAlignmentHorz, AAlignmentVert,
               AMultiLine, AShowEndEllipsis, AText, AFont, ATextColor, ABackgroundColor, AOnDrawBackground, false);
}

void TuiCustomLookAndFeelPainter::PaintHeaderPlain(TuiCanvas* ACanvas, const TRect& ABounds, const TRect& ATextBounds,
                                                   TuiBorders ANeighbors, TuiBorders ABorders,
                                                   TuiButtonPaintState AState, TAlignment AAlignmentHorz,
                                                   TuiAlignmentVert AAlignmentVert, bool AMultiLine,
                                                   bool AShowEndEllipsis, const AnsiString& AText, TFont* AFont,
                                                   TColor ATextColor, TColor ABackgroundColor,
                                                   const TuiDrawBackgroundEvent& AOnDrawBackground) const {
  // A virtual call, so a derived painter's PaintHeader runs here.
  PaintHeader(ACanvas, ABounds, ATextBounds, ANeighbors, ABorders, AState, AAlignmentHorz, AAlignmentVert, AMultiLine,
              AShowEndEllipsis, AText, AFont, ATextColor, ABackgroundColor, AOnDrawBackground, false, false);
}

void TuiCustomLookAndFeelPainter::DrawHeaderFrame(TuiCanvas*, const TRect&, TuiBorders, TuiBorders) const {}

void TuiCustomLookAndFeelPainter::InvertArea(TuiCanvas* ACanvas, const TRect& R) const { ACanvas->InvertRect(R); }

void TuiCustomLookAndFeelPainter::PaintSection(TuiCanvas* ACanvas, const TRect& R, const TRect& ATextBounds,
                                               TuiBorders, TuiBorders ABorders, TuiButtonPaintState AState,
                                               TAlignment AAlignmentHorz, TuiAlignmentVert AAlignmentVert,
                                               bool AMultiLine, bool AShowEndEllipsis, const AnsiString& AText,
                                               TFont* AFont, TColor ATextColor, TColor ABackgroundColor) const {
  // The neighbours are dropped because the base's section steps have no use for them. The content
  // is inset on all four sides, whatever ABorders holds, since SectionContentBounds knows only the
  // state.
  DrawSectionFrame(ACanvas, R, ABorders, AState);
  PaintSectionContent(ACanvas, SectionContentBounds(R, AState), ATextBounds, AState, AAlignmentHorz, AAlignmentVert,
                      AMultiLine, AShowEndEllipsis, AText, AFont, ATextColor, ABackgroundColor);
}

void TuiCustomLookAndFeelPainter::DrawSectionFrame(TuiCanvas*, const TRect&, TuiBorders, TuiButtonPaintState) const {}

void TuiCustomLookAndFeelPainter::PaintSectionContent(TuiCanvas* ACanvas, const TRect& R, const TRect& ATextBounds,
                                                      TuiButtonPaintState AState, TAlignment AAlignmentHorz,
                                                      TuiAlignmentVert AAlignmentVert, bool AMultiLine,
                                                      bool AShowEndEllipsis, const AnsiString& AText, TFont* AFont,
                                                      TColor ATextColor, TColor ABackgroundColor) const {
  // FillRectTiled gets no bitmap, so the brush colour set here is what fills the area; without
  // this line the fill would use whatever brush the previous step left behind.
  ACanvas->SetBrushColor(ABackgroundColor);
  ACanvas->FillRectTiled(R, nullptr);
  DrawSectionText(ACanvas, SectionTextBounds(ATextBounds, AState), AState, AAlignmentHorz, AAlignmentVert, AMultiLine,
                  AShowEndEllipsis, AText, AFont, ATextColor);
}

void TuiCustomLookAndFeelPainter::DrawSectionText(TuiCanvas* ACanvas, const TRect& ATextBounds,
                                                  TuiButtonPaintState AState, TAlignment AAlignmentHorz,
                                                  TuiAlignmentVert AAlignmentVert, bool AMultiLine,
                                                  bool AShowEndEllipsis, const AnsiString& AText, TFont* AFont,
                                                  TColor ATextColor) const {
  const TuiTextFlags flags = uiTextAlignmentFlags(AAlignmentHorz, AAlignmentVert, AMultiLine, AShowEndEllipsis);
  // Returns early on empty text, but only from the lambda, so the brush is still restored below. A
  // null font means that the canvas's current one is used. The colour is set after the font so
  // that the font's own colour can't replace it.
  auto draw = [&](const TRect& R, TColor AColor) {
    if (AText.empty()) return;
    if (AFont != nullptr) ACanvas->SetFont(AFont);
    ACanvas->Font()->SetColor(AColor);
    ACanvas->DrawText(AText, R, flags);
  };
  // With a solid brush the text would be drawn on a filled box. That would cover the background
  // and, for disabled text, the second pass would wipe out the first.
  ACanvas->Brush()->SetStyle(bsClear);
  if (AState == bpsDisabled) {
    // Disabled text looks engraved: a light copy one pixel right and down goes first, then the
    // dark copy at the true place on top of it. The order matters, as the light copy would
    // otherwise cover parts of the dark one. ATextColor is ignored in this state.
    TRect r = ATextBounds;
    OffsetRect(&r, 1, 1);
    draw(r, clBtnHighlight);
    draw(ATextBounds, clBtnShadow);
  } else {
    draw(ATextBounds, ATextColor);
  }
  // Sets solid rather than the style found on entry. PaintCheckGlyph, for one, fills its
  // background only with a solid brush, so leaving it clear would show in later drawing.
  ACanvas->Brush()->SetStyle(bsSolid);
}

void TuiCustomLookAndFeelPainter::PaintBandedBar(TuiCanvas* ACanvas, const TRect& R, Integer AEndWidth, TColor AColor,
                                                 const TuiViewParams& AEndParams) const {
  // With R from 0 to 100 and an end width of 10, the ends cover 0 to 10 and 90 to 100 and the
  // middle 10 to 90. The bar should be at least twice AEndWidth wide: at a width of 15 the ends
  // overlap and the middle would run backwards from 10 to 5.
  FillViewParams(ACanvas, TRect{R.left, R.top, R.left + AEndWidth, R.bottom}, AEndParams);
  ACanvas->FillRect(TRect{R.left + AEndWidth, R.top, R.right - AEndWidth, R.bottom}, AColor);
  FillViewParams(ACanvas, TRect{R.right - AEndWidth, R.top, R.right, R.bottom}, AEndParams);
}

void TuiCustomLookAndFeelPainter::DrawSortMark(TuiCanvas*, const TRect&, bool) const {}

void TuiCustomLookAndFeelPainter::DrawSortTriangle(TuiCanvas* ACanvas, const TRect& R, TColor AShadowColor,
                                                   TColor ALightColor, bool AAscending) const {
  // Every vertical offset is multiplied by d, so the same steps draw the triangle pointing up (1)
  // or down (-1). In both cases y is the row of the tip, which is why its formula differs by
  // direction.
  const Integer d = AAscending ? 1 : -1;
  const TSize size = SortMarkSize();
  const Integer w = size.cx, h = size.cy;
  Integer cx = (R.left + R.right) / 2;
  // An even width has no middle column; cx is then the left one of the middle pair, and b is one
  // less than a so that the two halves add up to w.
  if (w % 2 == 0) --cx;
  const Integer y = AAscending ? (R.top + R.bottom - h) / 2 : (R.top + R.bottom + h) / 2 - 1;
  const Integer a = w / 2, b = w % 2 == 0 ? a - 1 : a;
  // Traced for R (0,0,20,20), an 8 by 7 mark, ascending: cx 9, y 6, a 4, b 3. The light pen runs
  // from (13,11) to the tip at (10,6), back to (13,12) and along the base to (6,12); the shadow
  // pen then climbs to (9,6) and returns to (6,13). The slanted sides are drawn twice, with
  // slightly different ends, to thicken them.
  ACanvas->Pen()->SetColor(ALightColor);
  ACanvas->MoveTo(cx + a, y + (h - 2) * d);
  ACanvas->LineTo(cx + a - b, y);
  ACanvas->LineTo(cx + a, y + (h - 1) * d);
  // The base line takes the shade of the edge it forms: at the bottom of an ascending mark it is
  // still light, at the top of a descending one it is already in shadow. Hence the colour changes
  // before or after the next line, depending on the direction.
  if (!AAscending) ACanvas->Pen()->SetColor(AShadowColor);
  ACanvas->LineTo(cx - b, y + (h - 1) * d);
  if (AAscending) ACanvas->Pen()->SetColor(AShadowColor);
  ACanvas->LineTo(cx, y);
  ACanvas->LineTo(cx - b, y + (h - (w & 1)) * d);
}

TuiBorders TuiCustomLookAndFeelPainter::HeaderBorders(TuiBorders) const { return uiBordersAll; }
Integer TuiCustomLookAndFeelPainter::HeaderBorderWidth() const { return 0; }

TRect TuiCustomLookAndFeelPainter::ExpandHeaderBounds(const TRect& R, TuiBorders ANeighbors, TuiBorders ASides) const {
  TRect r = R;
  // If HeaderBorders returns right and bottom, the border width is 1 and all four sides are asked
  // for, only left and top remain: (10,10,50,30) becomes (9,9,50,30). With the base's own values
  // nothing moves, as it claims all sides and has width 0.
  const TuiBorders sides = ASides - HeaderBorders(ANeighbors);
  const Integer w = HeaderBorderWidth();
  if (sides.Contains(bLeft)) r.left -= w;
  if (sides.Contains(bTop)) r.top -= w;
  if (sides.Contains(bRight)) r.right += w;
  if (sides.Contains(bBottom)) r.bottom += w;
  return r;
}

TRect TuiCustomLookAndFeelPainter::HeaderContentBounds(const TRect& R, TuiBorders ABorders) const {
  TRect r = R;
  // The inward counterpart of ExpandHeaderBounds. Sides without a border keep their edge, so the
  // content reaches right up to a neighbour that draws the shared line.
  const Integer w = HeaderBorderWidth();
  if (ABorders.Contains(bLeft)) r.left += w;
  if (ABorders.Contains(bTop)) r.top += w;
  if (ABorders.Contains(bRight)) r.right -= w;
  if (ABorders.Contains(bBottom)) r.bottom -= w;
  return r;
}

bool TuiCustomLookAndFeelPainter::HeaderDefaultFlag() const { return true; }

Integer TuiCustomLookAndFeelPainter::HeaderHeightFor(Integer AFontHeight) const {
  // The font height plus a border above and below and 4 pixels of room: a height of 13 gives 17 in
  // the base and 19 with a border width of 1.
  return AFontHeight + 2 * HeaderBorderWidth() + 4;
}

Integer TuiCustomLookAndFeelPainter::SectionBorderWidth(TuiButtonPaintState) const { return 1; }

TRect TuiCustomLookAndFeelPainter::SectionTextBounds(const TRect& R, TuiButtonPaintState AState) const {
  TRect r = R;
  // The one-pixel shift makes the text sink with the pressed section. The rectangle moves as a
  // whole and keeps its size, so wrapping and the ellipsis don't change.
  if (AState == bpsPressed) OffsetRect(&r, 1, 1);
  return r;
}

TRect TuiCustomLookAndFeelPainter::SectionContentBounds(const TRect& R, TuiButtonPaintState AState) const {
  TRect r = R;
  const Integer w = SectionBorderWidth(AState);
  InflateRect(&r, -w, -w);
  return r;
}

Integer TuiCustomLookAndFeelPainter::HeaderWidthFor(TuiCanvas* ACanvas, TuiBorders ABorders, const AnsiString& AText,
                                                    TFont* AFont) const {
  // Measuring leaves AFont selected on the canvas, so a caller that goes on drawing with another
  // font has to set it again. With a null font the text is measured in the current one.
  if (AFont != nullptr) ACanvas->SetFont(AFont);
  Integer width = ACanvas->TextWidth(AText) + 4;
  if (ABorders.Contains(bLeft)) width += HeaderBorderWidth();
  if (ABorders.Contains(bRight)) width -= HeaderBorderWidth();
  return width;
}

bool TuiCustomLookAndFeelPainter::HotTrackedHeaders() const { return false; }
// The width is a fixed 16 whatever the mark measures, while the height follows the painter's own
// SortMarkSize.
TSize TuiCustomLookAndFeelPainter::SortMarkAreaSize() const { return TSize{16, SortMarkSize().cy}; }
TSize TuiCustomLookAndFeelPainter::SortMarkSize() const { return TSize{0, 0}; }

void TuiCustomLookAndFeelPainter::FillPanelBackground(TuiCanvas* ACanvas, const TRect& R, bool ATransparent,
                                                      TColor AColor, TBitmap* ABitmap) const {
  // Goes through the virtual FillBackground, so a painter that replaces the general background
  // changes panels too; FillStripBackground works the same way.
  FillBackground(ACanvas, R, ATransparent, AColor, ABitmap);
}

TuiBorders TuiCustomLookAndFeelPainter::RecessedPanelBorders() const { return uiBordersAll; }
Integer TuiCustomLookAndFeelPainter::RecessedPanelBorderWidth() const { return 0; }
Integer TuiCustomLookAndFeelPainter::RecessedCellBorderWidth() const { return 0; }
Integer TuiCustomLookAndFeelPainter::RecessedCellIndent() const { return 0; }
bool TuiCustomLookAndFeelPainter::RecessedCellsDrawnFirst() const { return true; }
TColor TuiCustomLookAndFeelPainter::RecessedSeparatorColor() const { return clBtnShadow; }
Integer TuiCustomLookAndFeelPainter::RecessedSeparatorWidth() const { return 1; }

void TuiCustomLookAndFeelPainter::PaintRecessedCell(TuiCanvas* ACanvas, const TRect& R, TAlignment AAlignmentHorz,
                                                    TuiAlignmentVert AAlignmentVert, bool AMultiLine,
                                                    const AnsiString& AText, TFont* AFont, TColor ATextColor,
                                                    TColor ABackgroundColor,
                                                    const TuiDrawBackgroundEvent& AOnDrawBackground) const {
  // Frame first, then the inside in one go: the state is fixed at bpsDefault and the end ellipsis
  // is off, so text that is too long is not marked as cut.
  DrawRecessedCellFrame(ACanvas, R);
  DrawTextArea(ACanvas, RecessedCellInnerBounds(R), RecessedCellTextBounds(R), bpsDefault, AAlignmentHorz,
               AAlignmentVert, AMultiLine, false, AText, AFont, ATextColor, ABackgroundColor, AOnDrawBackground, true);
}

void TuiCustomLookAndFeelPainter::DrawRecessedPanelFrame(TuiCanvas*, const TRect&) const {}
void TuiCustomLookAndFeelPainter::DrawRecessedCellFrame(TuiCanvas*, const TRect&) const {}

void TuiCustomLookAndFeelPainter::FillRecessedPanel(TuiCanvas* ACanvas, const TRect& R,
                                                    const TuiViewParams& AViewParams) const {
  // A collapsed panel can arrive with zero or negative width or height; IsRectEmpty catches both
  // before the fill is attempted.
  if (!IsRectEmpty(&R)) FillViewParams(ACanvas, R, AViewParams);
}

void TuiCustomLookAndFeelPainter::DrawRecessedSeparator(TuiCanvas* ACanvas, const TRect& R) const {
  ACanvas->FillRect(R, RecessedSeparatorColor());
}

void TuiCustomLookAndFeelPainter::DrawToggleCheck(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState,
                                                  bool AChecked) const {
  DrawBooleanCheckButton(ACanvas, R, AState, AChecked);
}

void TuiCustomLookAndFeelPainter::PaintCloseButton(TuiCanvas* ACanvas, const TRect& R,
                                                   TuiButtonPaintState AState) const {
  DrawButtonFrame(ACanvas, R, AState);
  TRect r = R;
  // The width for the normal state is used on purpose in every state, so the face keeps its size
  // while the button is pressed or hot.
  const Integer w = ButtonBorderWidth(bpsNormal);
  InflateRect(&r, -w, -w);
  ACanvas->FillRect(r, ButtonFaceColor(AState));
  ACanvas->Pen()->SetColor(ButtonGlyphColor(AState, clDefault));
  // Half the standard width, made odd so that the two diagonals cross in a single pixel: 16 gives
  // 8, then 7. The size comes from CloseButtonExtent and not from R, so a larger button gets the
  // same cross with more room around it.
  Integer s = CloseButtonExtent().cx / 2;
  if (s % 2 == 0) --s;
  const Integer shift = ButtonGlyphState(AState) == bpsPressed ? 1 : 0;
  // Draws the cross twice, one column apart, for strokes two pixels wide. In a button of
  // (0,0,16,14) that isn't pressed, the first pass starts at (4,3) and draws (4,3) to (11,10) and
  // (4,9) to (11,2). The ends lie one step past the last pixel wanted, because a line stops short
  // of its end point.
  for (Integer k = 0; k < 2; ++k) {
    const TPoint P{(r.left + r.right - s) / 2 + k + shift, (r.top + r.bottom - s) / 2 + shift};
    ACanvas->MoveTo(P.x, P.y);
    ACanvas->LineTo(P.x + s, P.y + s);
    ACanvas->MoveTo(P.x, P.y + s - 1);
    ACanvas->LineTo(P.x + s, P.y - 1);
  }
}

void TuiCustomLookAndFeelPainter::PaintDropDownButton(TuiCanvas*, const TRect&, TuiButtonPaintState, bool) const {}

void TuiCustomLookAndFeelPainter::FillStripBackground(TuiCanvas* ACanvas, const TRect& R, bool ATransparent,
                                                      TColor AColor, TBitmap* ABitmap) const {
  FillBackground(ACanvas, R, ATransparent, AColor, ABitmap);
}

TSize TuiCustomLookAndFeelPainter::ToggleCheckSize() const { return TSize{13, 13}; }
TSize TuiCustomLookAndFeelPainter::CloseButtonExtent() const { return TSize{16, 14}; }
TSize TuiCustomLookAndFeelPainter::DropDownButtonExtent() const { return TSize{15, 0}; }

void TuiCustomLookAndFeelPainter::FillWindowArea(TuiCanvas* ACanvas, const TRect& R) const {
  ACanvas->FillRect(R, clBtnFace);
}

Integer TuiCustomLookAndFeelPainter::PopupFrameKind() const { return 1; }

void TuiCustomLookAndFeelPainter::PaintTab(TuiCanvas*, const TRect&, TuiBorders, const AnsiString&,
                                           TuiButtonPaintState, bool, TFont*, TColor, TColor, bool) const {}
void TuiCustomLookAndFeelPainter::DrawTabFrame(TuiCanvas*, const TRect&, TuiBorder, TuiBorders, bool) const {}
void TuiCustomLookAndFeelPainter::DrawTabStrip(TuiCanvas*, const TRect&, TuiBorders, bool) const {}
// Goes with the three empty tab operations above; the frame width of 0 below fits the same case.
bool TuiCustomLookAndFeelPainter::TabDrawingSupported(bool) const { return false; }
bool TuiCustomLookAndFeelPainter::HotTrackedTabs(bool) const { return false; }
Integer TuiCustomLookAndFeelPainter::TabFrameWidth(bool) const { return 0; }

void TuiCustomLookAndFeelPainter::DrawCustomizationMark(TuiCanvas* ACanvas, const TRect& R, TColor AColor) const {
  ACanvas->Pen()->SetColor(AColor);
  // The mark is 9 pixels high: five rows, two apart. For R (0,0,20,16), w is 14, y0 is 3 and x is
  // 3, so the rows are 3, 5, 7, 9 and 11 and each line runs from 5 to 17. R needs to be wider than
  // 8 for the lines to have any length.
  const Integer w = R.right - R.left - 6, y0 = (R.top + R.bottom - 9) / 2, x = R.left + 3;
  for (Integer i = 0; i <= 4; ++i) {
    const Integer y = y0 + 2 * i;
    // Only the first, third and fifth rows get a dot in front, so the rows read as a list with
    // indented entries.
    if (i % 2 == 0) ACanvas->SetPixel(x, y, AColor);
    ACanvas->MoveTo(x + 2, y);
    ACanvas->LineTo(x + w, y);
  }
}

void TuiCustomLookAndFeelPainter::DrawIndicatorGlyph(TuiCanvas* ACanvas, const TRect& R, Integer AKind) const {
  TImageList* images = uiIndicatorImages();
  // Masks off the high bit and turns the number from 1-based into an index: 3 and 0x83 both give
  // 2. A value of 0x80 is not zero but gives -1, which is why the index is tested below zero as
  // well.
  const Integer index = (AKind & 0x7F) - 1;
  // Kind 0 has no picture; kinds past the six pictures have none either.
  if (AKind == 0 || images == nullptr || index < 0 || index >= images->Count()) return;
  images->Draw(ACanvas->Canvas(), (R.left + R.right - images->GetWidth()) / 2,
               (R.top + R.bottom - images->GetHeight()) / 2, index, true);
}

void TuiCustomLookAndFeelPainter::PaintIndicatorCell(TuiCanvas* ACanvas, const TRect& R, Integer AKind,
                                                     TColor ABackgroundColor,
                                                     const TuiDrawBackgroundEvent& AOnDrawBackground) const {
  // The header code paints the frame and background, with an empty text. Top and bottom are named
  // as neighbours to HeaderBorders, so the cell has the borders of one in the middle of a column,
  // while PaintHeader itself is told of no neighbours.
  PaintHeader(ACanvas, R, R, TuiBorders{}, HeaderBorders(TuiBorders{bTop, bBottom}), bpsNormal, taLeftJustify, vaTop,
              false, false, "", nullptr, clNone, ABackgroundColor, AOnDrawBackground, false, false);
  // Has to follow the header, whose background would otherwise cover the picture.
  DrawIndicatorGlyph(ACanvas, R, AKind);
}

void TuiCustomLookAndFeelPainter::PaintIndicatorCellPlain(TuiCanvas* ACanvas, const TRect& R, Integer AKind,
                                                          TColor ABackgroundColor,
                                                          const TuiDrawBackgroundEvent& AOnDrawBackground) const {
  // Asks for all four borders outright instead of consulting HeaderBorders, so the cell stands as
  // a closed box even with a painter that shares edges between neighbours.
  PaintHeaderPlain(ACanvas, R, R, TuiBorders{}, uiBordersAll, bpsNormal, taLeftJustify, vaTop, false, false, "",
                   nullptr, clNone, ABackgroundColor, AOnDrawBackground);
  DrawIndicatorGlyph(ACanvas, R, AKind);
}

bool TuiCustomLookAndFeelPainter::IndicatorDefaultFlag() const { return true; }
