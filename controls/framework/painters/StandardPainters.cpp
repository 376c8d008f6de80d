/*
 * Paints controls in two bevelled looks, a standard one built mostly from two nested rings of edge
 * colour and a flat one that mostly needs a single ring. Neither painter keeps state: each method
 * picks system colours from the button state and the border set it is given and hands them to the
 * canvas. Shapes that look alike in both, such as header frames, drop-down buttons, tab sides and
 * scroll tracks, sit in file-local helpers, while buttons, crosses, triangles and divider lines
 * come from inherited methods. The width getters have to agree with the rings that the frame
 * methods paint, since content is placed inside those widths.
 */
#include "controls/framework/painters/StandardPainters.h"

#include "controls/framework/painters/PainterResources.h"

namespace {

// Raised inner edge; bevels of adjoining headers merge.
void ClassicHeaderFrame(TuiCanvas* ACanvas, const TRect& R, TuiBorders ANeighbors) {
  // The whole edge goes down first, because the pixels set below correct parts of it where another
  // header adjoins.
  ACanvas->DrawEdge(R, false, false, uiBordersAll);
  // Near each end of the left column one pixel returns to the face colour, which opens the bevel
  // towards the neighbour. For R {0,0,50,20} these are (0,1) and (0,18); the corner pixels (0,0)
  // and (0,19) stay as the edge left them.
  if (ANeighbors.Contains(bLeft)) {
    ACanvas->SetPixel(R.left, R.top + 1, clBtnFace);
    ACanvas->SetPixel(R.left, R.bottom - 2, clBtnFace);
  }
  // R.right is exclusive, so the last column is R.right - 1. Its top pixel turns to highlight so
  // that the light top line runs on into the next header. For R {0,0,50,20} that is (49,0), with
  // face pixels at (49,1) and (49,18).
  if (ANeighbors.Contains(bRight)) {
    ACanvas->SetPixel(R.right - 1, R.top, clBtnHighlight);
    ACanvas->SetPixel(R.right - 1, R.top + 1, clBtnFace);
    ACanvas->SetPixel(R.right - 1, R.bottom - 2, clBtnFace);
  }
}

// Shared by both painters; APainter is passed in because the arrow is drawn by that painter's own
// DrawDropDownArrow. Only bpsPressed gets a different edge, so hot, disabled and default buttons
// look the same as normal ones. AActive affects nothing but the arrow colour.
void ClassicDropDownButton(const TuiCustomLookAndFeelPainter* APainter, TuiCanvas* ACanvas, const TRect& R,
                           TuiButtonPaintState AState, bool AActive) {
  if (AState == bpsPressed) ACanvas->DrawEdge(R, true, true, uiBordersAll);
  else ACanvas->DrawEdge(R, false, false, uiBordersAll);
  // Face and arrow stay one pixel inside R, otherwise the fill would wipe out the edge just drawn.
  const TRect r = uiRectInset(R, 1);
  ACanvas->FillRect(r, clBtnFace);
  APainter->DrawDropDownArrow(ACanvas, r, AActive ? clBlue : clBtnText);
}

// The caller passes one side of the tab as R.
void ClassicTabFrame(TuiCanvas* ACanvas, const TRect& R, TuiBorder ABorder, TuiBorders ABorders, bool AVertical) {
  // Each side ends up as one solid bar. The branches below only trim its ends, and in some cases
  // set single corner pixels, so that neighbouring sides meet in a rounded corner instead of
  // overlapping.
  TRect r = R;
  TColor color;
  if (AVertical) {
    // An end is cut by two pixels where the adjoining side is drawn too, and by one where it is
    // not. The gap is bridged by a highlight pixel one column further in. For R {0,0,1,20} with
    // bTop and bBottom present, the bar covers rows 2 to 17 and the pixels are (1,1) and (1,18).
    if (ABorder == bLeft) {
      r.top += ABorders.Contains(bTop) ? 2 : 1;
      r.bottom -= ABorders.Contains(bBottom) ? 2 : 1;
      ACanvas->SetPixel(r.left + 1, r.top - 1, clBtnHighlight);
      ACanvas->SetPixel(r.left + 1, r.bottom, clBtnHighlight);
    } else if ((ABorder == bTop || ABorder == bBottom) && ABorders.Contains(bLeft)) {
      // The left side owns the corner column, so the top and bottom bars start one pixel later
      // when it is present.
      ++r.left;
    }
    // Light comes from the top left, so a single side is shaded: the bottom one for vertical tabs,
    // and the right one for horizontal tabs further down.
    color = ABorder == bBottom ? clBtnShadow : clBtnHighlight;
  } else {
    if (ABorder == bLeft || ABorder == bRight) {
      // The upper end gives up two pixels to the rounded top corner, the lower end just one. For R
      // {0,0,1,20} with both borders present the bar covers rows 2 to 18.
      if (ABorders.Contains(bTop)) r.top += 2;
      if (ABorders.Contains(bBottom)) --r.bottom;
    } else if (ABorder == bTop) {
      // The top bar loses a pixel at each end, and a highlight pixel one row lower fills each
      // freed column. For R {0,0,40,1} the bar covers columns 1 to 38 and the pixels are (0,1) and
      // (39,1). The r.right pixel needs no - 1, because r.right has already been moved in.
      ++r.left, --r.right;
      ACanvas->SetPixel(r.left - 1, r.top + 1, clBtnHighlight);
      ACanvas->SetPixel(r.right, r.top + 1, clBtnHighlight);
    }
    color = ABorder == bRight ? clBtnShadow : clBtnHighlight;
  }
  ACanvas->FillRect(r, color);
}

// Tiles the scroll track through the canvas brush, using bitmap 1 while the track is pressed and
// bitmap 0 in every other state.
void FillTrack(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState) {
  ACanvas->Brush()->SetBitmap(uiScrollBarTrackBitmap(AState == bpsPressed ? 1 : 0));
  ACanvas->FillRectTiled(R, nullptr);
  // The brush belongs to the canvas and outlives this call, so the bitmap is detached and the
  // solid style restored; later fills with the same brush would otherwise pick up the track
  // pattern.
  ACanvas->Brush()->SetBitmap(nullptr);
  ACanvas->Brush()->SetStyle(bsSolid);
}

}  // namespace

// ---- standard ----

const TuiStandardLookAndFeelPainter* TuiStandardLookAndFeelPainter::Instance() {
  // Built on the first call and kept until the program ends, so callers must not delete the
  // pointer. The protected constructor can be used here because Instance is a member.
  static const TuiStandardLookAndFeelPainter painter;
  return &painter;
}

TuiPainterKind TuiStandardLookAndFeelPainter::GetPainterKind() const { return pkStandard; }
TColor TuiStandardLookAndFeelPainter::StyleColor43() const { return clWindow; }
// Two pixels, one for each nested frame in PaintControlBorder; change them together.
Integer TuiStandardLookAndFeelPainter::BorderThickness() const { return 2; }

// The dark colour of each pair comes first, the reverse of the raised bevel in DrawButtonFrame,
// which makes the control look sunken. The second frame lies one pixel inside the first.
void TuiStandardLookAndFeelPainter::PaintControlBorder(TuiCanvas* ACanvas, const TRect& R) const {
  ACanvas->PaintTwoColorFrame(R, clBtnShadow, clBtnHighlight);
  ACanvas->PaintTwoColorFrame(uiRectInset(R, 1), cl3DDkShadow, cl3DLight);
}

// A default button has a black outline around its normal two-pixel bevel, hence 1 + 2 = 3.
Integer TuiStandardLookAndFeelPainter::ButtonBorderWidth(TuiButtonPaintState AState) const {
  return AState == bpsDefault ? 3 : 2;
}

Integer TuiStandardLookAndFeelPainter::ButtonTextIndent() const { return 1; }
Integer TuiStandardLookAndFeelPainter::PressedTextShift() const { return 1; }

// Rings are painted from the outside in, each one pixel inside the last. The default state is the
// normal bevel moved in by one pixel behind a black outline, while the pressed state replaces the
// bevel with a single shadow ring inside that outline. Hot and disabled buttons take the last
// branch and look normal.
void TuiStandardLookAndFeelPainter::DrawButtonFrame(TuiCanvas* ACanvas, const TRect& R,
                                                    TuiButtonPaintState AState) const {
  if (AState == bpsPressed) {
    ACanvas->FrameRect(R, clBlack);
    ACanvas->PaintTwoColorFrame(uiRectInset(R, 1), clBtnShadow, clBtnShadow);
  } else if (AState == bpsDefault) {
    ACanvas->FrameRect(R, clBlack);
    ACanvas->PaintTwoColorFrame(uiRectInset(R, 1), clBtnHighlight, cl3DDkShadow);
    ACanvas->PaintTwoColorFrame(uiRectInset(R, 2), cl3DLight, clBtnShadow);
  } else {
    ACanvas->PaintTwoColorFrame(R, clBtnHighlight, cl3DDkShadow);
    ACanvas->PaintTwoColorFrame(uiRectInset(R, 1), cl3DLight, clBtnShadow);
  }
}

void TuiStandardLookAndFeelPainter::DrawExpandBox(TuiCanvas* ACanvas, const TRect& R, bool AExpanded,
                                                  TColor AColor) const {
  ACanvas->DrawEdge(R, false, false, TuiBorders{bLeft, bTop});
  ACanvas->DrawEdge(R, false, true, TuiBorders{bRight, bBottom});
  const TRect r = uiRectInset(R, 1);
  ACanvas->DrawEdge(r, false, false, TuiBorders{bRight, bBottom});
  // The last column and row of r hold the inner right and bottom edge, so the fill stops one pixel
  // short of them. For a 12 by 12 box at the origin, r is {1,1,11,11} and the fill covers
  // {1,1,10,10}.
  ACanvas->FillRect(TRect{r.left, r.top, r.right - 1, r.bottom - 1}, AColor == clDefault ? clBtnFace : AColor);
  DrawExpandCross(ACanvas, R, AExpanded, clBtnText);
  // Has to come last: once the box is cut out of the clip region, nothing more can be drawn on it,
  // which also keeps later background painting from covering it.
  ACanvas->ExcludeClipRect(R);
}

// The qualified name picks the base class version, but virtual calls made inside it still dispatch
// on the flat instance. Calling the base version on this object would use the standard painter's
// own overrides instead.
void TuiStandardLookAndFeelPainter::DrawGroupExpandButton(TuiCanvas* ACanvas, const TRect& R, bool AExpanded,
                                                          TuiButtonPaintState AState) const {
  // The base drawing with the flat painter's buttons, frames and colours.
  TuiFlatLookAndFeelPainter::Instance()->TuiCustomLookAndFeelPainter::DrawGroupExpandButton(ACanvas, R, AExpanded,
                                                                                            AState);
}

Integer TuiStandardLookAndFeelPainter::ExpandBoxSize() const { return 12; }
// No separate hot look exists here, and PaintScrollBarPart keeps to that by treating bpsHot as
// bpsNormal.
bool TuiStandardLookAndFeelPainter::HotTrackedButtons() const { return false; }

// The state is ignored, so the box has the same two nested edges whether it is pressed, disabled
// or normal.
void TuiStandardLookAndFeelPainter::PaintCheckBoxFrame(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState) const {
  ACanvas->DrawEdge(R, true, false, uiBordersAll);
  ACanvas->DrawEdge(uiRectInset(R, 1), true, true, uiBordersAll);
}

// The border set is ignored: the edge is drawn on all four sides, and neighbours change only a few
// pixels of it.
void TuiStandardLookAndFeelPainter::DrawHeaderFrame(TuiCanvas* ACanvas, const TRect& R, TuiBorders ANeighbors,
                                                    TuiBorders) const {
  ClassicHeaderFrame(ACanvas, R, ANeighbors);
}

// A pressed section has one ring and any other state has two, and SectionBorderWidth reports the
// same 1 or 2. ABorders limits both rings to the sides asked for.
void TuiStandardLookAndFeelPainter::DrawSectionFrame(TuiCanvas* ACanvas, const TRect& R, TuiBorders ABorders,
                                                     TuiButtonPaintState AState) const {
  if (AState == bpsPressed) {
    ACanvas->PaintTwoColorFrame(R, clBtnShadow, clBtnShadow, ABorders, 1);
  } else {
    ACanvas->PaintTwoColorFrame(R, clBtnHighlight, cl3DDkShadow, ABorders, 1);
    ACanvas->PaintTwoColorFrame(uiRectInset(R, 1), cl3DLight, clBtnShadow, ABorders, 1);
  }
}

// Two different colours give the triangle a shaded and a lit side.
void TuiStandardLookAndFeelPainter::DrawSortMark(TuiCanvas* ACanvas, const TRect& R, bool AAscending) const {
  DrawSortTriangle(ACanvas, R, clBtnShadow, clBtnHighlight, AAscending);
}

Integer TuiStandardLookAndFeelPainter::HeaderBorderWidth() const { return 1; }

Integer TuiStandardLookAndFeelPainter::SectionBorderWidth(TuiButtonPaintState AState) const {
  return AState == bpsPressed ? 1 : 2;
}

TSize TuiStandardLookAndFeelPainter::SortMarkSize() const { return TSize{8, 7}; }
Integer TuiStandardLookAndFeelPainter::RecessedPanelBorderWidth() const { return 1; }
Integer TuiStandardLookAndFeelPainter::RecessedCellBorderWidth() const { return 1; }
Integer TuiStandardLookAndFeelPainter::RecessedCellIndent() const { return 1; }

void TuiStandardLookAndFeelPainter::DrawRecessedPanelFrame(TuiCanvas* ACanvas, const TRect& R) const {
  ACanvas->DrawEdge(R, false, false, uiBordersAll);
}

void TuiStandardLookAndFeelPainter::DrawRecessedCellFrame(TuiCanvas* ACanvas, const TRect& R) const {
  ACanvas->DrawEdge(R, true, true, uiBordersAll);
}

void TuiStandardLookAndFeelPainter::PaintDropDownButton(TuiCanvas* ACanvas, const TRect& R,
                                                        TuiButtonPaintState AState, bool AActive) const {
  ClassicDropDownButton(this, ACanvas, R, AState, AActive);
}

void TuiStandardLookAndFeelPainter::DrawTabFrame(TuiCanvas* ACanvas, const TRect& R, TuiBorder ABorder,
                                                 TuiBorders ABorders, bool AVertical) const {
  ClassicTabFrame(ACanvas, R, ABorder, ABorders, AVertical);
}

// The orientation flag is not needed, since ABorders already names the sides to draw.
void TuiStandardLookAndFeelPainter::DrawTabStrip(TuiCanvas* ACanvas, const TRect& R, TuiBorders ABorders,
                                                 bool) const {
  ACanvas->DrawEdge(R, false, false, ABorders);
}

Integer TuiStandardLookAndFeelPainter::TabFrameWidth(bool) const { return 1; }

void TuiStandardLookAndFeelPainter::PaintScrollBarPart(TuiCanvas* ACanvas, bool AHorizontal, const TRect& R,
                                                       TuiScrollBarArea APart, TuiButtonPaintState AState) const {
  // An empty part has nothing to draw, and a disabled bar shows no thumb at all.
  if (IsRectEmpty(&R) || (APart == sbaThumb && AState == bpsDisabled)) return;
  if (AState == bpsHot) AState = bpsNormal;
  // Paints the two outer rings for the thumb and the arrow buttons. The raised form has the face
  // colour outside and the highlight inside, unlike DrawButtonFrame, which starts with the
  // highlight.
  auto buttonFrame = [&](bool APressedButton) {
    if (APressedButton) {
      ACanvas->PaintTwoColorFrame(R, clBtnShadow, clBtnShadow);
      ACanvas->PaintTwoColorFrame(uiRectInset(R, 1), clBtnFace, clBtnFace);
    } else {
      ACanvas->PaintTwoColorFrame(R, clBtnFace, cl3DDkShadow);
      ACanvas->PaintTwoColorFrame(uiRectInset(R, 1), clBtnHighlight, clBtnShadow);
    }
  };
  switch (APart) {
    case sbaThumb:
      buttonFrame(false);
      // The normal border width is 2, which is exactly the two rings from buttonFrame. For R
      // {0,0,16,40} the face fills {2,2,14,38}.
      ACanvas->FillRect(uiRectInset(R, ButtonBorderWidth(bpsNormal)), clBtnFace);
      break;
    case sbaLineUp:
    case sbaLineDown: {
      // The order up, down, left, right has to match the values that uiScrollArrowOrientation
      // returns, as they index this table directly.
      static const UINT styles[4] = {DFCS_SCROLLUP, DFCS_SCROLLDOWN, DFCS_SCROLLLEFT, DFCS_SCROLLRIGHT};
      UINT style = styles[uiScrollArrowOrientation(AHorizontal, APart)];
      if (AState == bpsDisabled) style |= DFCS_INACTIVE;
      if (AState == bpsPressed) style |= DFCS_FLAT;
      TRect r = R;
      if (AState == bpsPressed) OffsetRect(&r, 1, 1);
      // The pressed arrow moves with its face, but the face stays inside the button: the row and
      // column it would push past the button belong to the neighbouring part of the bar.
      const HDC dc = ACanvas->Handle();
      // The narrower clip must not outlast this one call, so the device context is saved before
      // and restored after it.
      const int saved = SaveDC(dc);
      // With R {0,0,16,16} the pressed face is shifted to {1,1,17,17}, and this clip drops column
      // 16 and row 16.
      IntersectClipRect(dc, R.left, R.top, R.right, R.bottom);
      DrawFrameControl(dc, &r, DFC_SCROLL, style);
      RestoreDC(dc, saved);
      // Comes after DrawFrameControl so that the painter's own rings cover the border the system
      // drew. It uses R, not the shifted r, so the frame stays still while the arrow moves.
      buttonFrame(AState == bpsPressed);
      break;
    }
    case sbaPageUp:
    case sbaPageDown: FillTrack(ACanvas, R, AState); break;
    default: break;
  }
}

void TuiStandardLookAndFeelPainter::PaintNavigatorHeader(TuiCanvas* ACanvas, const TRect& R, const AnsiString& AText,
                                                         TuiBorders ANeighbors, const TuiViewParams& AViewParams,
                                                         Integer AArrows, Integer AArrowOffset,
                                                         const TuiDrawBackgroundEvent& AOnDrawBackground) const {
  // B holds the sides that get a black line. A side shared with a neighbour is left out, and the
  // same set goes to HeaderContentBounds so that the content area follows the lines actually
  // drawn.
  TuiBorders B = uiBordersAll;
  if (ANeighbors.Contains(bRight)) B.Exclude(bRight);
  if (ANeighbors.Contains(bLeft)) B.Exclude(bLeft);
  ACanvas->FrameRect(R, clBlack, 1, B);
  const TRect content = HeaderContentBounds(R, B);
  PaintHeader(ACanvas, content, content, ANeighbors, uiBordersAll, bpsNormal, taCenter, vaCenter, false, false, AText,
              AViewParams.Font, AViewParams.TextColor, AViewParams.Color, AOnDrawBackground, false, false);
  // The arrows go on last, since the header painted before them would otherwise cover them.
  DrawNavigatorArrows(ACanvas, R, AArrows, AArrowOffset, clWindowText);
}

void TuiStandardLookAndFeelPainter::DrawDividerBar(TuiCanvas* ACanvas, const TRect& R, const TuiViewParams& AViewParams,
                                                   bool AHorizontal) const {
  // One working copy of R runs through both line calls into the fill, so the order matters: outer
  // pair of lines, inner pair, then the background.
  TRect r = R;
  DrawDividerLines(ACanvas, r, AHorizontal, clBtnFace, cl3DDkShadow);
  DrawDividerLines(ACanvas, r, AHorizontal, clBtnHighlight, clBtnShadow);
  FillViewParams(ACanvas, r, AViewParams);
}

// ---- flat ----

const TuiFlatLookAndFeelPainter* TuiFlatLookAndFeelPainter::Instance() {
  static const TuiFlatLookAndFeelPainter painter;
  return &painter;
}

TuiPainterKind TuiFlatLookAndFeelPainter::GetPainterKind() const { return pkFlat; }
Integer TuiFlatLookAndFeelPainter::BorderThickness() const { return 1; }

void TuiFlatLookAndFeelPainter::PaintControlBorder(TuiCanvas* ACanvas, const TRect& R) const {
  ACanvas->DrawEdge(R, true, true, uiBordersAll);
}

// The black outline of a default button adds one pixel to the single bevel.
Integer TuiFlatLookAndFeelPainter::ButtonBorderWidth(TuiButtonPaintState AState) const {
  return AState == bpsDefault ? 2 : 1;
}

Integer TuiFlatLookAndFeelPainter::ButtonTextIndent() const { return 1; }
Integer TuiFlatLookAndFeelPainter::PressedTextShift() const { return 1; }

// Pressing a button just swaps the two bevel colours, which turns the raised ring into a sunken
// one. Hot and disabled buttons are drawn as normal.
void TuiFlatLookAndFeelPainter::DrawButtonFrame(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState) const {
  if (AState == bpsPressed) {
    ACanvas->PaintTwoColorFrame(R, clBtnShadow, clBtnHighlight);
  } else if (AState == bpsDefault) {
    ACanvas->FrameRect(R, clBlack);
    ACanvas->PaintTwoColorFrame(uiRectInset(R, 1), clBtnHighlight, clBtnShadow);
  } else {
    ACanvas->PaintTwoColorFrame(R, clBtnHighlight, clBtnShadow);
  }
}

void TuiFlatLookAndFeelPainter::DrawExpandBox(TuiCanvas* ACanvas, const TRect& R, bool AExpanded,
                                              TColor AColor) const {
  // The box is an ordinary button in its normal state. AColor is passed on as it is, even when it
  // is clDefault, whereas the standard painter replaces that value with clBtnFace itself.
  PaintButton(ACanvas, R, "", bpsNormal, true, AColor, clDefault, false);
  DrawExpandCross(ACanvas, uiRectInset(R, 1), AExpanded, clBtnText);
  // Last step, because the cross could not be drawn once the box is out of the clip region.
  ACanvas->ExcludeClipRect(R);
}

Integer TuiFlatLookAndFeelPainter::ExpandBoxSize() const { return 11; }
bool TuiFlatLookAndFeelPainter::HotTrackedButtons() const { return false; }

void TuiFlatLookAndFeelPainter::PaintCheckBoxFrame(TuiCanvas* ACanvas, const TRect& R,
                                                   TuiButtonPaintState AState) const {
  ACanvas->DrawEdge(R, true, true, uiBordersAll);
  // The ring inside the edge takes the face colour for the current state, so it blends with the
  // inside of the box.
  ACanvas->FrameRect(uiRectInset(R, 1), CheckBoxFaceColor(AState));
}

void TuiFlatLookAndFeelPainter::DrawHeaderFrame(TuiCanvas* ACanvas, const TRect& R, TuiBorders ANeighbors,
                                                TuiBorders) const {
  ClassicHeaderFrame(ACanvas, R, ANeighbors);
}

// Every state has one ring, and pressing only swaps its colours, so the border width does not
// depend on the state here.
void TuiFlatLookAndFeelPainter::DrawSectionFrame(TuiCanvas* ACanvas, const TRect& R, TuiBorders ABorders,
                                                 TuiButtonPaintState AState) const {
  if (AState == bpsPressed) ACanvas->PaintTwoColorFrame(R, clBtnShadow, clBtnHighlight, ABorders, 1);
  else ACanvas->PaintTwoColorFrame(R, clBtnHighlight, clBtnShadow, ABorders, 1);
}

void TuiFlatLookAndFeelPainter::DrawSortMark(TuiCanvas* ACanvas, const TRect& R, bool AAscending) const {
  DrawSortTriangle(ACanvas, R, clBtnShadow, clBtnHighlight, AAscending);
}

Integer TuiFlatLookAndFeelPainter::HeaderBorderWidth() const { return 1; }
TSize TuiFlatLookAndFeelPainter::SortMarkSize() const { return TSize{8, 7}; }
Integer TuiFlatLookAndFeelPainter::RecessedPanelBorderWidth() const { return 1; }
Integer TuiFlatLookAndFeelPainter::RecessedCellBorderWidth() const { return 1; }
Integer TuiFlatLookAndFeelPainter::RecessedCellIndent() const { return 1; }

void TuiFlatLookAndFeelPainter::DrawRecessedPanelFrame(TuiCanvas* ACanvas, const TRect& R) const {
  ACanvas->DrawEdge(R, false, false, uiBordersAll);
}

void TuiFlatLookAndFeelPainter::DrawRecessedCellFrame(TuiCanvas* ACanvas, const TRect& R) const {
  ACanvas->DrawEdge(R, true, true, uiBordersAll);
}

void TuiFlatLookAndFeelPainter::PaintDropDownButton(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState,
                                                    bool AActive) const {
  ClassicDropDownButton(this, ACanvas, R, AState, AActive);
}

void TuiFlatLookAndFeelPainter::DrawTabFrame(TuiCanvas* ACanvas, const TRect& R, TuiBorder ABorder,
                                             TuiBorders ABorders, bool AVertical) const {
  ClassicTabFrame(ACanvas, R, ABorder, ABorders, AVertical);
}

void TuiFlatLookAndFeelPainter::DrawTabStrip(TuiCanvas* ACanvas, const TRect& R, TuiBorders ABorders, bool) const {
  ACanvas->DrawEdge(R, false, false, ABorders);
}

Integer TuiFlatLookAndFeelPainter::TabFrameWidth(bool) const { return 1; }

void TuiFlatLookAndFeelPainter::PaintScrollBarPart(TuiCanvas* ACanvas, bool AHorizontal, const TRect& R,
                                                   TuiScrollBarArea APart, TuiButtonPaintState AState) const {
  if (IsRectEmpty(&R) || (APart == sbaThumb && AState == bpsDisabled)) return;
  // Hot parts look normal, in line with HotTrackedButtons returning false.
  if (AState == bpsHot) AState = bpsNormal;
  switch (APart) {
    case sbaThumb:
    case sbaLineUp:
    case sbaLineDown:
      // Thumb and arrow buttons share the ordinary button drawing; only the arrow buttons then get
      // a glyph, placed inside the one-pixel border. For R {0,0,16,16} the arrow gets {1,1,15,15}.
      PaintButton(ACanvas, R, "", AState, true, clDefault, clDefault, false);
      if (APart != sbaThumb)
        DrawStateArrow(ACanvas, uiRectInset(R, ButtonBorderWidth(bpsNormal)), AState, uiScrollArrowOrientation(AHorizontal, APart));
      break;
    case sbaPageUp:
    case sbaPageDown: FillTrack(ACanvas, R, AState); break;
    default: break;
  }
}

// One pair of lines instead of the standard painter's two; the rest of the bar takes the view
// parameters' background.
void TuiFlatLookAndFeelPainter::DrawDividerBar(TuiCanvas* ACanvas, const TRect& R, const TuiViewParams& AViewParams,
                                               bool AHorizontal) const {
  TRect r = R;
  DrawDividerLines(ACanvas, r, AHorizontal, clBtnHighlight, clBtnShadow);
  FillViewParams(ACanvas, r, AViewParams);
}
