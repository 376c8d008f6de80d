/*
 * Breaks text into rows for a rectangle, places them and paints them with an optional selection
 * and ellipsis. The parameters are measured first, from a DC that already has the text's font
 * selected; breaking, aligning and painting then follow in that order with the same parameters,
 * because aligning can change the row height that painting uses. Rows point into the caller's text
 * instead of copying it, so the text must stay alive and unchanged until they are painted.
 */
#include "controls/framework/canvas/TextLayout.h"

#include <algorithm>
#include <cstring>

#include "controls/framework/canvas/Canvas.h"
#include "platform/gdi/GdiOwner.h"
#include "platform/gdi/Text.h"

namespace {

constexpr char kEllipsis[] = "...";
constexpr Integer kEllipsisLength = 3;
// The tabbed extent call answers in 16-bit words: longer texts go through DrawTextA.
constexpr Integer kTabbedExtentLimit = 4096;
// Counts measuring requests, those for empty text included. It is not reset here, so the cost of
// one layout is the difference between two readings.
std::size_t gExtentCalls = 0;

constexpr char CR = '\r', LF = '\n', TAB = '\t';

SIZE TextExtent(HDC DC, const char* AText, Integer ALength, bool AExpandTabs) {
  ++gExtentCalls;
  SIZE size{0, 0};
  if (ALength <= 0) return size;
  // The tabbed call packs width and height into one DWORD, hence the split below. The DrawTextA
  // branch gets the height from the result and the width from the calculated rectangle;
  // DT_SINGLELINE and DT_NOPREFIX keep line ends and ampersands from changing the measurement.
  if (!AExpandTabs) {
    GetTextExtentPoint32A(DC, AText, ALength, &size);
  } else if (ALength <= kTabbedExtentLimit) {
    const DWORD r = GetTabbedTextExtentA(DC, AText, ALength, 0, nullptr);
    size.cx = LOWORD(r);
    size.cy = HIWORD(r);
  } else {
    RECT rc{0, 0, 0, 0};
    size.cy = DrawTextA(DC, AText, ALength, &rc, DT_NOPREFIX | DT_CALCRECT | DT_EXPANDTABS | DT_SINGLELINE);
    size.cx = rc.right - rc.left;
  }
  return size;
}

Integer TextWidth(HDC DC, const char* AText, Integer ALength, bool AExpandTabs) {
  return TextExtent(DC, AText, ALength, AExpandTabs).cx;
}

// How many leading bytes of AText fit into AMaxWidth, and their width: a coarse halving, then a
// binary search that runs while lo <= hi, so that it always ends.
Integer EstimateFit(HDC DC, const TuiTextLayoutParams& AParams, const char* AText, Integer ALength, Integer AMaxWidth,
                    Integer& AWidth) {
  // AMaxWidth must be at least 1 because it is a divisor below; MakeRow ensures that. Example:
  // 1000 bytes measuring 6000 pixels against 100 give a ratio of 60, so the search is cut to 2 *
  // 1000 * 100 / 6000 = 33 bytes.
  AWidth = TextWidth(DC, AText, ALength, false);
  // Far wider than the rectangle (a long paragraph): the search covers only about two
  // rectangle widths of bytes at the text's average advance, so that every row of the paragraph
  // costs a logarithmic number of measurements rather than one per character.
  if (AWidth / AMaxWidth > 8)
    ALength = std::max<Integer>(1, static_cast<Integer>(2LL * ALength * AMaxWidth / AWidth));
  Integer n = ALength;
  AWidth = TextWidth(DC, AText, n, AParams.ExpandTabs);
  while (n > 1 && AWidth > AMaxWidth) {
    n /= 2;
    AWidth = TextWidth(DC, AText, n, AParams.ExpandTabs);
  }
  // The halving leaves n as a length that fits (or 1) and ALength as the upper end. When lo meets
  // hi the difference is forced to 0, which ends the search on that length even if it is too wide.
  Integer lo = n, hi = ALength, mid = n;
  bool measured = false;
  while (lo <= hi) {
    mid = (lo + hi) / 2;
    AWidth = TextWidth(DC, AText, mid, AParams.ExpandTabs);
    measured = true;
    const Integer diff = lo == hi ? 0 : AWidth - AMaxWidth;
    if (diff < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (diff == 0) break;
    }
  }
  if (!measured) return 1;
  // The search can stop one byte too far, so a length that is too wide is shortened by one and
  // measured again; AWidth must match the returned length, since MakeRow keeps adding to it.
  if (AWidth > AMaxWidth && mid > 1) {
    --mid;
    AWidth = TextWidth(DC, AText, mid, AParams.ExpandTabs);
  }
  return mid;
}

// The cast matters where char is signed: a break character of 0x80 or above would otherwise
// compare as negative and not match.
bool IsBreak(const TuiTextLayoutParams& AParams, char C) { return static_cast<Byte>(C) == AParams.BreakChar; }

// These two alignments fill the row's width by widening its breaks. In MakeRow they also turn on
// word breaking, rule out the ellipsis row and trim trailing breaks.
bool Stretches(const TuiTextLayoutParams& AParams) {
  return AParams.HorzAlignment == uitaJustify || AParams.HorzAlignment == uitaDistributeH;
}

// Cuts one row off the front of the text and moves ACursor and ALength past it and its line end.
// With ALength above 0 at least one byte is consumed, which is what lets the caller's loop finish.
void MakeRow(HDC DC, const char*& ACursor, Integer& ALength, Integer AWidth, bool ALastRow,
             const TuiTextLayoutParams& AParams, TuiTextRowData& ARow) {
  ARow = TuiTextRowData{};
  if (ACursor == nullptr) return;
  Integer width = 0;
  const Integer fit = EstimateFit(DC, AParams, ACursor, ALength, std::max<Integer>(AWidth, 1), width);
  Integer lastBreak = -1;
  const bool canBreak = !AParams.SingleLine && (AParams.WordBreak || Stretches(AParams));
  const bool charBreak = canBreak && AParams.CharBreak;
  const bool ellipsisRow = ALastRow && AParams.EndEllipsis && !AParams.WholeRows && !AParams.NoClip && !Stretches(AParams);
  // When nothing needs measuring, the row runs to the next CR or LF however wide it gets.
  const bool measures = canBreak || ellipsisRow || AParams.SingleLine;
  ARow.Length = 0;
  for (Integer i = 0; i < ALength; ++i) {
    const char c = ACursor[i];
    ARow.Length = i + 1;
    if (IsBreak(AParams, c) || c == TAB) {
      ++ARow.BreakCount;
      lastBreak = i;
    } else if ((c == CR || c == LF) && !ellipsisRow && !AParams.SingleLine) {
      ARow.Length = i;
      // A row that ends its paragraph is not stretched under justify; a zero count tells the
      // painter so.
      if (AParams.HorzAlignment == uitaJustify) ARow.BreakCount = 0;
      break;
    }
    // The first fit bytes are already covered by width, so measuring resumes at byte fit. With
    // tabs the whole prefix is measured again, because a tab's width depends on where it starts.
    if (!measures || i < fit) continue;
    if (AParams.ExpandTabs) width = TextWidth(DC, ACursor, i + 1, true);
    else width += TextWidth(DC, ACursor + i, 1, false);
    if (width <= AWidth) continue;
    // Length already includes the byte that crossed the edge. The row therefore measures wider
    // than the rectangle, and that is how the painter knows an ellipsis is needed.
    if (ellipsisRow || AParams.SingleLine) break;
    // The break stays at the end of this row. With no break so far and no character breaking, the
    // loop goes on, so an overlong word sticks out and the row ends at the next break.
    if (lastBreak >= 0) {
      ARow.Length = lastBreak + 1;
      break;
    }
    if (charBreak) {
      // A first character that is too wide on its own still forms a row of one byte; a length of 0
      // would not advance the text.
      if (i > 0) ARow.Length = i;
      break;
    }
  }
  ARow.Text = ACursor;
  // Trailing breaks would take a share of the stretch and leave a ragged right edge, so they leave
  // both the length and the count.
  if (Stretches(AParams))
    while (ARow.Length > 0 && (IsBreak(AParams, ACursor[ARow.Length - 1]) || ACursor[ARow.Length - 1] == TAB)) {
      --ARow.Length;
      if (ARow.BreakCount > 0) --ARow.BreakCount;
    }
  const SIZE size = TextExtent(DC, ACursor, ARow.Length, AParams.ExpandTabs);
  ARow.Width = size.cx;
  ARow.Height = size.cy;
  Integer consumed = ARow.Length;
  auto skip = [&](auto AWhich, bool AAll) {
    while (consumed < ALength && AWhich(ACursor[consumed])) {
      ++consumed;
      if (!AAll) return true;
    }
    return false;
  };
  // The order matters: the remaining breaks, then at most one tab, one CR and one LF. CR LF thus
  // ends a single row, while a second line end stays behind and produces an empty row.
  skip([&](char c) { return IsBreak(AParams, c); }, true);
  skip([](char c) { return c == TAB; }, false);
  const bool skippedCR = skip([](char c) { return c == CR; }, false);
  skip([](char c) { return c == LF; }, false);
  ACursor += consumed;
  ALength -= consumed;
  // Covers a row cut at a word break just before the CR, and the last row of the text, neither of
  // which passed through the line-end branch above.
  if (AParams.HorzAlignment == uitaJustify && (skippedCR || ALength == 0)) ARow.BreakCount = 0;
}

}  // namespace

std::size_t uiTextLayoutExtentCalls() { return gExtentCalls; }

TuiTextLayoutParams uiMeasureTextParams(HDC DC, DWORD AFlags) {
  TuiTextLayoutParams p;
  TEXTMETRICA tm;
  GetTextMetricsA(DC, &tm);
  p.TextHeight = tm.tmHeight;
  p.ExternalLeadingOn = (AFlags & uitfExternalLeading) != 0;
  p.ExternalLeading = p.ExternalLeadingOn ? tm.tmExternalLeading : 0;
  p.RowHeight = p.TextHeight + p.ExternalLeading;
  p.EndEllipsis = (AFlags & uitfEndEllipsis) != 0;
  if (p.EndEllipsis) p.EllipsisWidth = TextWidth(DC, kEllipsis, kEllipsisLength, false);
  p.BreakChar = tm.tmBreakChar;
  // The horizontal alignment sits in the lowest three bits and the vertical one in bits 4 and 5:
  // flags of 0x25 give 5 and 2.
  p.HorzAlignment = static_cast<Byte>(AFlags & 0x7);
  p.VertAlignment = static_cast<Byte>((AFlags >> 4) & 0x3);
  p.WordBreak = (AFlags & uitfWordBreak) != 0;
  p.SingleLine = (AFlags & uitfSingleLine) != 0;
  p.ExpandTabs = (AFlags & uitfExpandTabs) != 0;
  p.WholeRows = (AFlags & uitfWholeRows) != 0;
  p.NoClip = (AFlags & uitfNoClip) != 0;
  p.Flag10000 = (AFlags & uitfFlag10000) != 0;
  p.KeepLeft = (AFlags & uitfKeepLeft) != 0;
  p.KeepTop = (AFlags & uitfKeepTop) != 0;
  // Text is single-byte here: no far-east locale turns character breaking on.
  p.CharBreak = (AFlags & uitfCharBreak) != 0;
  p.Flag200000 = (AFlags & uitfFlag200000) != 0;
  p.RowCountOnly = (AFlags & uitfRowCountOnly) != 0;
  p.MaxCharWidth = tm.tmMaxCharWidth;
  p.CharSet = tm.tmCharSet;
  return p;
}

TuiTextLayoutParams uiMeasureTextParamsOnCanvas(TCanvas* ACanvas, DWORD AFlags) {
  return uiMeasureTextParams(ACanvas->Handle(), AFlags);
}

// Returns false only when the row limit was reached with text left over and neither SingleLine nor
// RowCountOnly is set; rows dropped for lack of height still give true. Null or empty text gives
// no rows, except that empty text in the shortcut below gives one row of zero size.
bool uiBreakTextIntoRows(HDC DC, const char* AText, const TRect& R, Integer AMaxRowCount, Integer& ARowCount,
                         TuiTextRows& ARows, TuiTextLayoutParams& AParams) {
  ARows.clear();
  ARowCount = 0;
  if (AText == nullptr) return true;
  Integer length = static_cast<Integer>(std::strlen(AText));
  if (AParams.RowCountOnly && AParams.SingleLine) {
    TuiTextRowData row;
    row.Text = AText;
    row.Length = length;
    const SIZE size = TextExtent(DC, AText, length, AParams.ExpandTabs);
    row.Width = size.cx;
    row.Height = size.cy;
    ARows.push_back(row);
    ARowCount = 1;
    return true;
  }
  const Integer width = R.right - R.left, height = R.bottom - R.top;
  Integer accumulated = 0;
  const char* cursor = AText;
  bool last = false;
  while (length > 0 && !last) {
    ++ARowCount;
    accumulated += AParams.RowHeight;
    // Other vertical alignments need all rows before they can be placed, so only the row limit
    // stops them. For top alignment with a row height of 13 and a height of 30, the third row is
    // the last (39 > 30) and is partly visible; with WholeRows the second is (26 + 13 > 30).
    if (AParams.SingleLine) last = true;
    else if (AParams.VertAlignment != uitaTop || AParams.RowCountOnly)
      last = AMaxRowCount > 0 && ARowCount >= AMaxRowCount;
    else if (!AParams.WholeRows || AParams.NoClip)
      last = accumulated > height;
    else
      last = accumulated + AParams.RowHeight > height;
    // Growing may move the rows, so the reference is taken afterwards. The spare entries are cut
    // off after the loop.
    if (static_cast<Integer>(ARows.size()) < ARowCount) ARows.resize(ARows.size() + 4);
    TuiTextRowData& row = ARows[ARowCount - 1];
    const Integer offset = static_cast<Integer>(cursor - AText);
    MakeRow(DC, cursor, length, width, last, AParams, row);
    // Set after MakeRow, which resets the row; the offset itself is taken before, because MakeRow
    // moves the cursor.
    row.StartOffset = offset;
    if (length == 0) last = true;
    if (AMaxRowCount > 0 && ARowCount >= AMaxRowCount) break;
  }
  ARows.resize(ARowCount);
  return AParams.SingleLine || AParams.RowCountOnly || AMaxRowCount <= 0 || ARowCount < AMaxRowCount || length == 0;
}

bool uiBreakTextIntoRowsOnCanvas(TCanvas* ACanvas, const char* AText, const TRect& R, Integer AMaxRowCount,
                                 Integer& ARowCount, TuiTextRows& ARows, TuiTextLayoutParams& AParams) {
  ARows.clear();
  return uiBreakTextIntoRows(ACanvas->Handle(), AText, R, AMaxRowCount, ARowCount, ARows, AParams);
}

// Needs the row widths found while breaking. For distributed rows it also overwrites
// AParams.RowHeight, which the painter then uses for its row bands.
void uiAlignTextRows(HDC, const TRect& R, TuiTextLayoutParams& AParams, TuiTextRows& ARows, Integer ARowCount) {
  ARowCount = std::min<Integer>(ARowCount, static_cast<Integer>(ARows.size()));
  Integer extra = 0;
  if (AParams.VertAlignment == uitaDistributeV && ARowCount > 1) {
    const Integer gap = R.bottom - R.top - AParams.TextHeight;
    // Rows are only spread apart, not squeezed. Four rows of text height 13 in a height of 102
    // leave a gap of 89: steps of 29 with 2 pixels over, given to the first steps. The tops are 0,
    // 30, 60 and 89, and the last row ends at 102.
    if (AParams.TextHeight < static_cast<double>(gap) / (ARowCount - 1)) {
      AParams.RowHeight = gap / (ARowCount - 1);
      extra = gap % (ARowCount - 1);
    }
  }
  Integer top;
  switch (AParams.VertAlignment) {
    case uitaCenterV: top = R.top + (R.bottom - R.top - ARowCount * AParams.RowHeight) / 2; break;
    // The leading below the last row is not counted, so its text rests on the bottom edge.
    case uitaBottom: top = R.bottom - ARowCount * AParams.RowHeight + AParams.ExternalLeading; break;
    default: top = R.top; break;
  }
  // Centred or bottom-aligned text taller than the rectangle would start above it; this keeps the
  // first row visible. KeepLeft does the same for wide rows.
  if (AParams.KeepTop) top = std::max(top, R.top);
  for (Integer i = 0; i < ARowCount; ++i) {
    TuiTextRowData& row = ARows[i];
    switch (AParams.HorzAlignment) {
      case uitaCenterH: row.Left = R.left + (R.right - R.left - row.Width) / 2; break;
      case uitaRight: row.Left = R.right - row.Width; break;
      default: row.Left = R.left; break;
    }
    if (AParams.KeepLeft) row.Left = std::max(row.Left, R.left);
    row.Top = top;
    top += AParams.RowHeight;
    if (extra > 0) {
      ++top;
      --extra;
    }
  }
}

TRect uiTextAreaRect(const TRect& R, const TuiTextLayoutParams&, Integer ALeftIndent, Integer ARightIndent) {
  TRect r = R;
  r.left += ALeftIndent;
  r.right -= ARightIndent;
  return r;
}

Integer uiWidestTextRow(const TuiTextRows& ARows, Integer ARowCount) {
  Integer widest = 0;
  const Integer n = std::min<Integer>(ARowCount, static_cast<Integer>(ARows.size()));
  for (Integer i = 0; i < n; ++i) widest = std::max(widest, ARows[i].Width);
  return widest;
}

namespace {

// Offset of byte AOffset within a row, in pixels.
Integer RowOffsetX(HDC DC, const TuiTextRowData& ARow, Integer AOffset) {
  if (AOffset <= 0) return 0;
  ++gExtentCalls;
  std::vector<INT> dx(ARow.Length);
  INT fit = 0;
  SIZE size{};
  if (!GetTextExtentExPointA(DC, ARow.Text, ARow.Length, 0x7FFFFFFF, &fit, dx.data(), &size)) return 0;
  return dx[std::min(AOffset, ARow.Length) - 1];
}

void DrawEllipsis(HDC DC, const TRect& AClip, const TuiTextRowData& ARow, const TuiTextLayoutParams& AParams,
                  Integer ARowWidth) {
  const Integer x = AClip.left + ARowWidth;
  if (x >= AClip.right) return;
  const bool clip = !AParams.NoClip && x + AParams.EllipsisWidth > AClip.right;
  ExtTextOutA(DC, x, ARow.Top, clip ? UINT(ETO_CLIPPED) : 0u, &AClip, kEllipsis, kEllipsisLength, nullptr);
}

void DrawRowText(HDC DC, const TuiTextRowData& ARow, Integer ALength, const TuiTextLayoutParams& AParams) {
  // Tab stops count from the row's left edge, which matches the measuring call and keeps drawn and
  // measured widths equal.
  if (AParams.ExpandTabs) TabbedTextOutA(DC, ARow.Left, ARow.Top, ARow.Text, ALength, 0, nullptr, ARow.Left);
  else TextOutA(DC, ARow.Left, ARow.Top, ARow.Text, ALength);
}

// Saves the clip region of DC and puts it back when the scope ends.
class TClipKeeper {
 public:
  // GetClipRgn fills an existing region, so one is created first. A result other than 1 makes the
  // destructor select null, which removes the clip.
  explicit TClipKeeper(HDC DC) : FDC(DC), FRegion(CreateRectRgn(0, 0, 0, 0)) {
    FHad = GetClipRgn(DC, FRegion.get()) == 1;
  }
  ~TClipKeeper() { SelectClipRgn(FDC, FHad ? FRegion.get() : nullptr); }
  TClipKeeper(const TClipKeeper&) = delete;
  TClipKeeper& operator=(const TClipKeeper&) = delete;

 private:
  HDC FDC;
  TGdiObject<HRGN> FRegion;
  bool FHad = false;
};

}  // namespace

void uiPaintTextRowsHighlighted(HDC DC, const TRect& R, const TuiTextLayoutParams& AParams, const TuiTextRows& ARows,
                                Integer ARowCount, Integer ASelStart, Integer ASelLength, TColor ASelBkColor,
                                TColor ASelTextColor, bool AForceEndEllipsis) {
  const int oldMode = SetBkMode(DC, TRANSPARENT);
  // The selections are cut out of the clip row by row; the caller gets its clip back.
  TClipKeeper callerClip(DC);
  TGdiObject<HBRUSH> selBrush;
  // With clNone there is no brush: selected text changes colour but gets no background.
  if (ASelLength > 0 && ASelBkColor != clNone) selBrush.reset(CreateSolidBrush(ColorToRGB(ASelBkColor)));
  TRect clip = R;
  const Integer count = std::min<Integer>(ARowCount, static_cast<Integer>(ARows.size()));
  const Integer width = R.right - R.left;
  for (Integer i = 0; i < count; ++i) {
    const TuiTextRowData& row = ARows[i];
    const bool lastRow = i == count - 1;
    clip.top = row.Top;
    clip.bottom = row.Top + AParams.RowHeight;
    if (row.Length == 0) {
      if (lastRow && AForceEndEllipsis && AParams.EndEllipsis) DrawEllipsis(DC, clip, row, AParams, row.Width);
      continue;
    }
    // The last row is judged by the count passed in. AForceEndEllipsis lets the caller ask for an
    // ellipsis even though the row itself fits.
    bool ellipsis = AParams.EndEllipsis && lastRow && (AForceEndEllipsis || row.Width > width);
    const bool justify = !ellipsis && Stretches(AParams) && row.Width < width && row.BreakCount > 0;
    // A row of 170 pixels in a width of 200 with 3 breaks spreads 30 pixels, 10 to each. The
    // setting stays on the DC, so it is reset after the row.
    if (justify) SetTextJustification(DC, width - row.Width, row.BreakCount);
    std::unique_ptr<TClipKeeper> rowClip;
    const bool inside = row.Left >= R.left && row.Left + row.Width <= R.right && clip.top >= R.top &&
                        clip.bottom <= R.bottom;
    // Only a row that sticks out of R pays for its own clip. That keeper lasts until the end of
    // this pass, so it also undoes the row's selection cut-out.
    if (!AParams.NoClip && !inside) {
      rowClip = std::make_unique<TClipKeeper>(DC);
      IntersectClipRect(DC, R.left, std::max(clip.top, R.top), R.right, std::min(clip.bottom, R.bottom));
    }
    TuiTextRowData shown = row;
    if (ellipsis) {
      const Integer space = std::max<Integer>(width - AParams.EllipsisWidth, 0);
      INT fit = 0;
      SIZE size{};
      ++gExtentCalls;
      // At least one byte is shown, even if the rectangle is narrower than the ellipsis.
      if (!GetTextExtentExPointA(DC, row.Text, row.Length, space, &fit, nullptr, &size) || fit < 1) fit = 1;
      shown.Length = fit;
      shown.Width = TextWidth(DC, row.Text, fit, AParams.ExpandTabs);
    }
    // The selected part, drawn first in its colours and then kept from the normal drawing.
    if (ASelLength > 0) {
      // Turns the selection into offsets within the row. For a row starting at 10 with 8 bytes
      // shown, a selection of 10 bytes from 14 gives s = 4 and e = 8; a row outside the selection
      // gives s >= e.
      const Integer s = std::max(ASelStart, row.StartOffset) - row.StartOffset;
      const Integer e = std::min(ASelStart + ASelLength, row.StartOffset + shown.Length) - row.StartOffset;
      if (s < e) {
        const Integer x1 = RowOffsetX(DC, shown, s), x2 = RowOffsetX(DC, shown, e);
        TRect sel{shown.Left + x1, clip.top, shown.Left + x2, clip.bottom};
        // For such text the selection is mirrored within the row: offsets 20 to 50 in a width of
        // 80 become 30 to 60.
        if (IsSpecialCharsetText(AParams.CharSet, AnsiString(row.Text, row.Length)))
          sel = TRect{shown.Left + shown.Width - x2, clip.top, shown.Left + shown.Width - x1, clip.bottom};
        if (sel.right > sel.left) {
          const COLORREF oldColor = SetTextColor(DC, ColorToRGB(ASelTextColor));
          {
            TClipKeeper keep(DC);
            IntersectClipRect(DC, sel.left, sel.top, sel.right, sel.bottom);
            if (selBrush) FillRect(DC, &sel, selBrush.get());
            // The whole row is drawn and the clip picks out the selected part, so its characters
            // stand exactly where the normal drawing puts them.
            DrawRowText(DC, shown, shown.Length, AParams);
          }
          // The selection reaches the shortened row's end: its ellipsis goes in the selection colour.
          if (ellipsis && e == shown.Length) {
            DrawEllipsis(DC, clip, row, AParams, shown.Width);
            // Cleared so that the normal pass does not draw it a second time.
            ellipsis = false;
          }
          SetTextColor(DC, oldColor);
          // Must follow the inner scope, whose keeper would otherwise restore the clip and lose
          // this exclusion.
          ExcludeClipRect(DC, sel.left, sel.top, sel.right, sel.bottom);
        }
      }
    }
    DrawRowText(DC, shown, shown.Length, AParams);
    if (ellipsis) DrawEllipsis(DC, clip, row, AParams, shown.Width);
    if (justify) SetTextJustification(DC, 0, 0);
  }
  SetBkMode(DC, oldMode);
}
