/*
 * Paints the text editor when its inner edit does not show, and tells whether a hint is needed for
 * text that does not fit. Painting draws the background, then the text, then the focus rectangle.
 * The text is laid out on first need and kept in TextLayout until its Initialized flag is cleared,
 * so a change of text, bounds, flags or selection has to clear it to become visible. Moving the
 * view shifts the kept layout instead of making it again, while the hint test makes a layout of
 * its own and leaves the kept one alone.
 */
#include "controls/editors/text/TextEditViewInfo.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "controls/editors/painting/EditBackground.h"

DEFINE_METACLASS(TuiCustomTextEditViewInfo)

namespace {
constexpr Integer kViewVertBits = uitfCenterV | uitfBottom;

// The single-line flag wins: with both set the text does not wrap.
bool WordWrapped(Integer AFlags) { return (AFlags & uitfWordBreak) != 0 && (AFlags & uitfSingleLine) == 0; }
}  // namespace

void TuiCustomTextEditViewInfo::PaintBackground(TuiCanvas* ACanvas) {
  Integer comboKind = 0;
  // The background routine gets 0 for no combo look, 1 for kinds with an inner edit and 2 for the
  // painted ones.
  if (ComboLook) comboKind = (EditingKind == tekFixedList || EditingKind == tekNoEdit) ? 2 : 1;
  DrawEditBackground(ACanvas, this, !(IsBackgroundTransparent() || SelectionBar), comboKind);
  TRect R = InnerArea;
  if (!InPlace) {
    const bool frameless = (NativeStyle && !SelectionBar) || IsBackgroundTransparent() || EditingKind == tekNoEdit;
    if (!frameless) ACanvas->FrameRect(R, InteriorColor);
    // The area shrinks by a pixel even when no frame is drawn, so the content lies in the same
    // place either way.
    InflateRect(&R, -1, -1);
  }
  if (CustomDrawn && CustomDrawHandler) {
    CustomDrawHandler(ACanvas, R);
  } else {
    if (SelectionBar) ACanvas->FillRect(R, clHighlight);
    // A visible inner edit shows the text itself, so it is painted here just for a copy, without
    // an editor, or while the inner edit is hidden.
    if (PaintsAsCopy || Edit == nullptr || !InnerEditVisible) PaintDisplayText(ACanvas);
  }
  if (InnerEditVisible || !Focused || InPlace || PopupShown) return;
  ACanvas->Font()->SetColor(SelectionBar ? clHighlightText : clBtnText);
  ACanvas->Brush()->SetColor(SelectionBar ? clHighlight : InteriorColor);
  ACanvas->DrawFocusRect(R);
}

void TuiCustomTextEditViewInfo::LayOutText(TuiCanvas* ACanvas) {
  TuiTextOutData& d = TextLayout;
  // Set before the early returns, so an empty text or area is not laid out again at each paint; a
  // RowCount of 0 tells the painter to stop.
  d.Initialized = true;
  d.RowCount = 0;
  d.Rows.clear();
  d.EndEllipsis = false;
  if (DisplayText.empty()) return;
  d.Params = uiMeasureTextParamsOnCanvas(ACanvas->Canvas(), static_cast<DWORD>(TextFlags));
  d.Rect = uiTextAreaRect(TextBounds, d.Params, 0, 0);
  if (IsRectEmpty(&d.Rect)) return;
  const bool complete = uiBreakTextIntoRowsOnCanvas(ACanvas->Canvas(), DisplayText.c_str(), d.Rect, LineLimit,
                                                    d.RowCount, d.Rows, d.Params);
  d.EndEllipsis = !complete;
  if (d.RowCount == 0) return;
  // Below the row limit, or without one, no ellipsis is drawn even if the break was incomplete.
  if (LineLimit <= 0 || d.RowCount < LineLimit) {
    d.EndEllipsis = false;
  } else {
    d.RowCount = LineLimit;
    d.Rows.resize(static_cast<std::size_t>(LineLimit));
    d.EndEllipsis = !complete && (TextFlags & uitfEndEllipsis) != 0 && (TextFlags & uitfWholeRows) != 0 &&
                    (TextFlags & uitfSingleLine) == 0;
  }
  // Aligned after the cut to LineLimit, so the rows that were dropped do not affect the placing.
  uiAlignTextRows(ACanvas->Handle(), d.Rect, d.Params, d.Rows, d.RowCount);
  // A selection outside the text shows nothing; one running past its end stops there.
  const Integer length = static_cast<Integer>(DisplayText.size());
  d.SelStart = SelectionStart;
  d.SelLength = SelectionLength;
  // In a text of 10 characters, a selection starting at 7 with length 5 is cut to 3.
  if (d.SelStart < 0 || d.SelStart > length) d.SelLength = 0;
  else d.SelLength = std::clamp<Integer>(d.SelLength, 0, length - d.SelStart);
  d.SelBackgroundColor = SelectionBackgroundColor;
  d.SelTextColor = SelectionTextColor;
}

void TuiCustomTextEditViewInfo::PaintDisplayText(TuiCanvas* ACanvas) {
  if (DisplayText.empty()) return;
  // The font has to be selected before the layout, which measures with the canvas's current font.
  if (Font) ACanvas->SetFont(Font);
  ACanvas->Font()->SetColor(SelectionBar ? clHighlightText : TextColor);
  PrepareTextMeasuring(ACanvas);
  if (!TextLayout.Initialized) LayOutText(ACanvas);
  const TuiTextOutData& d = TextLayout;
  if (d.RowCount == 0) return;
  uiPaintTextRowsHighlighted(ACanvas->Handle(), d.Rect, d.Params, d.Rows, d.RowCount, d.SelStart, d.SelLength,
                             d.SelBackgroundColor, d.SelTextColor, d.EndEllipsis);
}

Integer TuiCustomTextEditViewInfo::GetTextBaseline() {
  TuiScreenCanvas canvas;
  const Integer h = canvas.FontHeight(Font);
  switch (VertAlignment) {
    case taTopJustify:
      return TextBounds.top + h - 1;
    case taBottomJustify:
      return TextBounds.bottom - 1;
    default:
      // The line is centred and its last row taken: with top 2, bottom 22 and a height of 14 this
      // gives 2 + 3 + 14 - 1 = 18.
      return TextBounds.top + (TextBounds.bottom - TextBounds.top - h) / 2 + h - 1;
  }
}

void TuiCustomTextEditViewInfo::ShiftBy(Integer DX, Integer DY) {
  TuiCustomEditViewInfo::ShiftBy(DX, DY);
  OffsetRect(&TextBounds, DX, DY);
  // Without a layout there is nothing more to move. The rows hold absolute positions, so they must
  // move with the rectangle or the text would be painted at its old place.
  if (!TextLayout.Initialized) return;
  OffsetRect(&TextLayout.Rect, DX, DY);
  for (TuiTextRowData& row : TextLayout.Rows) {
    row.Left += DX;
    row.Top += DY;
  }
}

bool TuiCustomTextEditViewInfo::NeedsTextHint(TCanvas* ACanvas, const TPoint& P, const TRect& R, bool& AIsMultiLine,
                                              AnsiString& AText, TRect& AHintRect) {
  // P and R are relative to the corner of OuterRect, so both are moved by it before being compared
  // with TextBounds.
  const TPoint origin{OuterRect.left, OuterRect.top};
  TRect area = TextBounds;
  if (!IsRectEmpty(&R)) {
    TRect moved = R;
    OffsetRect(&moved, origin.x, origin.y);
    IntersectRect(&area, &moved, &TextBounds);
  }
  const TPoint at{P.x + origin.x, P.y + origin.y};
  if (!PtInRect(&area, at)) return false;
  if (Font) ACanvas->SetFont(Font);
  const bool wrapped = WordWrapped(TextFlags);
  const DWORD flags = static_cast<DWORD>((TextFlags & ~kViewVertBits) | uitfFlag200000);
  TuiTextLayoutParams params = uiMeasureTextParamsOnCanvas(ACanvas, flags);
  // Unwrapped text gets practically unlimited width, so its rows show their full length; wrapped
  // text breaks at the visible width. Height is open in both cases, and overflow is found from the
  // rows' bottoms below.
  const TRect layoutRect{area.left, area.top, wrapped ? area.right : INT_MAX / 2, INT_MAX / 2};
  TuiTextRows rows;
  Integer rowCount = 0;
  bool fits = uiBreakTextIntoRowsOnCanvas(ACanvas, DisplayText.c_str(), layoutRect, LineLimit, rowCount, rows, params);
  uiAlignTextRows(ACanvas->Handle(), layoutRect, params, rows, rowCount);
  const Integer lineHeight = ACanvas->TextHeight("Zg");
  const Integer areaWidth = area.right - area.left;
  Integer bottom = area.top;
  for (Integer i = 0; fits && i < rowCount; ++i) {
    // Trailing spaces are dropped before measuring, so a row that runs over by blanks alone asks
    // for no hint.
    AnsiString row(rows[i].Text, static_cast<std::size_t>(rows[i].Length));
    while (!row.empty() && row.back() == ' ') row.pop_back();
    const Integer width = row.empty() ? 0 : ACanvas->TextWidth(row);
    const Integer height = row.empty() ? lineHeight : rows[i].Height;
    if (width > areaWidth || rows[i].Left + width > area.right) fits = false;
    bottom = std::max(bottom, rows[i].Top + height);
  }
  if (bottom > area.bottom) fits = false;
  if (fits) return false;
  AIsMultiLine = wrapped;
  AText = DisplayText;
  AHintRect = TextBounds;
  OffsetRect(&AHintRect, origin.x, origin.y);
  return true;
}
