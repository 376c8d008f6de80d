/*
 * Draws controls with the Windows visual style and falls back to the classic painters when no
 * theme is available. A typical method asks Theme for the handle of a control class, turns the
 * TuiButtonPaintState into a theme state through one of the tables, and calls DrawThemeBackground.
 * Measuring methods query the same theme parts, so that layout agrees with what is later drawn.
 * The check for a theme is made anew in each call, and no handle is stored in the painter. A few
 * elements, such as sort marks and indicator cells, are borrowed from the flat painters whether or
 * not there is a theme.
 */
#include "controls/framework/painters/WinXPPainter.h"

#include "controls/framework/canvas/Bitmaps.h"
#include "controls/framework/lookandfeel/Office11Colors.h"
#include "controls/framework/painters/UltraFlatPainters.h"

namespace {
// Theme states by TuiButtonPaintState (bpsDefault .. bpsDisabled).
constexpr int kPushButtonStates[5] = {5, 1, 2, 3, 4};
// Only three states are used here, so the first and last slots, default and disabled, share state
// 1 with normal. PaintHeader relies on that when it tests for state 1.
constexpr int kHeaderItemStates[5] = {1, 1, 2, 3, 1};
// Shared by step buttons, tabs, close buttons and drop-down buttons, and also by CheckState. A
// change for one of them alters check boxes and radio buttons too.
constexpr int kCloseDropDownTabStates[5] = {1, 1, 2, 3, 4};
// Default and normal both map to 2 and not to 1 as in the other tables, so this table cannot be
// merged with them.
constexpr int kToolButtonStates[5] = {2, 2, 5, 3, 4};
constexpr int kThumbTrackStates[5] = {1, 1, 2, 3, 4};
// Explorer-bar states for the group expand button; default and disabled draw as normal.
constexpr int kGroupExpandStates[5] = {1, 1, 2, 3, 1};

// Unchecked states take 1 to 4 and checked states follow as 5 to 8. A disabled checked box gives 4
// + 4 = 8, and a normal checked one gives 1 + 4 = 5, the state used by CheckBoxExtent.
int CheckState(bool AChecked, TuiButtonPaintState AState) { return kCloseDropDownTabStates[AState] + (AChecked ? 4 : 0); }

// Arrow states come in blocks of four, one block for each orientation, so the ordinals of
// TuiArrowOrientation must keep the theme's order. Orientation 2 in the disabled state gives 1 + 4
// * 2 + 3 = 12.
int ScrollArrowState(TuiArrowOrientation AOrientation, TuiButtonPaintState AState) {
  static const int offsets[5] = {0, 0, 1, 2, 3};
  return 1 + 4 * AOrientation + offsets[AState];
}

// A null result means that no theme can be used, and callers test for it before drawing. No method
// here closes the handle.
HTHEME Theme(TuxThemedObject AObject) { return ThemeHandleFor(AObject); }

// Sample rectangle for reading margins. If the theme answers {3, 3, 97, 97}, the left margin is 3
// and the right one is 100 - 97 = 3.
const TRect kHundred{0, 0, 100, 100};

// A null theme and a failed query both return false, so callers need one test for the fallback.
// AContent may be read only when the result is true.
bool ContentRect(HTHEME ATheme, int APart, int AState, const TRect& R, TRect& AContent) {
  return ATheme != nullptr && GetThemeBackgroundContentRect(ATheme, nullptr, APart, AState, R, AContent) == S_OK;
}

// AKind selects which size the theme reports: MinThumbLength asks for 0 into its minimum and 1
// into its actual size, while the other callers ask for 1.
bool PartSize(HTHEME ATheme, int APart, int AState, int AKind, TSize& ASize) {
  return ATheme != nullptr && GetThemePartSize(ATheme, nullptr, APart, AState, nullptr, AKind, ASize) == S_OK;
}

// AColor is written only on success. Callers pass an uninitialised variable, so they must not read
// it after false.
bool ThemeColor(HTHEME ATheme, int APart, int AState, int AProp, TColor& AColor) {
  COLORREF c = 0;
  if (ATheme == nullptr || GetThemeColor(ATheme, APart, AState, AProp, c) != S_OK) return false;
  AColor = static_cast<TColor>(c);
  return true;
}

// The two tables are indexed by enum ordinals, so reordering either alignment enum would break
// them. With ordinal 2 for both, a single line, no ellipsis and no prefix, the result is 1 + 4 +
// 32 + 8192 + 2048 = 10277.
DWORD ThemeTextFlags(TAlignment AHorz, TuiAlignmentVert AVert, bool AMultiLine, bool AShowEndEllipsis,
                     bool AShowPrefix) {
  static const DWORD horz[3] = {0, 2, 1}, vert[3] = {0, 8, 4};
  DWORD flags = horz[AHorz] | vert[AVert] | (AMultiLine ? 16u : 32u) | 8192u;
  if (AShowEndEllipsis) flags |= 32768u;
  if (!AShowPrefix) flags |= 2048u;
  return flags;
}

// Swaps the x and y axes: {0, 0, 80, 20} becomes {0, 0, 20, 80}. PaintTab uses it to carry
// rectangles from its turned bitmap back to the canvas.
TRect Transposed(const TRect& R) { return TRect{R.top, R.left, R.bottom, R.right}; }
}  // namespace

// The function-local static is built on the first call and lives until the program ends, so
// callers must not delete it.
const TuiWinXPLookAndFeelPainter* TuiWinXPLookAndFeelPainter::Instance() {
  static const TuiWinXPLookAndFeelPainter painter;
  return &painter;
}

// Draws text only; the unnamed rectangle and background colour are not used, so the caller paints
// the background first. Empty text returns before the canvas is touched. Otherwise the canvas font
// and its colour stay changed after the call, and a null AFont keeps the font already selected.
void TuiWinXPLookAndFeelPainter::DrawThemedText(TuiCanvas* ACanvas, HTHEME ATheme, int APartId, int AStateId,
                                                const TRect&, const TRect& ATextBounds, TAlignment AAlignmentHorz,
                                                TuiAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis,
                                                bool AShowPrefix, const AnsiString& AText, TFont* AFont,
                                                TColor ATextColor, TColor) const {
  if (AText.empty()) return;
  TRect r = ATextBounds;
  if (AFont != nullptr) ACanvas->SetFont(AFont);
  ACanvas->Font()->SetColor(ATextColor);
  // The Windows text routines honour bottom and centre alignment only for a single line, so
  // wrapped text is measured and its top edge moved by hand. In a box from 0 to 40 with text 26
  // high, bottom alignment starts at 14 and centre at 7. Text taller than the box starts above it.
  if (AMultiLine && (AAlignmentVert == vaBottom || AAlignmentVert == vaCenter)) {
    // Keeps the full width, so that the measured text wraps where the drawn text will, and starts
    // with no height for TextExtent to fill in.
    TRect measured{r.left, r.top, r.right, r.top};
    TuiTextFlags flags = tfWordBreak | tfAlignLeft | tfAlignTop;
    // The prefix setting has to match the one used for drawing, or ampersands would be measured
    // differently from how they are drawn and could change the wrapping.
    if (AShowPrefix) flags |= tfShowPrefix;
    ACanvas->TextExtent(AText, measured, flags);
    const Integer height = measured.bottom - measured.top;
    r.top = AAlignmentVert == vaBottom ? r.bottom - height : (r.top + r.bottom - height) / 2;
  }
  DrawThemeText(ATheme, ACanvas->Handle(), APartId, AStateId, AText, -1,
                ThemeTextFlags(AAlignmentHorz, AAlignmentVert, AMultiLine, AShowEndEllipsis, AShowPrefix), 0, r);
}

// Shows the theme's tab part turned on its side, with the glyph drawn last so that it lies on top.
// Without a theme it goes to TuiCustomLookAndFeelPainter, not to the standard painter.
void TuiWinXPLookAndFeelPainter::DrawStepButton(TuiCanvas* ACanvas, const TRect& R, const TRect& AGlyphBounds,
                                                bool AIsNext, TuiButtonPaintState AState) const {
  HTHEME theme = Theme(toTab);
  if (theme == nullptr) {
    TuiCustomLookAndFeelPainter::DrawStepButton(ACanvas, R, AGlyphBounds, AIsNext, AState);
    return;
  }
  const auto bitmap = TuiCustomBitmap::CreateForRect(R);
  // The canvas content is copied in first, because the tab part can have transparent pixels
  // through which the old background must show.
  bitmap->Canvas()->CopyRect(bitmap->GetClientRect(), ACanvas->Canvas(), R);
  // The bitmap is turned, the upright tab is drawn into it, and the second Rotate has to undo the
  // first so that the copied background lies the right way round again. GetClientRect is asked
  // again after the turn, since the sides may have changed length.
  bitmap->Rotate(AIsNext ? 2 : 1);
  DrawThemeBackground(theme, bitmap->Canvas()->Handle(), 1, kCloseDropDownTabStates[AState], bitmap->GetClientRect(),
                      nullptr);
  bitmap->Rotate(AIsNext ? 1 : 2);
  ACanvas->Draw(R.left, R.top, bitmap.get());
  DrawStepGlyph(ACanvas, AGlyphBounds, AIsNext, ButtonGlyphColor(AState, clDefault));
}

TuiPainterKind TuiWinXPLookAndFeelPainter::GetPainterKind() const { return pkNative; }

// DrawDividerBar makes the same combo box query, so with a theme the divider lines and this colour
// agree.
TColor TuiWinXPLookAndFeelPainter::StyleColor40() const {
  TColor color;
  return ThemeColor(Theme(toComboBox), 1, 1, 3801, color) ? color : TuiStandardLookAndFeelPainter::StyleColor40();
}

TColor TuiWinXPLookAndFeelPainter::StyleColor43() const { return RGB(255, 255, 213); }

// Skips the standard painter's version and uses the common base directly, with or without a theme.
void TuiWinXPLookAndFeelPainter::PaintArrow(TuiCanvas* ACanvas, const TRect& R, TuiArrowOrientation AOrientation,
                                            TColor AColor) const {
  TuiCustomLookAndFeelPainter::PaintArrow(ACanvas, R, AOrientation, AColor);
}

// The themed arrow already includes its frame, so AWithFrame matters only in the fallback.
void TuiWinXPLookAndFeelPainter::DrawArrowButton(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState,
                                                 TuiArrowOrientation AOrientation, bool AWithFrame) const {
  if (HTHEME theme = Theme(toScrollBar))
    DrawThemeBackground(theme, ACanvas->Handle(), 1, ScrollArrowState(AOrientation, AState), R, nullptr);
  else
    TuiStandardLookAndFeelPainter::DrawArrowButton(ACanvas, R, AState, AOrientation, AWithFrame);
}

void TuiWinXPLookAndFeelPainter::DrawArrowButtonFrame(TuiCanvas* ACanvas, const TRect& R,
                                                      TuiButtonPaintState AState) const {
  if (HTHEME theme = Theme(toButton))
    DrawThemeBackground(theme, ACanvas->Handle(), 1, kPushButtonStates[AState], R, nullptr);
  else
    TuiStandardLookAndFeelPainter::DrawArrowButtonFrame(ACanvas, R, AState);
}

// The themed value of 1 matches the one-pixel ring that PaintControlBorder leaves unclipped;
// change both together.
Integer TuiWinXPLookAndFeelPainter::BorderThickness() const {
  return Theme(toListView) != nullptr ? 1 : TuiStandardLookAndFeelPainter::BorderThickness();
}

void TuiWinXPLookAndFeelPainter::PaintControlBorder(TuiCanvas* ACanvas, const TRect& R) const {
  HTHEME theme = Theme(toListView);
  if (theme == nullptr) {
    TuiStandardLookAndFeelPainter::PaintControlBorder(ACanvas, R);
    return;
  }
  ACanvas->SaveDC();
  // Cutting the interior out of the clip region keeps the themed background from covering the
  // control's content. For {0, 0, 100, 50} the area {1, 1, 99, 49} stays untouched. SaveDC and
  // RestoreDC limit the cut to this method.
  ACanvas->ExcludeClipRect(uiRectInset(R, 1));
  DrawThemeBackground(theme, ACanvas->Handle(), 5, 0, R, nullptr);
  ACanvas->RestoreDC();
}

TRect TuiWinXPLookAndFeelPainter::GroupButtonDisplayBounds(const TRect& R, Integer AButtonCount,
                                                           Integer AButtonIndex) const {
  TRect r = TuiStandardLookAndFeelPainter::GroupButtonDisplayBounds(R, AButtonCount, AButtonIndex);
  HTHEME theme = Theme(toButton);
  // A partially transparent button leaves see-through pixels at its rim, so each button grows by
  // one pixel a side to close the gaps in a group. GroupButtonBorderWidths takes the same pixel
  // off again.
  if (theme != nullptr && IsThemeBackgroundPartiallyTransparent(theme, 1, 1)) InflateRect(&r, 1, 1);
  return r;
}

Integer TuiWinXPLookAndFeelPainter::ButtonBorderWidth(TuiButtonPaintState AState) const {
  TRect content;
  // Only the left margin is read, and it stands for all four sides.
  if (ContentRect(Theme(toButton), 1, kPushButtonStates[AState], kHundred, content)) return content.left;
  return TuiStandardLookAndFeelPainter::ButtonBorderWidth(bpsNormal);
}

TColor TuiWinXPLookAndFeelPainter::ButtonFaceColor(TuiButtonPaintState AState) const {
  TColor color;
  if (ThemeColor(Theme(toButton), 1, kPushButtonStates[AState], 204, color)) return color;
  return TuiStandardLookAndFeelPainter::ButtonFaceColor(AState);
}

TRect TuiWinXPLookAndFeelPainter::ButtonFocusBounds(TuiCanvas* ACanvas, const TRect& R) const {
  TRect content;
  if (ContentRect(Theme(toButton), 1, 1, R, content)) return content;
  return TuiStandardLookAndFeelPainter::ButtonFocusBounds(ACanvas, R);
}

// Margins come from the 100 by 100 sample. With a content area of {3, 3, 97, 97} each side is 3,
// or 2 when the button is partially transparent, because GroupButtonDisplayBounds has already
// moved the edges out by one.
TRect TuiWinXPLookAndFeelPainter::GroupButtonBorderWidths(Integer AButtonCount, Integer AButtonIndex) const {
  HTHEME theme = Theme(toButton);
  TRect c;
  if (!ContentRect(theme, 1, 1, kHundred, c))
    return TuiStandardLookAndFeelPainter::GroupButtonBorderWidths(AButtonCount, AButtonIndex);
  const Integer less = IsThemeBackgroundPartiallyTransparent(theme, 1, 1) ? 1 : 0;
  return TRect{c.left - less, c.top - less, 100 - c.right - less, 100 - c.bottom - less};
}

Integer TuiWinXPLookAndFeelPainter::ButtonTextIndent() const { return 2; }
// PaintButton draws its themed caption in the same rectangle for each state, so the text does not
// move when the button is pressed.
Integer TuiWinXPLookAndFeelPainter::PressedTextShift() const { return 0; }

// ADefaultColor counts only if the theme supplies no colour for this state.
TColor TuiWinXPLookAndFeelPainter::ButtonGlyphColor(TuiButtonPaintState AState, TColor ADefaultColor) const {
  TColor color;
  if (ThemeColor(Theme(toButton), 1, kPushButtonStates[AState], 3803, color)) return color;
  return TuiStandardLookAndFeelPainter::ButtonGlyphColor(AState, ADefaultColor);
}

void TuiWinXPLookAndFeelPainter::PaintButton(TuiCanvas* ACanvas, const TRect& R, const AnsiString& ACaption,
                                             TuiButtonPaintState AState, bool AWithFrame, TColor AColor,
                                             TColor ATextColor, bool AWordWrap) const {
  HTHEME theme = Theme(toButton);
  if (theme == nullptr) {
    TuiStandardLookAndFeelPainter::PaintButton(ACanvas, R, ACaption, AState, AWithFrame, AColor, ATextColor, AWordWrap);
    return;
  }
  const int state = kPushButtonStates[AState];
  DrawThemeBackground(theme, ACanvas->Handle(), 1, state, R, nullptr);
  // The flags 37 are 1 + 4 + 32, the bits ThemeTextFlags builds for ordinal 2 in both directions
  // on a single line. Its 2048 bit for hiding prefixes is left out, so an ampersand marks the
  // access key. The colour, frame and wrap arguments affect only the fallback.
  if (!ACaption.empty()) DrawThemeText(theme, ACanvas->Handle(), 1, state, ACaption, -1, 37, 0, R);
}

void TuiWinXPLookAndFeelPainter::DrawExpandBox(TuiCanvas* ACanvas, const TRect& R, bool AExpanded,
                                               TColor AColor) const {
  HTHEME theme = Theme(toTreeView);
  if (theme == nullptr) {
    TuiStandardLookAndFeelPainter::DrawExpandBox(ACanvas, R, AExpanded, AColor);
    return;
  }
  DrawThemeBackground(theme, ACanvas->Handle(), 2, AExpanded ? 2 : 1, R, nullptr);
  // Keeps later painting by the caller off the box. It has to follow the drawing, since the box
  // itself would otherwise be clipped away, and the narrowed clip region stays in force after the
  // return.
  ACanvas->ExcludeClipRect(R);
}

bool TuiWinXPLookAndFeelPainter::ExpandBoxDrawnFirst() const { return false; }

void TuiWinXPLookAndFeelPainter::DrawGroupExpandButton(TuiCanvas* ACanvas, const TRect& R, bool AExpanded,
                                                       TuiButtonPaintState AState) const {
  // The part depends on the expanded flag, yet GroupExpandBoxSize and PointOverGroupExpandBox
  // query part 7 in both cases, so they assume that the two parts have the same size and shape.
  if (HTHEME theme = Theme(toExplorerBar))
    DrawThemeBackground(theme, ACanvas->Handle(), AExpanded ? 6 : 7, kGroupExpandStates[AState], R, nullptr);
  else
    TuiStandardLookAndFeelPainter::DrawGroupExpandButton(ACanvas, R, AExpanded, AState);
}

void TuiWinXPLookAndFeelPainter::DrawSmallExpandBox(TuiCanvas* ACanvas, const TRect& R, bool AExpanded, TColor,
                                                    TColor AColor) const {
  // With a theme the small box is the normal one, which is why SmallExpandBoxSize then returns
  // ExpandBoxSize.
  if (Theme(toTreeView) != nullptr) DrawExpandBox(ACanvas, R, AExpanded, clDefault);
  else TuiCustomLookAndFeelPainter::DrawSmallExpandBox(ACanvas, R, AExpanded, AColor, clDefault);
}

Integer TuiWinXPLookAndFeelPainter::ExpandBoxSize() const {
  TSize size;
  // Only the width is returned, so the box is taken to be square.
  return PartSize(Theme(toTreeView), 2, 2, 1, size) ? size.cx : TuiStandardLookAndFeelPainter::ExpandBoxSize();
}

Integer TuiWinXPLookAndFeelPainter::GroupExpandBoxSize() const {
  TSize size;
  return PartSize(Theme(toExplorerBar), 7, 1, 1, size) ? size.cx : TuiStandardLookAndFeelPainter::GroupExpandBoxSize();
}

bool TuiWinXPLookAndFeelPainter::HotTrackedButtons() const { return true; }

// Tests against the outline of the themed button and not its rectangle, so a point in a corner
// outside a round button does not count. If the theme gives no region, the answer is false.
bool TuiWinXPLookAndFeelPainter::PointOverGroupExpandBox(const TRect& R, const TPoint& P) const {
  HTHEME theme = Theme(toExplorerBar);
  if (theme == nullptr) return TuiStandardLookAndFeelPainter::PointOverGroupExpandBox(R, P);
  HRGN region = nullptr;
  if (GetThemeBackgroundRegion(theme, nullptr, 7, 1, R, region) != S_OK || region == nullptr) return false;
  const bool inside = PtInRegion(region, P.x, P.y) != FALSE;
  // The region handle belongs to the caller and would leak if it were not deleted; the result is
  // stored first because the region is gone afterwards.
  DeleteObject(region);
  return inside;
}

Integer TuiWinXPLookAndFeelPainter::SmallExpandBoxSize() const {
  return Theme(toTreeView) != nullptr ? ExpandBoxSize() : TuiStandardLookAndFeelPainter::SmallExpandBoxSize();
}

// The themed check glyph brings its own frame. For that reason the width is 0 here and
// PaintCheckBoxFrame draws nothing when a theme is present; the three methods have to stay
// consistent.
Integer TuiWinXPLookAndFeelPainter::CheckBoxFrameWidth() const {
  return Theme(toButton) != nullptr ? 0 : TuiStandardLookAndFeelPainter::CheckBoxFrameWidth();
}

TSize TuiWinXPLookAndFeelPainter::CheckBoxExtent() const {
  TSize size;
  return PartSize(Theme(toButton), 3, 5, 1, size) ? size : TuiStandardLookAndFeelPainter::CheckBoxExtent();
}

void TuiWinXPLookAndFeelPainter::PaintCheckGlyph(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState,
                                                 bool AChecked, TColor AColor) const {
  if (HTHEME theme = Theme(toButton))
    DrawThemeBackground(theme, ACanvas->Handle(), 3, CheckState(AChecked, AState), R, nullptr);
  else
    TuiStandardLookAndFeelPainter::PaintCheckGlyph(ACanvas, R, AState, AChecked, AColor);
}

void TuiWinXPLookAndFeelPainter::PaintCheckBoxFrame(TuiCanvas* ACanvas, const TRect& R,
                                                    TuiButtonPaintState AState) const {
  if (Theme(toButton) == nullptr) TuiStandardLookAndFeelPainter::PaintCheckBoxFrame(ACanvas, R, AState);
}

void TuiWinXPLookAndFeelPainter::PaintRadioButton(TuiCanvas* ACanvas, Integer X, Integer Y, TuiButtonPaintState AState,
                                                  bool AChecked, bool AHighlight, TColor ABackgroundColor,
                                                  bool AHighlightIfEnabled) const {
  HTHEME theme = Theme(toButton);
  TSize size;
  // A failed size query also covers a null theme, so this single test selects the fallback.
  // RadioButtonExtent makes the same query, so the size reported to layout is the size drawn here.
  if (!PartSize(theme, 2, 1, 1, size)) {
    TuiStandardLookAndFeelPainter::PaintRadioButton(ACanvas, X, Y, AState, AChecked, AHighlight, ABackgroundColor,
                                                    AHighlightIfEnabled);
    return;
  }
  DrawThemeBackground(theme, ACanvas->Handle(), 2, CheckState(AChecked, AState), TRect{X, Y, X + size.cx, Y + size.cy},
                      nullptr);
}

TSize TuiWinXPLookAndFeelPainter::RadioButtonExtent() const {
  TSize size;
  return PartSize(Theme(toButton), 2, 1, 1, size) ? size : TuiStandardLookAndFeelPainter::RadioButtonExtent();
}

void TuiWinXPLookAndFeelPainter::PaintHeader(TuiCanvas* ACanvas, const TRect& ABounds, const TRect& ATextBounds,
                                             TuiBorders ANeighbors, TuiBorders ABorders, TuiButtonPaintState AState,
                                             TAlignment AAlignmentHorz, TuiAlignmentVert AAlignmentVert,
                                             bool AMultiLine, bool AShowEndEllipsis, const AnsiString& AText,
                                             TFont* AFont, TColor ATextColor, TColor ABackgroundColor,
                                             const TuiDrawBackgroundEvent& AOnDrawBackground, bool AIsLast,
                                             bool AFlag) const {
  HTHEME theme = Theme(toHeader);
  if (theme == nullptr) {
    TuiStandardLookAndFeelPainter::PaintHeader(ACanvas, ABounds, ATextBounds, ANeighbors, ABorders, AState,
                                               AAlignmentHorz, AAlignmentVert, AMultiLine, AShowEndEllipsis, AText,
                                               AFont, ATextColor, ABackgroundColor, AOnDrawBackground, AIsLast, AFlag);
    return;
  }
  const int state = kHeaderItemStates[AState];
  const TuxOffice11Scheme scheme = Office11SchemeKind();
  // The last header gets part 3 only in the blue and olive schemes and only in state 1, which
  // covers default, normal and disabled. A pressed last header has state 3 and so keeps part 1.
  const int part = AIsLast && state == 1 && (scheme == osBlue || scheme == osOlive) ? 3 : 1;
  DrawThemeBackground(theme, ACanvas->Handle(), part, state, ABounds, nullptr);
  TRect text = ATextBounds;
  // The text moves one pixel right and down with the pressed look. Only the copy is shifted, so
  // the background stays at ABounds.
  if (AState == bpsPressed) OffsetRect(&text, 1, 1);
  DrawThemedText(ACanvas, theme, part, state, ABounds, text, AAlignmentHorz, AAlignmentVert, AMultiLine,
                 AShowEndEllipsis, false, AText, AFont, ATextColor, ABackgroundColor);
}

// Deliberately empty body: a request to invert an area leaves the canvas as it is in this look.
void TuiWinXPLookAndFeelPainter::InvertArea(TuiCanvas*, const TRect&) const {}

void TuiWinXPLookAndFeelPainter::PaintSection(TuiCanvas* ACanvas, const TRect& R, const TRect& ATextBounds,
                                              TuiBorders ANeighbors, TuiBorders ABorders, TuiButtonPaintState AState,
                                              TAlignment AAlignmentHorz, TuiAlignmentVert AAlignmentVert,
                                              bool AMultiLine, bool AShowEndEllipsis, const AnsiString& AText,
                                              TFont* AFont, TColor ATextColor, TColor ABackgroundColor) const {
  // The themed header may not cover each pixel, so the button face colour is laid down first. The
  // section is then drawn as a header that is not the last one, which keeps it on part 1.
  ACanvas->FillRect(R, clBtnFace);
  PaintHeader(ACanvas, R, ATextBounds, ANeighbors, ABorders, AState, AAlignmentHorz, AAlignmentVert, AMultiLine,
              AShowEndEllipsis, AText, AFont, ATextColor, ABackgroundColor, nullptr, false, false);
}

void TuiWinXPLookAndFeelPainter::DrawSortMark(TuiCanvas* ACanvas, const TRect& R, bool AAscending) const {
  TuiUltraFlatLookAndFeelPainter::Instance()->DrawSortMark(ACanvas, R, AAscending);
}

Integer TuiWinXPLookAndFeelPainter::HeaderBorderWidth() const {
  TRect c;
  // Averages the left and top margins with integer division, so 3 and 2 give 2.
  // SectionContentBounds then applies this one number to all four sides.
  if (ContentRect(Theme(toHeader), 1, 1, kHundred, c)) return (c.left + c.top) / 2;
  return TuiStandardLookAndFeelPainter::HeaderBorderWidth();
}

Integer TuiWinXPLookAndFeelPainter::SectionBorderWidth(TuiButtonPaintState) const { return HeaderBorderWidth(); }

TRect TuiWinXPLookAndFeelPainter::SectionContentBounds(const TRect& R, TuiButtonPaintState AState) const {
  if (Theme(toHeader) == nullptr) return TuiStandardLookAndFeelPainter::SectionContentBounds(R, AState);
  return uiRectInset(R, HeaderBorderWidth());
}

bool TuiWinXPLookAndFeelPainter::HotTrackedHeaders() const { return true; }
// Must come from the same painter as DrawSortMark, so that the reserved space fits the mark.
TSize TuiWinXPLookAndFeelPainter::SortMarkSize() const { return TuiUltraFlatLookAndFeelPainter::Instance()->SortMarkSize(); }
Integer TuiWinXPLookAndFeelPainter::RecessedPanelBorderWidth() const { return 1; }

Integer TuiWinXPLookAndFeelPainter::RecessedCellBorderWidth() const {
  TRect c;
  // Reads the same track bar part and state that PaintRecessedCell draws, so the width matches the
  // visible edge.
  if (ContentRect(Theme(toTrackBar), 1, 1, kHundred, c)) return c.left;
  return TuiStandardLookAndFeelPainter::RecessedCellBorderWidth();
}

Integer TuiWinXPLookAndFeelPainter::RecessedCellIndent() const { return 1; }
bool TuiWinXPLookAndFeelPainter::RecessedCellsDrawnFirst() const { return false; }

void TuiWinXPLookAndFeelPainter::PaintRecessedCell(TuiCanvas* ACanvas, const TRect& R, TAlignment AAlignmentHorz,
                                                   TuiAlignmentVert AAlignmentVert, bool AMultiLine,
                                                   const AnsiString& AText, TFont* AFont, TColor ATextColor,
                                                   TColor ABackgroundColor,
                                                   const TuiDrawBackgroundEvent& AOnDrawBackground) const {
  HTHEME theme = Theme(toTrackBar);
  if (theme == nullptr) {
    TuiStandardLookAndFeelPainter::PaintRecessedCell(ACanvas, R, AAlignmentHorz, AAlignmentVert, AMultiLine, AText,
                                                     AFont, ATextColor, ABackgroundColor, AOnDrawBackground);
    return;
  }
  DrawThemeBackground(theme, ACanvas->Handle(), 1, 1, R, nullptr);
  DrawThemedText(ACanvas, theme, 1, 1, R, RecessedCellTextBounds(R), AAlignmentHorz, AAlignmentVert, AMultiLine, false,
                 false, AText, AFont, ATextColor, ABackgroundColor);
}

void TuiWinXPLookAndFeelPainter::DrawRecessedPanelFrame(TuiCanvas* ACanvas, const TRect& R) const {
  if (HTHEME theme = Theme(toEdit)) DrawThemeEdge(theme, ACanvas->Handle(), 0, 0, R, 4, 15, nullptr);
  else TuiStandardLookAndFeelPainter::DrawRecessedPanelFrame(ACanvas, R);
}

void TuiWinXPLookAndFeelPainter::PaintCloseButton(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState) const {
  if (HTHEME theme = Theme(toWindow))
    DrawThemeBackground(theme, ACanvas->Handle(), 19, kCloseDropDownTabStates[AState], R, nullptr);
  else
    TuiStandardLookAndFeelPainter::PaintCloseButton(ACanvas, R, AState);
}

void TuiWinXPLookAndFeelPainter::PaintDropDownButton(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState,
                                                     bool AActive) const {
  if (HTHEME theme = Theme(toComboBox))
    DrawThemeBackground(theme, ACanvas->Handle(), 1, kCloseDropDownTabStates[AState], R, nullptr);
  else
    TuiStandardLookAndFeelPainter::PaintDropDownButton(ACanvas, R, AState, AActive);
}

TSize TuiWinXPLookAndFeelPainter::ToggleCheckSize() const {
  TSize size;
  return PartSize(Theme(toButton), 3, 5, 1, size) ? size : TuiStandardLookAndFeelPainter::ToggleCheckSize();
}

TSize TuiWinXPLookAndFeelPainter::CloseButtonExtent() const {
  TSize size;
  if (!PartSize(Theme(toWindow), 19, 1, 1, size)) return TuiStandardLookAndFeelPainter::CloseButtonExtent();
  // Adds four pixels to each dimension, so a theme size of 13 by 13 is reported as 17 by 17.
  return TSize{size.cx + 4, size.cy + 4};
}

// A horizontal tab is drawn straight onto the canvas. A vertical one is drawn lying flat in a
// bitmap, turned and copied over. The text comes last and goes directly to the canvas in both
// cases, so it is not turned with the bitmap.
void TuiWinXPLookAndFeelPainter::PaintTab(TuiCanvas* ACanvas, const TRect& R, TuiBorders ABorders,
                                          const AnsiString& AText, TuiButtonPaintState AState, bool AVertical,
                                          TFont* AFont, TColor ATextColor, TColor ABackgroundColor,
                                          bool AShowPrefix) const {
  HTHEME theme = Theme(toTab);
  if (theme == nullptr) {
    TuiStandardLookAndFeelPainter::PaintTab(ACanvas, R, ABorders, AText, AState, AVertical, AFont, ATextColor,
                                            ABackgroundColor, AShowPrefix);
    return;
  }
  const int state = kCloseDropDownTabStates[AState];
  TRect r = R;
  std::unique_ptr<TuiCustomBitmap> bitmap;
  HDC dc = ACanvas->Handle();
  if (AVertical) {
    // Width and height change places: a tab 20 wide and 80 high is prepared as {0, 0, 80, 20}.
    r = TRect{0, 0, R.bottom - R.top, R.right - R.left};
    bitmap = std::make_unique<TuiCustomBitmap>(r.right, r.bottom, pf32bit);
    dc = bitmap->Canvas()->Handle();
  }
  // From here on d is the rectangle the theme draws and r the clip around it. The copy is taken
  // before r is shortened below, so an unpressed tab loses its last row without being squeezed.
  TRect d = r;
  // A side without a border is pushed two pixels outside the clip, which hides that edge. In the
  // flat layout, left and right stand for the top and bottom of a vertical tab.
  if (!ABorders.Contains(AVertical ? bTop : bLeft)) d.left -= 2;
  if (!ABorders.Contains(AVertical ? bBottom : bRight)) d.right += 2;
  // A pressed tab stretches one pixel past the clip, which hides its lower edge; other tabs leave
  // their last row unpainted. For a tab 20 high, pressed gives d.bottom 21 with clip 20, and
  // unpressed gives 20 with clip 19.
  if (AState == bpsPressed) ++d.bottom;
  else --r.bottom;
  DrawThemeBackground(theme, dc, 1, state, d, &r);
  if (AVertical) {
    bitmap->Rotate(1, true);
    // The rectangles follow the bitmap: the axes are swapped first and the tab's position is added
    // afterwards. In the opposite order the offset would be swapped as well.
    r = Transposed(r);
    d = Transposed(d);
    OffsetRect(&r, R.left, R.top);
    OffsetRect(&d, R.left, R.top);
    ACanvas->Draw(R.left, R.top, bitmap.get());
  }
  if (AState == bpsPressed) {
    // Takes back the extra pixel and one more, so the pressed caption is centred a little off the
    // unpressed one: in a tab 20 high the bottom goes from 21 to 19, against 20 when unpressed.
    if (AVertical) d.right -= 2;
    else d.bottom -= 2;
  }
  DrawThemedText(ACanvas, theme, 1, state, r, d, taCenter, vaCenter, false, false, AShowPrefix, AText, AFont,
                 ATextColor, ABackgroundColor);
}

// With a theme nothing is drawn here; the frame is drawn only by the classic fallback.
void TuiWinXPLookAndFeelPainter::DrawTabFrame(TuiCanvas* ACanvas, const TRect& R, TuiBorder ABorder,
                                              TuiBorders ABorders, bool AVertical) const {
  if (Theme(toTab) == nullptr) TuiStandardLookAndFeelPainter::DrawTabFrame(ACanvas, R, ABorder, ABorders, AVertical);
}

// Draws the themed pane larger than the strip and clips it to R, so that only the edge next to the
// tabs is seen.
void TuiWinXPLookAndFeelPainter::DrawTabStrip(TuiCanvas* ACanvas, const TRect& R, TuiBorders ABorders,
                                              bool AVertical) const {
  HTHEME theme = Theme(toTab);
  TRect c;
  if (!ContentRect(theme, 9, 0, R, c)) {
    TuiStandardLookAndFeelPainter::DrawTabStrip(ACanvas, R, ABorders, AVertical);
    return;
  }
  TRect pane = R;
  if (AVertical) {
    pane.bottom = R.bottom + (R.top - c.top) + (R.bottom - c.bottom);
    pane.right = R.right + 10;
  } else {
    // Widens the pane by the difference between its right and left margins. With R from 0 to 200
    // and content from 2 to 196 the result is 200 - 2 + 4 = 202; equal margins change nothing.
    pane.right = R.right + (R.left - c.left) + (R.right - c.right);
    // Ten extra pixels put the pane's lower edge outside the clip rectangle.
    pane.bottom = R.bottom + 10;
  }
  DrawThemeBackground(theme, ACanvas->Handle(), 9, 0, pane, &R);
}

// A theme is enough for both directions, because PaintTab handles vertical tabs by turning a
// bitmap.
bool TuiWinXPLookAndFeelPainter::TabDrawingSupported(bool AVertical) const {
  return Theme(toTab) != nullptr || TuiStandardLookAndFeelPainter::TabDrawingSupported(AVertical);
}

bool TuiWinXPLookAndFeelPainter::HotTrackedTabs(bool AVertical) const {
  return Theme(toTab) != nullptr || TuiStandardLookAndFeelPainter::HotTrackedTabs(AVertical);
}

Integer TuiWinXPLookAndFeelPainter::TabFrameWidth(bool) const { return 1; }

void TuiWinXPLookAndFeelPainter::PaintIndicatorCell(TuiCanvas* ACanvas, const TRect& R, Integer AKind,
                                                    TColor ABackgroundColor,
                                                    const TuiDrawBackgroundEvent& AOnDrawBackground) const {
  // The qualified name picks the TuiCustomLookAndFeelPainter body, but the object is the flat
  // painter, so virtual calls made inside that body resolve to the flat look and not to this
  // class.
  TuiFlatLookAndFeelPainter::Instance()->TuiCustomLookAndFeelPainter::PaintIndicatorCell(ACanvas, R, AKind,
                                                                                         ABackgroundColor,
                                                                                         AOnDrawBackground);
}

// The result is never below 8, and it is exactly 8 when the theme cannot report the first size. A
// minimum of 6 with an actual size of 9 gives max(8, 6) = 8 and then max(8, 9 + 4) = 13.
Integer TuiWinXPLookAndFeelPainter::MinThumbLength(bool AHorizontal) const {
  HTHEME theme = Theme(toScrollBar);
  const int gripper = AHorizontal ? 8 : 9;
  TSize minimum, actual;
  if (!PartSize(theme, gripper, 1, 0, minimum)) return 8;
  auto dimension = [AHorizontal](const TSize& S) { return AHorizontal ? S.cy : S.cx; };
  Integer length = std::max<Integer>(8, dimension(minimum));
  if (PartSize(theme, gripper, 1, 1, actual)) length = std::max<Integer>(length, dimension(actual) + 4);
  return length;
}

void TuiWinXPLookAndFeelPainter::PaintScrollBarPart(TuiCanvas* ACanvas, bool AHorizontal, const TRect& R,
                                                    TuiScrollBarArea APart, TuiButtonPaintState AState) const {
  // Parts with no width or height are common on short scroll bars and are skipped before the theme
  // is asked for.
  if (IsRectEmpty(&R)) return;
  HTHEME theme = Theme(toScrollBar);
  if (theme == nullptr) {
    TuiStandardLookAndFeelPainter::PaintScrollBarPart(ACanvas, AHorizontal, R, APart, AState);
    return;
  }
  const int state = kThumbTrackStates[AState];
  switch (APart) {
    case sbaLineUp:
    case sbaLineDown: DrawArrowButton(ACanvas, R, AState, uiScrollArrowOrientation(AHorizontal, APart), true); break;
    case sbaThumb:
      DrawThemeBackground(theme, ACanvas->Handle(), AHorizontal ? 2 : 3, state, R, nullptr);
      // The gripper goes over the thumb in the same rectangle, so it must be drawn second or the
      // thumb would cover it.
      DrawThemeBackground(theme, ACanvas->Handle(), AHorizontal ? 8 : 9, 0, R, nullptr);
      break;
    case sbaPageUp:
    case sbaPageDown: {
      // Horizontal page areas use parts 4 and 5, vertical ones 6 and 7; page down on a vertical
      // bar gives 7.
      const int part = AHorizontal ? (APart == sbaPageUp ? 4 : 5) : (APart == sbaPageUp ? 6 : 7);
      DrawThemeBackground(theme, ACanvas->Handle(), part, state, R, nullptr);
      break;
    }
    default: break;
  }
}

void TuiWinXPLookAndFeelPainter::PaintSizeGrip(TuiCanvas* ACanvas, const TRect& R, TColor AColor) const {
  // The background is filled first in both branches, so the fallback is given clDefault in place
  // of AColor.
  ACanvas->FillRect(R, AColor);
  if (HTHEME theme = Theme(toScrollBar)) DrawThemeBackground(theme, ACanvas->Handle(), 10, 1, R, nullptr);
  else TuiStandardLookAndFeelPainter::PaintSizeGrip(ACanvas, R, clDefault);
}

void TuiWinXPLookAndFeelPainter::PaintNavigatorHeader(TuiCanvas* ACanvas, const TRect& R, const AnsiString& AText,
                                                      TuiBorders ANeighbors, const TuiViewParams& AViewParams,
                                                      Integer AArrows, Integer AArrowOffset,
                                                      const TuiDrawBackgroundEvent& AOnDrawBackground) const {
  // Reuses the header drawing with the whole of R as text area. The header counts as last when it
  // has no neighbour on the right, and the arrows follow so that they lie on top of it.
  PaintHeader(ACanvas, R, R, ANeighbors, uiBordersAll, bpsNormal, taCenter, vaCenter, false, false, AText,
              AViewParams.Font, AViewParams.TextColor, AViewParams.Color, AOnDrawBackground,
              !ANeighbors.Contains(bRight), false);
  DrawNavigatorArrows(ACanvas, R, AArrows, AArrowOffset, clWindowText);
}

void TuiWinXPLookAndFeelPainter::PaintToolButton(TuiCanvas* ACanvas, const TRect& R, TuiButtonPaintState AState) const {
  if (HTHEME theme = Theme(toToolBar))
    DrawThemeBackground(theme, ACanvas->Handle(), 1, kToolButtonStates[AState], R, nullptr);
  else
    TuiStandardLookAndFeelPainter::PaintToolButton(ACanvas, R, AState);
}

void TuiWinXPLookAndFeelPainter::DrawDividerBar(TuiCanvas* ACanvas, const TRect& R, const TuiViewParams& AViewParams,
                                                bool AHorizontal) const {
  TColor color;
  // Both the list view theme and the combo box colour are needed; if either is missing, the
  // classic bar is drawn instead.
  if (Theme(toListView) == nullptr || !ThemeColor(Theme(toComboBox), 1, 1, 3801, color)) {
    TuiStandardLookAndFeelPainter::DrawDividerBar(ACanvas, R, AViewParams, AHorizontal);
    return;
  }
  // A working copy, since R is const. It goes first to DrawDividerLines and then, in whatever form
  // that leaves it, to the fill.
  TRect r = R;
  DrawDividerLines(ACanvas, r, AHorizontal, color, color);
  FillViewParams(ACanvas, r, AViewParams);
}
