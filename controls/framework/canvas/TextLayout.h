#pragma once
// Multi-line text laid out in rows inside a rectangle and drawn, with what DrawTextA lacks:
// justified and distributed rows, vertically distributed rows, an end ellipsis on the last visible
// row only, a highlighted byte range in its own colours, whole-row layout and character breaking.
// Rows point into the caller's text, which must outlive them. Lengths and offsets are in bytes.
#include <vector>

#include "platform/forms/Canvas.h"
#include "platform/gdi/Gdi.h"

// Text-output flags.
inline constexpr DWORD uitfCenterH = 0x1, uitfRight = 0x2, uitfJustify = 0x3, uitfDistributeH = 0x4,
                       uitfCenterV = 0x10, uitfBottom = 0x20, uitfDistributeV = 0x30, uitfKeepLeft = 0x40,
                       uitfKeepTop = 0x80, uitfWordBreak = 0x100, uitfSingleLine = 0x200, uitfExpandTabs = 0x400,
                       uitfEndEllipsis = 0x800, uitfExternalLeading = 0x2000, uitfWholeRows = 0x4000,
                       uitfNoClip = 0x8000, uitfFlag10000 = 0x10000, uitfCharBreak = 0x20000,
                       uitfRowCountOnly = 0x100000, uitfFlag200000 = 0x200000;

// Horizontal alignment values (bits 0-2) and vertical ones (bits 4-5 shifted down).
enum : Byte { uitaLeft = 0, uitaCenterH = 1, uitaRight = 2, uitaJustify = 3, uitaDistributeH = 4 };
enum : Byte { uitaTop = 0, uitaCenterV = 1, uitaBottom = 2, uitaDistributeV = 3 };

struct TuiTextLayoutParams {
  Integer TextHeight = 0;
  Integer ExternalLeading = 0;
  Integer RowHeight = 0;
  Integer EllipsisWidth = 0;
  Byte BreakChar = 0;
  Byte HorzAlignment = 0;
  Byte VertAlignment = 0;
  bool WordBreak = false, SingleLine = false, ExpandTabs = false, EndEllipsis = false, ExternalLeadingOn = false,
       WholeRows = false, NoClip = false, Flag10000 = false, KeepLeft = false, KeepTop = false, CharBreak = false,
       Flag200000 = false, RowCountOnly = false;
  Integer MaxCharWidth = 0;
  Byte CharSet = 0;
};

struct TuiTextRowData {
  const char* Text = nullptr;
  Integer Length = 0;
  Integer Width = 0, Height = 0;
  Integer BreakCount = 0;
  Integer Left = 0, Top = 0;
  Integer StartOffset = 0;
};
using TuiTextRows = std::vector<TuiTextRowData>;

TuiTextLayoutParams uiMeasureTextParams(HDC DC, DWORD AFlags);
TuiTextLayoutParams uiMeasureTextParamsOnCanvas(TCanvas* ACanvas, DWORD AFlags);
// False when the rows stopped at AMaxRowCount (> 0) with text left over.
bool uiBreakTextIntoRows(HDC DC, const char* AText, const TRect& R, Integer AMaxRowCount, Integer& ARowCount,
                         TuiTextRows& ARows, TuiTextLayoutParams& AParams);
bool uiBreakTextIntoRowsOnCanvas(TCanvas* ACanvas, const char* AText, const TRect& R, Integer AMaxRowCount,
                                 Integer& ARowCount, TuiTextRows& ARows, TuiTextLayoutParams& AParams);
void uiAlignTextRows(HDC DC, const TRect& R, TuiTextLayoutParams& AParams, TuiTextRows& ARows, Integer ARowCount);
TRect uiTextAreaRect(const TRect& R, const TuiTextLayoutParams& AParams, Integer ALeftIndent, Integer ARightIndent);
void uiPaintTextRowsHighlighted(HDC DC, const TRect& R, const TuiTextLayoutParams& AParams, const TuiTextRows& ARows,
                                Integer ARowCount, Integer ASelStart, Integer ASelLength, TColor ASelBkColor,
                                TColor ASelTextColor, bool AForceEndEllipsis);
Integer uiWidestTextRow(const TuiTextRows& ARows, Integer ARowCount);

// How many text extents the layout has measured so far (for checking its cost).
std::size_t uiTextLayoutExtentCalls();
