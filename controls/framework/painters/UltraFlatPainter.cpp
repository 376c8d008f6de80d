/*
 * Draws controls with plain one-colour lines instead of bevels and shows their state through
 * colour. Faces come from ButtonFaceColor, glyphs from ButtonGlyphColor, and many lines from the
 * small colour methods at the end, so a change to one of those reaches several controls at once. A
 * single shared instance serves all callers and keeps no state between calls. Scroll tracks are
 * handed to the standard painter.
 */
#include "controls/framework/painters/StandardPainters.h"
#include "controls/framework/painters/UltraFlatPainters.h"

const TuiUltraFlatLookAndFeelPainter* TuiUltraFlatLookAndFeelPainter::Instance() {
  static const TuiUltraFlatLookAndFeelPainter painter;
  return &painter;
}

void TuiUltraFlatLookAndFeelPainter::DrawStepButton(TuiCanvas* ACanvas, const TRect& R, const TRect& AGlyphBounds,
                                                    bool AIsNext, TuiButtonPaintState AState) const {
  ACanvas->FillRect(R, clBtnFace);
  const TColor c = AState == bpsHot ? FrameLineColor() : DarkFrameColor();
  // Only three sides are drawn: a next button leaves its right side open and the other kind leaves
  // its left side open.
  const TuiBorders B = AIsNext ? TuiBorders{bLeft, bTop, bBottom} : TuiBorders{bTop, bRight, bBottom};
  ACanvas->PaintTwoColorFrame(R, c, c, B, 1);
  DrawStepGlyph(ACanvas, AGlyphBounds, AIsNext, ButtonGlyphColor(AState, clDefault));
}

TuiPainterKind TuiUltraFlatLookAndFeelPainter::GetPainterKind() const { return pkUltraFlat; }
TColor TuiUltraFlatLookAndFeelPainter::StyleColor40() const { return clBtnShadow; }
Integer TuiUltraFlatLookAndFeelPainter::BorderThickness() const { return 1; }

void TuiUltraFlatLookAndFeelPainter::PaintControlBorder(TuiCanvas* ACanvas, const TRect& R) const {
  ACanvas->FrameRect(R, clBtnShadow);
}

// Matches DrawButtonFrame, which draws two nested frames for a default button and one for any
// other state.
Integer TuiUltraFlatLookAndFeelPainter::ButtonBorderWidth(TuiButtonPaintState AState) const {
  return AState == bpsDefault ? 2 : 1;
}

// Only hot and pressed buttons have a tinted face; default and disabled ones share clBtnFace with
// normal ones.
TColor TuiUltraFlatLookAndFeelPainter::ButtonFaceColor(TuiButtonPaintState AState) const {
  if (AState == bpsHot) return GetLightHotColor();
  if (AState == bpsPressed) return GetLightDownColor();
  return clBtnFace;
}

TRect TuiUltraFlatLookAndFeelPainter::ButtonFocusBounds(TuiCanvas*, const TRect& R) const {
  const TRect r = uiRectInset(R, 3);
  // A small button has no room for the inset, so the focus then uses all of R. A width of 7 leaves
  // 1 pixel and is accepted, while a width of 6 leaves 0 and falls back.
  return r.right - r.left > 0 && r.bottom - r.top > 0 ? r : R;
}

// The TRect holds four widths here, not a position. The sides on the outer rim of the group are 2
// wide and those between buttons are 1. In a group of three the results are {2,2,1,2}, {1,2,1,2}
// and {1,2,2,2}.
TRect TuiUltraFlatLookAndFeelPainter::GroupButtonBorderWidths(Integer AButtonCount, Integer AButtonIndex) const {
  TRect widths{1, 2, 1, 2};
  if (AButtonIndex == 0) widths.left = 2;
  else if (AButtonIndex == AButtonCount - 1) widths.right = 2;
  return widths;
}

Integer TuiUltraFlatLookAndFeelPainter::ButtonTextIndent() const { return 2; }
// Text stays put when a button is pressed, because the change of colour already shows the state.
Integer TuiUltraFlatLookAndFeelPainter::PressedTextShift() const { return 0; }

TColor TuiUltraFlatLookAndFeelPainter::ButtonGlyphColor(TuiButtonPaintState AState, TColor ADefaultColor) const {
  // A pressed glyph uses the highlight text colour whatever default the caller passes, to stand
  // out on the pressed face; the base class decides for the other states.
  if (AState == bpsPressed) return clHighlightText;
  return TuiCustomLookAndFeelPainter::ButtonGlyphColor(AState, ADefaultColor);
}

// Glyphs are drawn in one form for every state, which leaves ButtonGlyphColor to show the
// difference.
TuiButtonPaintState TuiUltraFlatLookAndFeelPainter::ButtonGlyphState(TuiButtonPaintState) const { return bpsNormal; }

void TuiUltraFlatLookAndFeelPainter::PaintGroupedButton(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState,
                                                        Integer AButtonCount, Integer AButtonIndex,
                                                        TColor AFrameColor) const {
  const bool first = AButtonIndex == 0, last = AButtonIndex == AButtonCount - 1;
  // The top and bottom rows, and the outer column of the first and last button, are left free for
  // the frame around the whole group. For R {0,0,30,20} a middle button works in {0,1,30,19} and
  // the first one in {1,1,30,19}.
  TRect r{R.left, R.top + 1, R.right, R.bottom - 1};
  if (first) ++r.left;
  if (last) --r.right;
  if (AState == bpsNormal || AState == bpsDisabled) {
    ACanvas->FrameRect(r, AFrameColor);
    r = uiRectInset(r, 1);
  } else {
    // An emphasised button has no frame of its own along the top and bottom, only upright lines
    // towards its neighbours. The fills below name no colour and rely on the brush set here.
    ACanvas->SetBrushColor(HighlightFrameColor());
    // The comma keeps the fill and the shrinking of r under the same condition, so the face never
    // covers a line just drawn. For a middle button in R {0,0,30,20} the lines are columns 0 and
    // 29 and the face is {1,1,29,19}.
    if (!first) ACanvas->FillRect(TRect{r.left, r.top, r.left + 1, r.bottom}), ++r.left;
    if (!last) ACanvas->FillRect(TRect{r.right - 1, r.top, r.right, r.bottom}), --r.right;
  }
  ACanvas->FillRect(r, ButtonFaceColor(AState));
}

void TuiUltraFlatLookAndFeelPainter::DrawButtonFrame(TuiCanvas* ACanvas, const TRect& R,
                                                     TuiButtonPaintState AState) const {
  switch (AState) {
    case bpsDefault:
      ACanvas->FrameRect(R, clWindowFrame);
      ACanvas->FrameRect(uiRectInset(R, 1), clWindowFrame);
      break;
    case bpsNormal: ACanvas->FrameRect(R, clBtnText); break;
    case bpsDisabled: ACanvas->FrameRect(R, clBtnShadow); break;
    // Hot and pressed buttons end up here and share one frame colour; their faces tell them apart.
    default: ACanvas->FrameRect(R, clHighlight); break;
  }
}

// ADark wins: AHighlighted is looked at only when ADark is false.
void TuiUltraFlatLookAndFeelPainter::DrawButtonGroupFrame(TuiCanvas* ACanvas, const TRect& R, bool ADark,
                                                          bool AHighlighted) const {
  ACanvas->FrameRect(R, ADark ? clBtnText : AHighlighted ? HighlightFrameColor() : clBtnShadow);
}

void TuiUltraFlatLookAndFeelPainter::DrawExpandBox(TuiCanvas* ACanvas, const TRect& R, bool AExpanded,
                                                   TColor AColor) const {
  ACanvas->FrameRect(R, clBtnShadow);
  const TRect r = uiRectInset(R, 1);
  ACanvas->FillRect(r, AColor == clDefault ? clBtnFace : AColor);
  DrawExpandCross(ACanvas, r, AExpanded, clBtnText);
  // Done last, since the clip region shuts out any further drawing on the box, including that of
  // the row behind it.
  ACanvas->ExcludeClipRect(R);
}

Integer TuiUltraFlatLookAndFeelPainter::ExpandBoxSize() const { return 11; }
bool TuiUltraFlatLookAndFeelPainter::HotTrackedButtons() const { return true; }

void TuiUltraFlatLookAndFeelPainter::PaintCheckBoxFrame(TuiCanvas* ACanvas, const TRect& R,
                                                        TuiButtonPaintState AState) const {
  ACanvas->FrameRect(R, clBtnText);
  // Fills the ring inside the outline with the state's face colour so that no old pixels show
  // between the two.
  ACanvas->FrameRect(uiRectInset(R, 1), CheckBoxFaceColor(AState));
}

void TuiUltraFlatLookAndFeelPainter::PaintHeaderPlain(TuiCanvas* ACanvas, const TRect& ABounds,
                                                      const TRect& ATextBounds, TuiBorders ANeighbors,
                                                      TuiBorders ABorders, TuiButtonPaintState AState,
                                                      TAlignment AAlignmentHorz, TuiAlignmentVert AAlignmentVert,
                                                      bool AMultiLine, bool AShowEndEllipsis, const AnsiString& AText,
                                                      TFont* AFont, TColor ATextColor, TColor ABackgroundColor,
                                                      const TuiDrawBackgroundEvent& AOnDrawBackground) const {
  DrawTextArea(ACanvas, ABounds, uiRectInset(ATextBounds, 1), AState, AAlignmentHorz, AAlignmentVert, AMultiLine,
               AShowEndEllipsis, AText, AFont, ATextColor, ABackgroundColor, AOnDrawBackground, false);
  // The frame follows the text area, whose background would otherwise paint over the lines.
  DrawHeaderFrame(ACanvas, uiRectInset(ABounds, 1), ANeighbors, ABorders);
}

// The neighbour set is ignored, because ABorders already reflects it when it comes from
// HeaderBorders. The right and bottom lines are unconditional; only the left and top ones can be
// left out.
void TuiUltraFlatLookAndFeelPainter::DrawHeaderFrame(TuiCanvas* ACanvas, const TRect& R, TuiBorders,
                                                     TuiBorders ABorders) const {
  ACanvas->SetBrushColor(clBtnText);
  if (ABorders.Contains(bLeft)) ACanvas->FillRect(TRect{R.left, R.top, R.left + 1, R.bottom});
  if (ABorders.Contains(bTop)) ACanvas->FillRect(TRect{R.left, R.top, R.right, R.top + 1});
  ACanvas->FillRect(TRect{R.right - 1, R.top, R.right, R.bottom});
  ACanvas->FillRect(TRect{R.left, R.bottom - 1, R.right, R.bottom});
}

void TuiUltraFlatLookAndFeelPainter::DrawSectionFrame(TuiCanvas* ACanvas, const TRect& R, TuiBorders ABorders,
                                                      TuiButtonPaintState AState) const {
  // The frame fades to the shadow colour when the section is disabled and is black in every other
  // state.
  const TColor c = AState == bpsDisabled ? clBtnShadow : clBlack;
  ACanvas->PaintTwoColorFrame(R, c, c, ABorders, 1);
}

void TuiUltraFlatLookAndFeelPainter::PaintSectionContent(TuiCanvas* ACanvas, const TRect& R, const TRect& ATextBounds,
                                                         TuiButtonPaintState AState, TAlignment AAlignmentHorz,
                                                         TuiAlignmentVert AAlignmentVert, bool AMultiLine,
                                                         bool AShowEndEllipsis, const AnsiString& AText, TFont* AFont,
                                                         TColor ATextColor, TColor ABackgroundColor) const {
  // The caller's background colour counts only for default and normal sections. The others take
  // ButtonFaceColor, so a disabled section is filled with clBtnFace.
  const bool plain = AState == bpsDefault || AState == bpsNormal;
  ACanvas->FillRect(R, plain ? ABackgroundColor : ButtonFaceColor(AState));
  ACanvas->Font()->SetColor(ATextColor);
  DrawSectionText(ACanvas, ATextBounds, AState, AAlignmentHorz, AAlignmentVert, AMultiLine, AShowEndEllipsis, AText,
                  AFont, ATextColor);
}

// Both sides of the triangle get the same colour, so it looks flat, not bevelled.
void TuiUltraFlatLookAndFeelPainter::DrawSortMark(TuiCanvas* ACanvas, const TRect& R, bool AAscending) const {
  DrawSortTriangle(ACanvas, R, clBtnShadow, clBtnShadow, AAscending);
}

// Each header always draws its right and bottom lines, so one with a neighbour on the left or
// above drops that line and uses the neighbour's. Without this, two adjoining headers would show a
// double line.
TuiBorders TuiUltraFlatLookAndFeelPainter::HeaderBorders(TuiBorders ANeighbors) const {
  TuiBorders borders = uiBordersAll;
  if (ANeighbors.Contains(bLeft)) borders.Exclude(bLeft);
  if (ANeighbors.Contains(bTop)) borders.Exclude(bTop);
  return borders;
}

Integer TuiUltraFlatLookAndFeelPainter::HeaderBorderWidth() const { return 1; }
TSize TuiUltraFlatLookAndFeelPainter::SortMarkSize() const { return TSize{7, 8}; }
// Names the same two sides that DrawRecessedPanelFrame draws; keep them in step.
TuiBorders TuiUltraFlatLookAndFeelPainter::RecessedPanelBorders() const { return TuiBorders{bRight, bBottom}; }
Integer TuiUltraFlatLookAndFeelPainter::RecessedPanelBorderWidth() const { return 1; }
Integer TuiUltraFlatLookAndFeelPainter::RecessedCellBorderWidth() const { return 1; }
Integer TuiUltraFlatLookAndFeelPainter::RecessedCellIndent() const { return 2; }

// Draws just the right and bottom lines, so panels laid side by side are parted by one line
// instead of two.
void TuiUltraFlatLookAndFeelPainter::DrawRecessedPanelFrame(TuiCanvas* ACanvas, const TRect& R) const {
  ACanvas->SetBrushColor(RecessedSeparatorColor());
  ACanvas->FillRect(TRect{R.right - 1, R.top, R.right, R.bottom});
  ACanvas->FillRect(TRect{R.left, R.bottom - 1, R.right, R.bottom});
}

void TuiUltraFlatLookAndFeelPainter::DrawRecessedCellFrame(TuiCanvas* ACanvas, const TRect& R) const {
  ACanvas->FrameRect(R, RecessedSeparatorColor());
}

void TuiUltraFlatLookAndFeelPainter::PaintDropDownButton(TuiCanvas* ACanvas, const TRect& R,
                                                         TuiButtonPaintState AState, bool AActive) const {
  ACanvas->FrameRect(R, StateFrameColor(AState));
  const TRect r = uiRectInset(R, 1);
  ACanvas->FillRect(r, ButtonFaceColor(AState));
  // An active button's arrow is blue in every state, even when pressed, where ButtonGlyphColor
  // would give the highlight text colour.
  DrawDropDownArrow(ACanvas, r, AActive ? clBlue : ButtonGlyphColor(AState, clDefault));
}

TSize TuiUltraFlatLookAndFeelPainter::CloseButtonExtent() const {
  TSize size = TuiCustomLookAndFeelPainter::CloseButtonExtent();
  // Keeps the base width and adds one pixel of height.
  ++size.cy;
  return size;
}

void TuiUltraFlatLookAndFeelPainter::DrawTabFrame(TuiCanvas* ACanvas, const TRect& R, TuiBorder ABorder, TuiBorders,
                                                  bool AVertical) const {
  // One side is drawn dark: the bottom one for vertical tabs and the right one for horizontal
  // tabs. The other sides use the lighter line colour over all of R.
  const bool shadow = AVertical ? ABorder == bBottom : ABorder == bRight;
  if (!shadow) {
    ACanvas->FillRect(R, FrameLineColor());
    return;
  }
  TRect r = R;
  // The dark right side of a horizontal tab stops one line width above its lower end. For R
  // {39,0,40,20} it covers rows 0 to 18.
  if (!AVertical) r.bottom -= TabFrameWidth(AVertical);
  ACanvas->FillRect(r, DarkFrameColor());
}

// Passes the same colour twice, so the frame is a plain line on the sides named in ABorders.
void TuiUltraFlatLookAndFeelPainter::DrawTabStrip(TuiCanvas* ACanvas, const TRect& R, TuiBorders ABorders,
                                                  bool AVertical) const {
  ACanvas->PaintTwoColorFrame(R, FrameLineColor(), FrameLineColor(), ABorders, TabFrameWidth(AVertical));
}

Integer TuiUltraFlatLookAndFeelPainter::TabFrameWidth(bool) const { return 1; }

void TuiUltraFlatLookAndFeelPainter::PaintScrollBarPart(TuiCanvas* ACanvas, bool AHorizontal, const TRect& R,
                                                        TuiScrollBarArea APart, TuiButtonPaintState AState) const {
  // Nothing is drawn for an empty part or for the thumb of a disabled bar. Unlike in the bevelled
  // painters, bpsHot is kept, since this look does track the mouse.
  if (IsRectEmpty(&R) || (APart == sbaThumb && AState == bpsDisabled)) return;
  switch (APart) {
    case sbaThumb:
    case sbaLineUp:
    case sbaLineDown:
      PaintButton(ACanvas, R, "", AState, true, clDefault, clDefault, false);
      // The arrow gets the whole of R here, with no inset for the border.
      if (APart != sbaThumb) DrawStateArrow(ACanvas, R, AState, uiScrollArrowOrientation(AHorizontal, APart));
      break;
    case sbaPageUp:
    case sbaPageDown:
      // The track looks the same as in the standard painter, so the call goes to its instance and
      // the tiling code stays in one place.
      TuiStandardLookAndFeelPainter::Instance()->PaintScrollBarPart(ACanvas, AHorizontal, R, APart, AState);
      break;
    default: break;
  }
}

void TuiUltraFlatLookAndFeelPainter::PaintToolButton(TuiCanvas* ACanvas, const TRect& R,
                                                     TuiButtonPaintState AState) const {
  PaintButton(ACanvas, R, "", AState, AState == bpsHot || AState == bpsPressed, clDefault, clDefault, false);
}

// Both lines get one colour from StyleColor40, so the bar has no bevel. r is a working copy that
// goes from the lines to the fill, and the lines come first.
void TuiUltraFlatLookAndFeelPainter::DrawDividerBar(TuiCanvas* ACanvas, const TRect& R,
                                                    const TuiViewParams& AViewParams, bool AHorizontal) const {
  TRect r = R;
  DrawDividerLines(ACanvas, r, AHorizontal, StyleColor40(), StyleColor40());
  FillViewParams(ACanvas, r, AViewParams);
}

TColor TuiUltraFlatLookAndFeelPainter::StateFrameColor(TuiButtonPaintState AState) const {
  return AState == bpsNormal ? clBtnShadow : clHighlight;
}

// The ordinary line colour of tab sides and the tab strip; DarkFrameColor is its counterpart for
// the shaded side.
TColor TuiUltraFlatLookAndFeelPainter::FrameLineColor() const { return clBtnShadow; }
TColor TuiUltraFlatLookAndFeelPainter::DarkFrameColor() const { return clBtnText; }
// Used by both PaintGroupedButton and DrawButtonGroupFrame, which keeps the lines between
// highlighted buttons in the same colour as the frame around the group.
TColor TuiUltraFlatLookAndFeelPainter::HighlightFrameColor() const { return clHighlight; }
