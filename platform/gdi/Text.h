#pragma once
// Fonts, text output, text layout in rectangles and enhanced metafiles. Text in the 8-bit calls is
// code page 1251; it becomes Unicode only to find glyphs.
#include <functional>

#include "platform/gdi/TextTypes.h"

// ---- fonts ----
HFONT CreateFontIndirectW(const LOGFONTW* lf);
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* tm);
inline BOOL GetTextMetrics(HDC dc, TEXTMETRICA* tm) { return GetTextMetricsA(dc, tm); }
UINT GetOutlineTextMetricsA(HDC dc, UINT size, OUTLINETEXTMETRICA* otm);
int GetTextFaceA(HDC dc, int size, char* face);
BOOL GetCharWidth32A(HDC dc, UINT first, UINT last, INT* widths);
BOOL GetCharWidth32W(HDC dc, UINT first, UINT last, INT* widths);
inline BOOL GetCharWidthA(HDC dc, UINT first, UINT last, INT* widths) { return GetCharWidth32A(dc, first, last, widths); }
inline BOOL GetCharWidth(HDC dc, UINT first, UINT last, INT* widths) { return GetCharWidth32A(dc, first, last, widths); }
BOOL GetCharABCWidthsA(HDC dc, UINT first, UINT last, ABC* abc);
BOOL GetCharABCWidthsW(HDC dc, UINT first, UINT last, ABC* abc);
// GGO_METRICS only: the black box and origin of the glyph (a null buffer of size 0).
DWORD GetGlyphOutlineW(HDC dc, UINT ch, UINT format, GLYPHMETRICS* gm, DWORD size, void* buffer, const MAT2* mat);
DWORD GetGlyphOutlineA(HDC dc, UINT ch, UINT format, GLYPHMETRICS* gm, DWORD size, void* buffer, const MAT2* mat);
// The face name of the built-in test face: fixed advances and box glyphs, the same on every machine.
constexpr const char* kGdiTestFaceName = "GdiTestFace";

// ---- font enumeration ----
constexpr DWORD RASTER_FONTTYPE = 0x1, DEVICE_FONTTYPE = 0x2, TRUETYPE_FONTTYPE = 0x4;
using FONTENUMPROCA = int (*)(const LOGFONTA* lf, const TEXTMETRICA* tm, DWORD fontType, LPARAM data);
// Calls proc once for each face family there is to choose from: the classic names, which map to
// installed faces, then the installed scalable families not among them, sorted. With family
// set, only that family (when there is one). Stops when proc returns 0; returns the last answer
// (0 when proc was never called).
int EnumFontFamiliesA(HDC dc, const char* family, FONTENUMPROCA proc, LPARAM data);
inline int EnumFontFamilies(HDC dc, const char* family, FONTENUMPROCA proc, LPARAM data) {
  return EnumFontFamiliesA(dc, family, proc, data);
}

// ---- text ----
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);
int SetTextCharacterExtra(HDC dc, int extra);
int GetTextCharacterExtra(HDC dc);
BOOL SetTextJustification(HDC dc, int extra, int breaks);
BOOL TextOutA(HDC dc, int x, int y, const char* s, int n);
BOOL TextOutW(HDC dc, int x, int y, const WCHAR* s, int n);
inline BOOL TextOut(HDC dc, int x, int y, const char* s, int n) { return TextOutA(dc, x, y, s, n); }
BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, const char* s, UINT n, const INT* dx);
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, const WCHAR* s, UINT n, const INT* dx);
inline BOOL ExtTextOut(HDC dc, int x, int y, UINT o, const RECT* r, const char* s, UINT n, const INT* dx) {
  return ExtTextOutA(dc, x, y, o, r, s, n, dx);
}
LONG TabbedTextOutA(HDC dc, int x, int y, const char* s, int n, int tabs, const INT* positions, int origin);
LONG TabbedTextOutW(HDC dc, int x, int y, const WCHAR* s, int n, int tabs, const INT* positions, int origin);
DWORD GetTabbedTextExtentA(HDC dc, const char* s, int n, int tabs, const INT* positions);
DWORD GetTabbedTextExtentW(HDC dc, const WCHAR* s, int n, int tabs, const INT* positions);
// The extent of each prefix of the text into dx (dx[i]: the first i + 1 characters), tabs expanded as
// GetTabbedTextExtent does, in one pass over the text.
BOOL GetTabbedTextExtentExPointA(HDC dc, const char* s, int n, int tabs, const INT* positions, INT* dx);
BOOL GetTextExtentPoint32A(HDC dc, const char* s, int n, SIZE* size);
BOOL GetTextExtentPoint32W(HDC dc, const WCHAR* s, int n, SIZE* size);
inline BOOL GetTextExtentPoint32(HDC dc, const char* s, int n, SIZE* size) { return GetTextExtentPoint32A(dc, s, n, size); }
BOOL GetTextExtentExPointA(HDC dc, const char* s, int n, int maxExtent, INT* fit, INT* dx, SIZE* size);
BOOL GetTextExtentExPointW(HDC dc, const WCHAR* s, int n, int maxExtent, INT* fit, INT* dx, SIZE* size);
int DrawTextA(HDC dc, const char* s, int n, RECT* rect, UINT format);
int DrawTextW(HDC dc, const WCHAR* s, int n, RECT* rect, UINT format);
inline int DrawText(HDC dc, const char* s, int n, RECT* rect, UINT format) { return DrawTextA(dc, s, n, rect, format); }
// DT_MODIFYSTRING writes the shown text back: the buffer needs room for four more characters.
int DrawTextExA(HDC dc, char* s, int n, RECT* rect, UINT format, DRAWTEXTPARAMS* params);
int DrawTextExW(HDC dc, WCHAR* s, int n, RECT* rect, UINT format, DRAWTEXTPARAMS* params);

// ---- enhanced metafiles ----
// A recording DC; the bounds are in 0.01 mm (null: the bounds of what is drawn).
HDC CreateEnhMetaFileA(HDC ref, const char* file, const RECT* frame, const char* description);
HENHMETAFILE CloseEnhMetaFile(HDC dc);
UINT GetEnhMetaFileBits(HENHMETAFILE mf, UINT size, BYTE* data);
HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data);
HENHMETAFILE CopyEnhMetaFileA(HENHMETAFILE mf, const char* file);
BOOL DeleteEnhMetaFile(HENHMETAFILE mf);
// Draws the records scaled into rect (the picture frame maps onto it). Stopped, when given, is asked
// before each record: once it answers true no more records are drawn and the answer is FALSE.
BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE mf, const RECT* rect, const std::function<bool()>& Stopped = {});
