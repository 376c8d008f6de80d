/*
 * Implements the plain base painter on top of the system colours. The composite methods, such as
 * PaintButton, DrawArrowButton and DrawStateArrow, ask small methods for face colour, glyph
 * colour, border width and pressed shift, then draw with the answers; here those answers are
 * neutral, with zero widths and empty frames. Arrow geometry is shared through ComputeArrowPoints
 * and FillTriangle, and the plus and minus signs through DrawExpandCross. No method here keeps
 * data between calls, so one constant instance serves all callers of Instance. What does carry
 * over is the canvas state, which is why text methods that clear the brush style set it back to
 * solid.
 */
#include "controls/framework/painters/CustomPainter.h"

#include "platform/rtl/Numbers.h"

namespace {

// The pen gets the fill colour too, because the polygon's outline is drawn with the pen; with
// another colour the arrow would show a border and its tip would look wrong.
void FillTriangle(TuiCanvas* ACanvas, const TPoint (&P)[3], TColor AColor) {
  ACanvas->SetBrushColor(AColor);
  ACanvas->Pen()->SetColor(AColor);
  ACanvas->Polygon({P[0], P[1], P[2]});
}
}  // namespace

TuiLookAndFeelKind PainterKindToLookAndFeelKind(TuiPainterKind AKind) {
  switch (AKind) {
    case pkFlat: return lfFlat;
    case pkUltraFlat: return lfUltraFlat;
    case pkOffice11: return lfOffice11;
    // Standard and every kind without a case of its own end up as lfStandard.
    default: return lfStandard;
  }
}

// The two tables are indexed directly by the enum values, so their order has to follow the
// declarations of TAlignment and TuiAlignmentVert: index 0 is left or top, 1 right or bottom, 2
// centre. There is no range check.
TuiTextFlags uiTextAlignmentFlags(TAlignment AHorz, TuiAlignmentVert AVert, bool AMultiLine, bool AShowEndEllipsis) {
  static const TuiTextFlags horz[] = {tfAlignLeft, tfAlignRight, tfAlignHCenter};
  static const TuiTextFlags vert[] = {tfAlignTop, tfAlignBottom, tfAlignVCenter};
  TuiTextFlags flags = horz[AHorz] | vert[AVert] | (AMultiLine ? tfWordBreak : tfSingleLine);
  if (AShowEndEllipsis) flags |= tfEndEllipsis;
  return flags;
}

// Any part other than sbaLineUp counts as the far end, so it yields the right or down arrow.
TuiArrowOrientation uiScrollArrowOrientation(bool AHorizontal, TuiScrollBarArea APart) {
  if (AHorizontal) return APart == sbaLineUp ? aoLeft : aoRight;
  return APart == sbaLineUp ? aoUp : aoDown;
}

// The painter is built on the first call and lives until the program ends; callers share it and
// must not delete it.
const TuiCustomLookAndFeelPainter* TuiCustomLookAndFeelPainter::Instance() {
  static const TuiCustomLookAndFeelPainter painter;
  return &painter;
}

// ---- shared drawing ----

void TuiCustomLookAndFeelPainter::ComputeArrowPoints(const TRect& R, TPoint (&P)[3], TuiArrowOrientation AOrientation,
                                                     bool AProportional, Integer ASize) {
  // Fills P with the three corners of an arrow centred in R, with P[1] as the tip in each
  // orientation. For R = {0, 0, 17, 17}, aoUp and size 0: s = 16 / 4 + 1 = 5, W = 9, H = 5, x0 =
  // 4, y0 = 6, giving (4, 10), (8, 6) and (12, 10).
  TRect r = R;
  if (AProportional) {
    // Trims the longer side evenly to make the area about square: 20 x 10 gives d = 10 and loses 5
    // on the left and right. In the other case d is zero or negative, so the same inflate call
    // shrinks the height.
    const Integer d = (r.right - r.left) - (r.bottom - r.top);
    if (d > 0) InflateRect(&r, -(d / 2), 0);
    else InflateRect(&r, 0, d / 2);
  }
  const bool vertical = AOrientation == aoUp || AOrientation == aoDown;
  Integer s = ASize;
  // Size 0 means derive the depth from the side the arrow's base lies along; the base then takes
  // about half of that side.
  if (s == 0) s = (vertical ? r.right - r.left - 1 : r.bottom - r.top - 1) / 4 + 1;
  // A base of 2 * s - 1 is always odd, so there is a middle pixel for the tip and both slopes are
  // equal.
  const Integer W = vertical ? 2 * s - 1 : s, H = vertical ? s : 2 * s - 1;
  const Integer cx = (r.left + r.right - 1) / 2, x0 = (r.left + r.right - W) / 2;
  // MulDiv rounds where the plain division truncates, so with an odd remainder the arrow sits one
  // pixel lower: a sum of 13 gives 7, not 6.
  const Integer cy = (r.top + r.bottom) / 2, y0 = MulDiv(r.top + r.bottom - H, 1, 2);
  switch (AOrientation) {
    case aoUp:
      P[0] = {x0, y0 + H - 1}, P[1] = {cx, y0}, P[2] = {x0 + W - 1, y0 + H - 1};
      break;
    case aoDown:
      P[2] = {x0, y0}, P[0] = {x0 + W - 1, y0}, P[1] = {cx, y0 + H - 1};
      break;
    case aoLeft:
      P[1] = {x0, cy}, P[2] = {x0 + W - 1, y0}, P[0] = {x0 + W - 1, y0 + H - 1};
      break;
    case aoRight:
      P[0] = {x0, y0}, P[1] = {x0 + W - 1, cy}, P[2] = {x0, y0 + H - 1};
      break;
  }
}

void TuiCustomLookAndFeelPainter::DrawExpandCross(TuiCanvas* ACanvas, const TRect& R, bool AExpanded, TColor AColor) {
  // Rounds down for negative sums as well, where integer division would round towards zero: a sum
  // of -3 gives -2, not -1. The sign thus keeps its place in the box when the box lies at negative
  // coordinates.
  auto centre = [](Integer a, Integer b) { return a + b > 0 ? (a + b) / 2 : (a + b - 1) / 2; };
  const Integer cx = centre(R.left, R.right), cy = centre(R.top, R.bottom);
  // Arm length on each side of the centre, leaving two free pixels up to the box edge. A 9-pixel
  // box gives h = 2, so the bar covers pixels 2 to 6. The upright uses the same h, which assumes a
  // square box.
  const Integer h = (R.right - R.left - 4) / 2;
  ACanvas->FillRect(TRect{cx - h, cy, cx + h + 1, cy + 1}, AColor);
  // The upright turns the minus into a plus and is drawn for the collapsed state only.
  if (!AExpanded) ACanvas->FillRect(TRect{cx, cy - h, cx + 1, cy + h + 1}, AColor);
}

// ---- 0 .. 6 ----

void TuiCustomLookAndFeelPainter::FillBackground(TuiCanvas* ACanvas, const TRect& R, bool ATransparent, TColor AColor,
                                                 TBitmap* ABitmap) const {
  // An opaque background ignores ABitmap. A transparent one without a bitmap paints nothing, so
  // whatever is already on the canvas stays visible.
  if (!ATransparent) {
    ACanvas->SetBrushColor(AColor);
    ACanvas->FillRectTiled(R, nullptr);
  } else if (ABitmap != nullptr) {
    ACanvas->FillRectTiled(R, ABitmap);
  }
}

void TuiCustomLookAndFeelPainter::DrawDropDownArrow(TuiCanvas* ACanvas, const TRect& R, TColor AColor) const {
  // The arrow takes half the width, made odd so that the tip falls on a middle pixel. For a 17 x
  // 17 area W goes from 8 to 9 and H is 5, giving corners (4, 6), (12, 6) and (8, 10).
  Integer W = (R.right - R.left) / 2;
  if (W % 2 == 0) ++W;
  const Integer H = W / 2 + 1;
  const Integer x0 = (R.left + R.right - W) / 2, y0 = MulDiv(R.top + R.bottom - H, 1, 2);
  const TPoint P[3] = {{x0, y0}, {x0 + W - 1, y0}, {x0 + W / 2, y0 + H - 1}};
  FillTriangle(ACanvas, P, AColor);
}

void TuiCustomLookAndFeelPainter::DrawTextArea(TuiCanvas* ACanvas, const TRect& ABounds, const TRect& ATextBounds,
                                               TuiButtonPaintState, TAlignment AAlignmentHorz,
                                               TuiAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis,
                                               const AnsiString& AText, TFont* AFont, TColor ATextColor,
                                               TColor ABackgroundColor, const TuiDrawBackgroundEvent& AOnDrawBackground,
                                               bool) const {
  // A handler that returns true has painted the background itself; without a handler, or when it
  // returns false, the area is filled with ABackgroundColor.
  if (!AOnDrawBackground || !AOnDrawBackground(ACanvas, ABounds)) {
    ACanvas->SetBrushColor(ABackgroundColor);
    ACanvas->FillRectTiled(ABounds, nullptr);
  }
  if (AText.empty()) return;
  // With a clear brush the text does not paint a box over the background just drawn. The early
  // return above comes before this line, so an empty text leaves the style alone.
  ACanvas->Brush()->SetStyle(bsClear);
  if (AFont != nullptr) ACanvas->SetFont(AFont);
  // Set after the font, so that ATextColor is the one in force and not the colour AFont brings
  // along.
  ACanvas->Font()->SetColor(ATextColor);
  ACanvas->DrawText(AText, ATextBounds, uiTextAlignmentFlags(AAlignmentHorz, AAlignmentVert, AMultiLine, AShowEndEllipsis));
  // Puts the solid style back for whatever is drawn next on this canvas.
  ACanvas->Brush()->SetStyle(bsSolid);
}

void TuiCustomLookAndFeelPainter::DrawStepButton(TuiCanvas* ACanvas, const TRect& R, const TRect& AGlyphBounds,
                                                 bool AIsNext, TuiButtonPaintState AState) const {
  ACanvas->FillRect(R, clBtnFace);
  // The next button has no line on its right side and the previous button none on its left; the
  // same border set is used for the outer line and the bevel inside it.
  const TuiBorders B = AIsNext ? TuiBorders{bLeft, bTop, bBottom} : TuiBorders{bTop, bRight, bBottom};
  ACanvas->PaintTwoColorFrame(R, clBtnShadow, clBtnShadow, B, 1);
  // Steps inside the outer line only where one was drawn. For R = {0, 0, 20, 20} and the next
  // button this gives {1, 1, 20, 19}, so the bevel reaches the open right edge.
  TRect r{R.left, R.top + 1, R.right, R.bottom - 1};
  if (AIsNext) ++r.left;
  else --r.right;
  // Shadow before highlight makes the button look sunken; highlight before face makes it look
  // raised.
  if (AState == bpsPressed) ACanvas->PaintTwoColorFrame(r, clBtnShadow, clBtnHighlight, B, 1);
  else ACanvas->PaintTwoColorFrame(r, clBtnHighlight, clBtnFace, B, 1);
  DrawStepGlyph(ACanvas, AGlyphBounds, AIsNext, ButtonGlyphColor(AState, clDefault));
}

TRect TuiCustomLookAndFeelPainter::RecessedCellInnerBounds(const TRect& R) const {
  return uiRectInset(R, RecessedCellBorderWidth());
}

// Measured from the inner bounds, so the text keeps two pixels of distance whatever the border
// width is.
TRect TuiCustomLookAndFeelPainter::RecessedCellTextBounds(const TRect& R) const {
  return uiRectInset(RecessedCellInnerBounds(R), 2);
}

TuiPainterKind TuiCustomLookAndFeelPainter::GetPainterKind() const { return pkStandard; }

// ---- 7 .. 65 ----

TColor TuiCustomLookAndFeelPainter::StyleColor7() const { return clWindow; }
// Asks StyleColor7 instead of naming clWindow, so this colour and StyleColor9 follow it.
// StyleColor29, 31 and 34 lean on 16, 23 and 33 in the same way.
TColor TuiCustomLookAndFeelPainter::StyleColor8() const { return StyleColor7(); }
TColor TuiCustomLookAndFeelPainter::StyleColor9() const { return StyleColor7(); }
TColor TuiCustomLookAndFeelPainter::StyleColor10() const { return clWindowText; }
TColor TuiCustomLookAndFeelPainter::StyleColor11() const { return clBtnShadow; }
TColor TuiCustomLookAndFeelPainter::StyleColor12() const { return clBtnHighlight; }
TColor TuiCustomLookAndFeelPainter::StyleColor13() const { return clBtnText; }
TColor TuiCustomLookAndFeelPainter::StyleColor14() const { return clBtnFace; }
TColor TuiCustomLookAndFeelPainter::StyleColor15() const { return clBtnText; }
TColor TuiCustomLookAndFeelPainter::StyleColor16() const { return clBtnShadow; }
TColor TuiCustomLookAndFeelPainter::StyleColor17() const { return clBtnShadow; }
TColor TuiCustomLookAndFeelPainter::StyleColor18() const { return clBtnFace; }
TColor TuiCustomLookAndFeelPainter::StyleColor19() const { return clBtnFace; }
TColor TuiCustomLookAndFeelPainter::StyleColor20() const { return clBtnText; }
TColor TuiCustomLookAndFeelPainter::StyleColor21() const { return clBtnShadow; }
TColor TuiCustomLookAndFeelPainter::StyleColor22() const { return clBtnFace; }
TColor TuiCustomLookAndFeelPainter::StyleColor23() const { return clBtnFace; }
TColor TuiCustomLookAndFeelPainter::StyleColor24() const { return clBtnText; }
TColor TuiCustomLookAndFeelPainter::StyleColor25() const { return clBlue; }
TColor TuiCustomLookAndFeelPainter::StyleColor26() const { return clBtnFace; }
TColor TuiCustomLookAndFeelPainter::StyleColor27() const { return clBtnText; }
TColor TuiCustomLookAndFeelPainter::StyleColor28() const { return clBlue; }
TColor TuiCustomLookAndFeelPainter::StyleColor29(Integer, Integer) const { return StyleColor16(); }
TColor TuiCustomLookAndFeelPainter::SizeGripCornerColor() const { return clBtnFace; }
TColor TuiCustomLookAndFeelPainter::StyleColor31(Integer, Integer) const { return StyleColor23(); }
// clDefault is a marker, not a paintable colour; PaintButton and ButtonGlyphColor treat it as
// "none given".
TColor TuiCustomLookAndFeelPainter::StyleColor32() const { return clDefault; }
TColor TuiCustomLookAndFeelPainter::StyleColor33() const { return clBlack; }
TColor TuiCustomLookAndFeelPainter::StyleColor34(Integer, Integer) const { return StyleColor33(); }
TColor TuiCustomLookAndFeelPainter::StyleColor35() const { return clBtnFace; }
TColor TuiCustomLookAndFeelPainter::StyleColor36() const { return clHighlight; }
TColor TuiCustomLookAndFeelPainter::StyleColor37() const { return clHighlightText; }
TColor TuiCustomLookAndFeelPainter::StyleColor38() const { return clWindow; }
TColor TuiCustomLookAndFeelPainter::StyleColor39() const { return clWindowText; }
// A literal RGB value, unlike the system colours around it, so it stays the same when the user
// changes the system colours. The other RGB results below behave alike.
TColor TuiCustomLookAndFeelPainter::StyleColor40() const { return RGB(161, 157, 157); }
TColor TuiCustomLookAndFeelPainter::StyleColor41() const { return clBtnFace; }
TColor TuiCustomLookAndFeelPainter::StyleColor42() const { return clBtnFace; }
TColor TuiCustomLookAndFeelPainter::StyleColor43() const { return RGB(255, 255, 213); }
TColor TuiCustomLookAndFeelPainter::StyleColor44() const { return clWindowText; }
TColor TuiCustomLookAndFeelPainter::StyleColor45() const { return clHighlight; }
TColor TuiCustomLookAndFeelPainter::StyleColor46() const { return clHighlightText; }
TColor TuiCustomLookAndFeelPainter::StyleColor47() const { return clBtnFace; }
TColor TuiCustomLookAndFeelPainter::StyleColor48() const { return clBtnFace; }
TColor TuiCustomLookAndFeelPainter::StyleColor49() const { return clBtnText; }
TColor TuiCustomLookAndFeelPainter::StyleColor50() const { return clBtnFace; }
TColor TuiCustomLookAndFeelPainter::StyleColor51() const { return clWhite; }
TColor TuiCustomLookAndFeelPainter::StyleColor52() const { return clBlack; }
TColor TuiCustomLookAndFeelPainter::StyleColor53() const { return clBtnFace; }
TColor TuiCustomLookAndFeelPainter::StyleColor54() const { return clBtnText; }
TColor TuiCustomLookAndFeelPainter::StyleColor55() const { return clWhite; }
TColor TuiCustomLookAndFeelPainter::StyleColor56() const { return clBlack; }
TColor TuiCustomLookAndFeelPainter::StyleColor57() const { return clBlack; }
TColor TuiCustomLookAndFeelPainter::StyleColor58() const { return clBlack; }
TColor TuiCustomLookAndFeelPainter::StyleColor59() const { return RGB(207, 207, 207); }
TColor TuiCustomLookAndFeelPainter::StyleColor60() const { return clWhite; }
TColor TuiCustomLookAndFeelPainter::StyleColor61() const { return clBtnShadow; }
TColor TuiCustomLookAndFeelPainter::StyleColor62() const { return RGB(166, 202, 240); }
TColor TuiCustomLookAndFeelPainter::StyleColor63() const { return clNavy; }
TColor TuiCustomLookAndFeelPainter::StyleColor64() const { return clBtnShadow; }
TColor TuiCustomLookAndFeelPainter::StyleColor65() const { return clBtnShadow; }

// ---- 66 .. 93 ----

void TuiCustomLookAndFeelPainter::PaintArrow(TuiCanvas* ACanvas, const TRect& R, TuiArrowOrientation AOrientation,
                                             TColor AColor) const {
  // Drawn proportionally with an automatic size, so the arrow keeps its shape even when R is much
  // wider than tall.
  TPoint P[3];
  ComputeArrowPoints(R, P, AOrientation, true, 0);
  ACanvas->Brush()->SetStyle(bsSolid);
  FillTriangle(ACanvas, P, AColor);
}

void TuiCustomLookAndFeelPainter::DrawArrowButton(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState,
                                                  TuiArrowOrientation AOrientation, bool AWithFrame) const {
  TPoint P[3];
  // Not proportional: the size comes straight from the full side of R that carries the arrow's
  // base.
  ComputeArrowPoints(R, P, AOrientation, false, 0);
  ACanvas->Brush()->SetStyle(bsSolid);
  // Both branches fill R with the face colour, so the arrow has to be drawn after them or it would
  // be covered.
  if (AWithFrame) DrawArrowButtonFrame(ACanvas, R, AState);
  else ACanvas->FillRect(R, ButtonFaceColor(AState));
  FillTriangle(ACanvas, P, ButtonGlyphColor(AState, clDefault));
}

void TuiCustomLookAndFeelPainter::DrawArrowButtonFrame(TuiCanvas* ACanvas, const TRect& R,
                                                       TuiButtonPaintState AState) const {
  ACanvas->Brush()->SetStyle(bsSolid);
  // The face goes first because it fills all of R, and the frame is laid on top of it.
  ACanvas->FillRect(R, ButtonFaceColor(AState));
  DrawButtonFrame(ACanvas, R, AState);
}

void TuiCustomLookAndFeelPainter::DrawStateArrow(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState,
                                                 TuiArrowOrientation AOrientation) const {
  TRect r = R;
  // A pressed arrow moves by the same distance as a pressed caption, which is 0 with this
  // painter's PressedTextShift.
  if (AState == bpsPressed) OffsetRect(&r, PressedTextShift(), PressedTextShift());
  TPoint P[3];
  ComputeArrowPoints(r, P, AOrientation, true, 0);
  ACanvas->Brush()->SetStyle(bsSolid);
  if (AState == bpsDisabled) {
    // A disabled arrow looks engraved: a highlight copy one pixel right and down, then the
    // shadow-coloured arrow over it. In reverse order the highlight would cover most of the arrow.
    const TPoint moved[3] = {{P[0].x + 1, P[0].y + 1}, {P[1].x + 1, P[1].y + 1}, {P[2].x + 1, P[2].y + 1}};
    FillTriangle(ACanvas, moved, clBtnHighlight);
    FillTriangle(ACanvas, P, clBtnShadow);
  } else {
    FillTriangle(ACanvas, P, ButtonGlyphColor(AState, clDefault));
  }
}

// Zero goes together with the empty PaintControlBorder below: a painter that reserves a thickness
// also has to draw it.
Integer TuiCustomLookAndFeelPainter::BorderThickness() const { return 0; }
void TuiCustomLookAndFeelPainter::PaintControlBorder(TuiCanvas*, const TRect&) const {}

TRect TuiCustomLookAndFeelPainter::GroupButtonDisplayBounds(const TRect& R, Integer, Integer) const { return R; }
Integer TuiCustomLookAndFeelPainter::ButtonBorderWidth(TuiButtonPaintState) const { return 0; }
TColor TuiCustomLookAndFeelPainter::ButtonFaceColor(TuiButtonPaintState) const { return clBtnFace; }

TRect TuiCustomLookAndFeelPainter::ButtonFocusBounds(TuiCanvas*, const TRect& R) const {
  const TRect r = uiRectInset(R, 4);
  // When the 4-pixel inset leaves nothing, the full bounds are used. A button 8 pixels wide
  // shrinks to 0 and gets R back, one 9 pixels wide keeps a single column.
  return r.right - r.left > 0 && r.bottom - r.top > 0 ? r : R;
}

TRect TuiCustomLookAndFeelPainter::GroupButtonBorderWidths(Integer, Integer) const {
  const Integer w = ButtonBorderWidth(bpsNormal);
  // The rectangle holds four border widths, one per side, and is not an area; the position in the
  // group plays no part here.
  return TRect{w, w, w, w};
}

Integer TuiCustomLookAndFeelPainter::ButtonTextIndent() const { return 0; }
Integer TuiCustomLookAndFeelPainter::PressedTextShift() const { return 0; }

// The disabled colour wins over any ADefaultColor. For other states clDefault stands for "no
// preference" and becomes clBtnText.
TColor TuiCustomLookAndFeelPainter::ButtonGlyphColor(TuiButtonPaintState AState, TColor ADefaultColor) const {
  if (AState == bpsDisabled) return clBtnShadow;
  return ADefaultColor == clDefault ? clBtnText : ADefaultColor;
}

TuiButtonPaintState TuiCustomLookAndFeelPainter::ButtonGlyphState(TuiButtonPaintState AState) const { return AState; }

// Paints in a fixed order: frame, face inside the frame, caption. AColor and ATextColor replace
// the state's own colours unless they are clDefault, and a given text colour is used for a
// disabled button as well.
void TuiCustomLookAndFeelPainter::PaintButton(TuiCanvas* ACanvas, const TRect& R, const AnsiString& ACaption,
                                              TuiButtonPaintState AState, bool AWithFrame, TColor AColor,
                                              TColor ATextColor, bool AWordWrap) const {
  TRect r = R;
  if (AWithFrame) {
    DrawButtonFrame(ACanvas, r, AState);
    // The face is kept off the frame just drawn; with a border width of 0 it fills all of R.
    r = uiRectInset(r, ButtonBorderWidth(AState));
  }
  ACanvas->FillRect(r, AColor == clDefault ? ButtonFaceColor(AState) : AColor);
  ACanvas->Font()->SetColor(ATextColor == clDefault ? ButtonGlyphColor(AState, clDefault) : ATextColor);
  ACanvas->Brush()->SetStyle(bsClear);
  // From here on r only positions the caption, since the face is already painted. An odd height
  // loses its last row, and a height below 18 gains one at the top: 0 to 17 becomes 0 to 16 and
  // then -1 to 16.
  if ((r.bottom - r.top) % 2 != 0) --r.bottom;
  if (r.bottom - r.top < 18) --r.top;
  // Shifted after the height adjustments, so these come out the same for a pressed and a normal
  // button.
  if (AState == bpsPressed) OffsetRect(&r, PressedTextShift(), PressedTextShift());
  if (!ACaption.empty())
    ACanvas->DrawText(ACaption, r, AWordWrap ? TuiTextFlags(1572) : TuiTextFlags(612), AState != bpsDisabled);
  ACanvas->Brush()->SetStyle(bsSolid);
}

void TuiCustomLookAndFeelPainter::PaintGroupedButton(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState,
                                                     Integer, Integer, TColor) const {
  // Drawn as a separate framed button with no caption; its place in the group and the background
  // colour are not used.
  PaintButton(ACanvas, R, "", AState, true, clDefault, clDefault, false);
}

void TuiCustomLookAndFeelPainter::DrawButtonFrame(TuiCanvas*, const TRect&, TuiButtonPaintState) const {}
void TuiCustomLookAndFeelPainter::DrawButtonGroupFrame(TuiCanvas*, const TRect&, bool, bool) const {}
// Draws nothing, in step with ExpandBoxSize, which answers 0.
void TuiCustomLookAndFeelPainter::DrawExpandBox(TuiCanvas*, const TRect&, bool, TColor) const {}
bool TuiCustomLookAndFeelPainter::ExpandBoxDrawnFirst() const { return true; }

void TuiCustomLookAndFeelPainter::DrawGroupExpandButton(TuiCanvas* ACanvas, const TRect& R, bool AExpanded,
                                                        TuiButtonPaintState AState) const {
  // The button goes first because it fills the face; the double chevron is drawn over it, pointing
  // up when expanded and down when collapsed.
  PaintButton(ACanvas, R, "", AState, true, clDefault, clDefault, false);
  ACanvas->Pen()->SetColor(ButtonGlyphColor(AState, clDefault));
  const Integer s = 3;
  // Centres a figure 7 pixels wide and 8 high. In a 15 x 15 box x0 = 4 and y0 = 3.
  const Integer x0 = (R.left + R.right - (2 * s + 1)) / 2, y0 = (R.top + R.bottom - 2 * (s + 1)) / 2;
  const Integer e = AExpanded ? 1 : -1;
  // Four strokes form two chevrons of two strokes each. Expanded in a 15 x 15 box, the first runs
  // from (4, 6) up to (7, 3) and down again, and the third repeats it four rows lower, from (4,
  // 10) to (7, 7).
  for (Integer y = y0; y <= y0 + 3; ++y) {
    // The second pair is moved s - 1 = 2 rows further down, so the chevrons stack without
    // overlapping.
    Integer a = y - y0 >= 2 ? y + s - 1 : y;
    // k = 1 marks the stroke on the inner side of the bend, which starts and ends one pixel short.
    // That is the lower stroke when pointing up and the upper one when pointing down, hence the
    // swap.
    Integer k = (y - y0) & 1;
    if (!AExpanded) k = 1 - k;
    if (AExpanded) a += s;
    ACanvas->MoveTo(x0 + k, a - e * k);
    ACanvas->LineTo(x0 + s, a - e * s);
    // The end point lies one step beyond the wanted pixel because a GDI line leaves out its last
    // point; without the extra step the right leg would be shorter than the left.
    ACanvas->LineTo(x0 + 2 * s + 1 - k, a + e * (1 - k));
  }
}

void TuiCustomLookAndFeelPainter::DrawSmallExpandBox(TuiCanvas* ACanvas, const TRect& R, bool AExpanded,
                                                     TColor AFrameColor, TColor AColor) const {
  ACanvas->FrameRect(R, AFrameColor);
  // With clDefault the inside is left as it is, so the background shows through behind the sign.
  if (AColor != clDefault) ACanvas->FillRect(uiRectInset(R, 1), AColor);
  DrawExpandCross(ACanvas, R, AExpanded, clBtnText);
}

Integer TuiCustomLookAndFeelPainter::ExpandBoxSize() const { return 0; }
// Room for the chevrons of DrawGroupExpandButton, which need 7 x 8 pixels inside the button.
Integer TuiCustomLookAndFeelPainter::GroupExpandBoxSize() const { return 15; }
bool TuiCustomLookAndFeelPainter::HotTrackedButtons() const { return false; }

bool TuiCustomLookAndFeelPainter::PointOverGroupExpandBox(const TRect& R, const TPoint& P) const {
  // PtInRect leaves out the right and bottom edges, so a point at R.right is already outside.
  return PtInRect(&R, P) != FALSE;
}

// An odd size gives the sign of DrawExpandCross a true middle pixel: its bars are 5 long with 2
// pixels free at each end.
Integer TuiCustomLookAndFeelPainter::SmallExpandBoxSize() const { return 9; }
