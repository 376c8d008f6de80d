/*
 * Defines the plain data that drawing code and the device-context layer exchange: opaque handles,
 * colour values, structures and numeric codes. Drawing code fills a description such as LOGPEN or
 * BITMAPINFO, passes it to a creation call and keeps the handle it gets back. The structures stay
 * simple aggregates with fixed-width fields, since bitmap headers, palettes and region data are
 * read as raw memory. Several end in a one-element array that stands for a longer run, so their
 * sizeof is not the size of the whole block.
 */
#pragma once
// The device-context layer's C-style vocabulary: handle types, structures and constant values,
// kept as the desktop names them so that drawing code above reads the way it was written.
#include <cstddef>
#include <cstdint>

#include "platform/rtl/Types.h"

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using LONG = std::int32_t;
using UINT = unsigned int;
using INT = int;
using COLORREF = std::uint32_t;  // 0x00BBGGRR
using COLOR16 = std::uint16_t;
using LPVOID = void*;
using ULONG = std::uint32_t;
using USHORT = std::uint16_t;
using LPARAM = std::intptr_t;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

// Distinct pointer-sized handle types. Every object handle converts to HGDIOBJ.
struct HGDIOBJ__ {};
// Deriving from HGDIOBJ__ makes the upcast implicit, while going back needs a static_cast. Sibling
// handles do not convert to each other, so passing a pen where a brush is expected fails to
// compile.
struct HDC__ : HGDIOBJ__ {};
struct HPEN__ : HGDIOBJ__ {};
struct HBRUSH__ : HGDIOBJ__ {};
struct HBITMAP__ : HGDIOBJ__ {};
struct HRGN__ : HGDIOBJ__ {};
struct HFONT__ : HGDIOBJ__ {};
struct HPALETTE__ : HGDIOBJ__ {};
using HGDIOBJ = HGDIOBJ__*;
using HDC = HDC__*;
using HPEN = HPEN__*;
using HBRUSH = HBRUSH__*;
using HBITMAP = HBITMAP__*;
using HRGN = HRGN__*;
using HFONT = HFONT__*;
using HPALETTE = HPALETTE__*;

// Each channel is cut to its low byte, so 256 becomes 0 and -1 becomes 255. RGB(255, 128, 0) gives
// 0x000080FF. The top byte stays zero, which keeps every result distinct from CLR_INVALID.
constexpr COLORREF RGB(int r, int g, int b) {
  return COLORREF(r & 0xFF) | (COLORREF(g & 0xFF) << 8) | (COLORREF(b & 0xFF) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return BYTE(c); }
constexpr BYTE GetGValue(COLORREF c) { return BYTE(c >> 8); }
constexpr BYTE GetBValue(COLORREF c) { return BYTE(c >> 16); }
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// The zero initialisers matter: DCState declares its origins and current position without values
// and relies on them starting at (0, 0).
struct POINT { LONG x = 0, y = 0; };
struct SIZE { LONG cx = 0, cy = 0; };
struct RECT { LONG left = 0, top = 0, right = 0, bottom = 0; };

// Blue comes first here, but red comes first in PALETTEENTRY and in the low byte of COLORREF.
// Copying raw bytes between them swaps red and blue, so convert field by field.
struct RGBQUAD { BYTE rgbBlue = 0, rgbGreen = 0, rgbRed = 0, rgbReserved = 0; };
struct PALETTEENTRY { BYTE peRed = 0, peGreen = 0, peBlue = 0, peFlags = 0; };
struct LOGPALETTE {
  WORD palVersion = 0x300;
  WORD palNumEntries = 0;
  // Stands for palNumEntries entries. A palette of 256 needs sizeof(LOGPALETTE) + 255 * 4 = 1028
  // bytes.
  PALETTEENTRY palPalEntry[1];
};

struct BITMAPINFOHEADER {
  DWORD biSize = sizeof(BITMAPINFOHEADER);
  LONG biWidth = 0;
  // The sign carries the row order: positive means the bottom row is stored first, negative means
  // the top row is. Take the absolute value before using it as a row count.
  LONG biHeight = 0;
  WORD biPlanes = 1;
  WORD biBitCount = 0;
  DWORD biCompression = 0;
  DWORD biSizeImage = 0;
  LONG biXPelsPerMeter = 0;
  LONG biYPelsPerMeter = 0;
  // Zero means the full table for the bit depth, for example 256 entries at 8 bits, not an empty
  // table.
  DWORD biClrUsed = 0;
  DWORD biClrImportant = 0;
};
// The colour table (or the three bit-field masks) follows the header; callers allocate room for
// as many entries as they use.
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

struct BITMAP {
  LONG bmType = 0;
  LONG bmWidth = 0;
  LONG bmHeight = 0;
  LONG bmWidthBytes = 0;
  WORD bmPlanes = 1;
  WORD bmBitsPixel = 0;
  LPVOID bmBits = nullptr;
};
struct DIBSECTION {
  // Being first, this lets the leading bytes of a DIBSECTION be read as a plain BITMAP.
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  DWORD dsBitfields[3] = {0, 0, 0};
  void* dshSection = nullptr;
  DWORD dsOffset = 0;
};

// The width is lopnWidth.x; the y member is not used.
struct LOGPEN { UINT lopnStyle = 0; POINT lopnWidth; COLORREF lopnColor = 0; };
// lbHatch is pointer-sized because its meaning follows lbStyle: a hatch index, a bitmap handle or
// a pointer to a packed DIB.
struct LOGBRUSH { UINT lbStyle = 0; COLORREF lbColor = 0; std::uintptr_t lbHatch = 0; };
struct EXTLOGPEN {
  DWORD elpPenStyle = 0;
  DWORD elpWidth = 0;
  UINT elpBrushStyle = 0;
  COLORREF elpColor = 0;
  std::uintptr_t elpHatch = 0;
  DWORD elpNumEntries = 0;
  DWORD elpStyleEntry[1] = {0};
};

// Counts the terminating null, so a face name has at most 31 characters.
constexpr int LF_FACESIZE = 32;
struct LOGFONTA {
  LONG lfHeight = 0, lfWidth = 0, lfEscapement = 0, lfOrientation = 0, lfWeight = 0;
  BYTE lfItalic = 0, lfUnderline = 0, lfStrikeOut = 0, lfCharSet = 0, lfOutPrecision = 0;
  BYTE lfClipPrecision = 0, lfQuality = 0, lfPitchAndFamily = 0;
  char lfFaceName[LF_FACESIZE] = {};
};
using LOGFONT = LOGFONTA;

struct BLENDFUNCTION { BYTE BlendOp = 0, BlendFlags = 0, SourceConstantAlpha = 255, AlphaFormat = 0; };
// Channels are 16 bits wide with the intensity in the high byte: an 8-bit 0xFF goes in as 0xFF00.
struct TRIVERTEX { LONG x = 0, y = 0; COLOR16 Red = 0, Green = 0, Blue = 0, Alpha = 0; };
struct GRADIENT_RECT { ULONG UpperLeft = 0, LowerRight = 0; };
struct GRADIENT_TRIANGLE { ULONG Vertex1 = 0, Vertex2 = 0, Vertex3 = 0; };

using LINEDDAPROC = void (*)(int x, int y, LPARAM data);

// Object types (GetObjectType).
enum : DWORD {
  OBJ_PEN = 1, OBJ_BRUSH = 2, OBJ_DC = 3, OBJ_PAL = 5, OBJ_FONT = 6, OBJ_BITMAP = 7,
  OBJ_REGION = 8, OBJ_MEMDC = 10, OBJ_EXTPEN = 11
};

// Stock objects.
enum : int {
  WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4, NULL_BRUSH = 5,
  HOLLOW_BRUSH = NULL_BRUSH, WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8, OEM_FIXED_FONT = 10,
  ANSI_FIXED_FONT = 11, ANSI_VAR_FONT = 12, SYSTEM_FONT = 13, DEVICE_DEFAULT_FONT = 14,
  DEFAULT_PALETTE = 15, SYSTEM_FIXED_FONT = 16, DEFAULT_GUI_FONT = 17, DC_BRUSH = 18, DC_PEN = 19
};

// Pen styles.
enum : DWORD {
  // Four packed fields: dash style in bits 0-3, end cap in 8-11, join in 12-15, type in 16-19.
  // Solid, round and cosmetic are all zero, so mask a field and compare it instead of testing a
  // bit. PS_GEOMETRIC | PS_JOIN_MITER | PS_ENDCAP_FLAT | PS_DASH is 0x12201, and masking with
  // PS_STYLE_MASK leaves 1, PS_DASH.
  PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5,
  PS_INSIDEFRAME = 6, PS_USERSTYLE = 7, PS_ALTERNATE = 8, PS_STYLE_MASK = 0x0F,
  PS_ENDCAP_ROUND = 0x000, PS_ENDCAP_SQUARE = 0x100, PS_ENDCAP_FLAT = 0x200, PS_ENDCAP_MASK = 0xF00,
  PS_JOIN_ROUND = 0x0000, PS_JOIN_BEVEL = 0x1000, PS_JOIN_MITER = 0x2000, PS_JOIN_MASK = 0xF000,
  PS_COSMETIC = 0x00000, PS_GEOMETRIC = 0x10000, PS_TYPE_MASK = 0xF0000
};

// Brush styles and hatches.
enum : UINT {
  BS_SOLID = 0, BS_NULL = 1, BS_HOLLOW = BS_NULL, BS_HATCHED = 2, BS_PATTERN = 3, BS_DIBPATTERN = 5,
  BS_DIBPATTERNPT = 6
};
enum : int { HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4, HS_DIAGCROSS = 5 };

// Binary raster operations (SetROP2).
enum : int {
  // Each value minus one is a truth table whose bit number is pen * 2 + destination. R2_XORPEN
  // gives 6, binary 0110: set where exactly one of the two is set.
  R2_BLACK = 1, R2_NOTMERGEPEN = 2, R2_MASKNOTPEN = 3, R2_NOTCOPYPEN = 4, R2_MASKPENNOT = 5, R2_NOT = 6,
  R2_XORPEN = 7, R2_NOTMASKPEN = 8, R2_MASKPEN = 9, R2_NOTXORPEN = 10, R2_NOP = 11, R2_MERGENOTPEN = 12,
  R2_COPYPEN = 13, R2_MERGEPENNOT = 14, R2_MERGEPEN = 15, R2_WHITE = 16
};

// Ternary raster operations: the operation index sits in bits 16..23.
enum : DWORD {
  // The index is the operation applied to pattern 0xF0, source 0xCC and destination 0xAA. SRCAND
  // is 0xCC & 0xAA = 0x88, PATINVERT is 0xF0 ^ 0xAA = 0x5A.
  SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6, SRCINVERT = 0x00660046,
  SRCERASE = 0x00440328, NOTSRCCOPY = 0x00330008, NOTSRCERASE = 0x001100A6, MERGECOPY = 0x00C000CA,
  MERGEPAINT = 0x00BB0226, PATCOPY = 0x00F00021, PATPAINT = 0x00FB0A09, PATINVERT = 0x005A0049,
  DSTINVERT = 0x00550009, BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062
};
// Moves the background index up to bits 24..31 and drops the rest of that code; the foreground
// code stays whole. MAKEROP4(SRCCOPY, PATCOPY) is 0xF0CC0020.
constexpr DWORD MAKEROP4(DWORD fore, DWORD back) { return ((back << 8) & 0xFF000000u) | fore; }

enum : int { TRANSPARENT = 1, OPAQUE = 2 };
enum : int { ALTERNATE = 1, WINDING = 2 };
// STRETCH_DELETESCANS equals COLORONCOLOR, so a switch cannot have a case for both.
enum : int { BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4, STRETCH_DELETESCANS = 3 };
enum : int { AD_COUNTERCLOCKWISE = 1, AD_CLOCKWISE = 2 };

// Bitmap compression and colour-table usage.
enum : DWORD { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3 };
// With DIB_PAL_COLORS the colour table holds 16-bit indexes into the DC's palette instead of
// RGBQUADs.
enum : UINT { DIB_RGB_COLORS = 0, DIB_PAL_COLORS = 1 };

// Region results and combination modes.
enum : int { ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3, RGN_ERROR = ERROR };
// Operand order matters for RGN_DIFF, which keeps the first region minus the second; RGN_COPY
// takes the first alone.
enum : int { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };
enum : int { MM_TEXT = 1 };

// A region as rectangles (GetRegionData): the header, then nCount RECTs in Buffer, banded top to
// bottom and left to right within a band.
enum : DWORD { RDH_RECTANGLES = 1 };
struct RGNDATAHEADER {
  DWORD dwSize = sizeof(RGNDATAHEADER);
  DWORD iType = RDH_RECTANGLES;
  DWORD nCount = 0;
  DWORD nRgnSize = 0;
  RECT rcBound;
};
struct RGNDATA {
  RGNDATAHEADER rdh;
  char Buffer[1];
};
// The rectangles must start right after the header. Size a block as header plus nCount *
// sizeof(RECT), 32 + 48 = 80 bytes for three, because sizeof(RGNDATA) also counts Buffer and its
// padding.
static_assert(offsetof(RGNDATA, Buffer) == sizeof(RGNDATAHEADER));

// GetDeviceCaps indexes.
enum : int {
  DRIVERVERSION = 0, TECHNOLOGY = 2, HORZSIZE = 4, VERTSIZE = 6, HORZRES = 8, VERTRES = 10, BITSPIXEL = 12,
  PLANES = 14, NUMBRUSHES = 16, NUMPENS = 18, NUMFONTS = 22, NUMCOLORS = 24, RASTERCAPS = 38,
  LOGPIXELSX = 88, LOGPIXELSY = 90, SIZEPALETTE = 104, COLORRES = 108, DESKTOPVERTRES = 117,
  DESKTOPHORZRES = 118
};
enum : int { DT_RASDISPLAY = 1 };
enum : int {
  RC_BITBLT = 1, RC_BITMAP64 = 8, RC_DI_BITMAP = 0x80, RC_DIBTODEV = 0x200, RC_STRETCHBLT = 0x800,
  RC_STRETCHDIB = 0x2000
};

// Alpha blending and gradients.
enum : BYTE { AC_SRC_OVER = 0, AC_SRC_ALPHA = 1 };
// The mode decides how the untyped mesh pointer is read: GRADIENT_RECT for the first two,
// GRADIENT_TRIANGLE for the last.
enum : ULONG { GRADIENT_FILL_RECT_H = 0, GRADIENT_FILL_RECT_V = 1, GRADIENT_FILL_TRIANGLE = 2 };

// DrawEdge.
enum : UINT {
  // Bits 0-1 describe the outer line and bits 2-3 the inner one; an EDGE_ value picks one of each,
  // as EDGE_ETCHED = 2 | 4 = 6.
  BDR_RAISEDOUTER = 0x1, BDR_SUNKENOUTER = 0x2, BDR_RAISEDINNER = 0x4, BDR_SUNKENINNER = 0x8,
  BDR_OUTER = 0x3, BDR_INNER = 0xC, BDR_RAISED = 0x5, BDR_SUNKEN = 0xA,
  EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER, EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER,
  EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER, EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER
};
enum : UINT {
  // The diagonal values reuse the side bits to name an end corner: 0x16 is BF_DIAGONAL | BF_TOP |
  // BF_RIGHT. Test BF_DIAGONAL before reading those bits as sides.
  BF_LEFT = 0x1, BF_TOP = 0x2, BF_RIGHT = 0x4, BF_BOTTOM = 0x8, BF_TOPLEFT = 0x3, BF_TOPRIGHT = 0x6,
  BF_BOTTOMLEFT = 0x9, BF_BOTTOMRIGHT = 0xC, BF_RECT = 0xF, BF_DIAGONAL = 0x10,
  BF_DIAGONAL_ENDTOPRIGHT = 0x16, BF_DIAGONAL_ENDTOPLEFT = 0x13, BF_DIAGONAL_ENDBOTTOMLEFT = 0x19,
  BF_DIAGONAL_ENDBOTTOMRIGHT = 0x1C, BF_MIDDLE = 0x800, BF_SOFT = 0x1000, BF_ADJUST = 0x2000,
  BF_FLAT = 0x4000, BF_MONO = 0x8000
};

// DrawFrameControl.
enum : UINT { DFC_CAPTION = 1, DFC_MENU = 2, DFC_SCROLL = 3, DFC_BUTTON = 4, DFC_POPUPMENU = 5 };
enum : UINT {
  // Values below 0x100 depend on the DFC_ type: 0x1 is a minimise button, a check mark or a down
  // arrow. Caption and scroll-arrow codes are numbers, not flags. From 0x100 up the bits are state
  // flags to OR in.
  DFCS_CAPTIONCLOSE = 0x0, DFCS_CAPTIONMIN = 0x1, DFCS_CAPTIONMAX = 0x2, DFCS_CAPTIONRESTORE = 0x3,
  DFCS_CAPTIONHELP = 0x4,
  DFCS_MENUARROW = 0x0, DFCS_MENUCHECK = 0x1, DFCS_MENUBULLET = 0x2, DFCS_MENUARROWRIGHT = 0x4,
  DFCS_MENUARROWUP = 0x8, DFCS_MENUARROWDOWN = 0x10,
  DFCS_SCROLLUP = 0x0, DFCS_SCROLLDOWN = 0x1, DFCS_SCROLLLEFT = 0x2, DFCS_SCROLLRIGHT = 0x3,
  DFCS_SCROLLCOMBOBOX = 0x5, DFCS_SCROLLSIZEGRIP = 0x8, DFCS_SCROLLSIZEGRIPRIGHT = 0x10,
  DFCS_BUTTONCHECK = 0x0, DFCS_BUTTONRADIOIMAGE = 0x1, DFCS_BUTTONRADIOMASK = 0x2, DFCS_BUTTONRADIO = 0x4,
  DFCS_BUTTON3STATE = 0x8, DFCS_BUTTONPUSH = 0x10,
  DFCS_INACTIVE = 0x100, DFCS_PUSHED = 0x200, DFCS_CHECKED = 0x400, DFCS_TRANSPARENT = 0x800,
  DFCS_HOT = 0x1000, DFCS_ADJUSTRECT = 0x2000, DFCS_FLAT = 0x4000, DFCS_MONO = 0x8000
};

// System colours (GetSysColor indexes).
enum : int {
  // Several names share an index, and 25 is unassigned, so a table indexed by these needs an entry
  // there too.
  COLOR_SCROLLBAR = 0, COLOR_BACKGROUND = 1, COLOR_DESKTOP = 1, COLOR_ACTIVECAPTION = 2,
  COLOR_INACTIVECAPTION = 3, COLOR_MENU = 4, COLOR_WINDOW = 5, COLOR_WINDOWFRAME = 6, COLOR_MENUTEXT = 7,
  COLOR_WINDOWTEXT = 8, COLOR_CAPTIONTEXT = 9, COLOR_ACTIVEBORDER = 10, COLOR_INACTIVEBORDER = 11,
  COLOR_APPWORKSPACE = 12, COLOR_HIGHLIGHT = 13, COLOR_HIGHLIGHTTEXT = 14, COLOR_BTNFACE = 15,
  COLOR_3DFACE = 15, COLOR_BTNSHADOW = 16, COLOR_3DSHADOW = 16, COLOR_GRAYTEXT = 17, COLOR_BTNTEXT = 18,
  COLOR_INACTIVECAPTIONTEXT = 19, COLOR_BTNHIGHLIGHT = 20, COLOR_3DHIGHLIGHT = 20, COLOR_3DHILIGHT = 20,
  COLOR_BTNHILIGHT = 20, COLOR_3DDKSHADOW = 21, COLOR_3DLIGHT = 22, COLOR_INFOTEXT = 23, COLOR_INFOBK = 24,
  COLOR_HOTLIGHT = 26, COLOR_GRADIENTACTIVECAPTION = 27, COLOR_GRADIENTINACTIVECAPTION = 28,
  COLOR_MENUHILIGHT = 29, COLOR_MENUBAR = 30
};
