/*
 * Declares plain records and flag values that callers and the text calls exchange, plus three
 * helpers that pack and split 16-bit words. Numeric members start at zero except where another
 * default is more useful, such as a record's own size. LOGFONTA and the integer types come from
 * the included header. The asserts fix the byte layout of the two font records, so a changed
 * member type stops the build.
 */
#pragma once
// Structures and constants of fonts, text output and enhanced metafiles, as the desktop names them.
#include "platform/gdi/GdiTypes.h"

using WCHAR = char16_t;

struct LOGFONTW {
  LONG lfHeight = 0, lfWidth = 0, lfEscapement = 0, lfOrientation = 0, lfWeight = 0;
  BYTE lfItalic = 0, lfUnderline = 0, lfStrikeOut = 0, lfCharSet = 0, lfOutPrecision = 0;
  BYTE lfClipPrecision = 0, lfQuality = 0, lfPitchAndFamily = 0;
  WCHAR lfFaceName[LF_FACESIZE] = {};
};
static_assert(sizeof(LOGFONTA) == 60, "LOGFONTA is the 60-byte record files and metafiles hold");
// Five 4-byte LONGs, eight BYTEs and 32 two-byte name units: 20 + 8 + 64 = 92, with no padding.
static_assert(sizeof(LOGFONTW) == 92);

struct TEXTMETRICA {
  LONG tmHeight = 0, tmAscent = 0, tmDescent = 0, tmInternalLeading = 0, tmExternalLeading = 0;
  LONG tmAveCharWidth = 0, tmMaxCharWidth = 0, tmWeight = 0, tmOverhang = 0;
  LONG tmDigitizedAspectX = 0, tmDigitizedAspectY = 0;
  BYTE tmFirstChar = 0, tmLastChar = 0, tmDefaultChar = 0, tmBreakChar = 0;
  BYTE tmItalic = 0, tmUnderlined = 0, tmStruckOut = 0, tmPitchAndFamily = 0, tmCharSet = 0;
};
using TEXTMETRIC = TEXTMETRICA;

struct PANOSE { BYTE bytes[10] = {}; };

struct OUTLINETEXTMETRICA {
  // The size varies with the pointer width, because the four name members at the end are
  // uintptr_t.
  UINT otmSize = sizeof(OUTLINETEXTMETRICA);
  TEXTMETRICA otmTextMetrics;
  BYTE otmFiller = 0;
  PANOSE otmPanoseNumber;
  UINT otmfsSelection = 0, otmfsType = 0;
  int otmsCharSlopeRise = 1, otmsCharSlopeRun = 0, otmItalicAngle = 0;
  UINT otmEMSquare = 0;
  int otmAscent = 0, otmDescent = 0;
  UINT otmLineGap = 0, otmsCapEmHeight = 0, otmsXHeight = 0;
  RECT otmrcFontBox;
  int otmMacAscent = 0, otmMacDescent = 0;
  UINT otmMacLineGap = 0, otmusMinimumPPEM = 0;
  POINT otmptSubscriptSize, otmptSubscriptOffset, otmptSuperscriptSize, otmptSuperscriptOffset;
  UINT otmsStrikeoutSize = 0;
  int otmsStrikeoutPosition = 0, otmsUnderscoreSize = 0, otmsUnderscorePosition = 0;
  std::uintptr_t otmpFamilyName = 0, otmpFaceName = 0, otmpStyleName = 0, otmpFullName = 0;
};
using OUTLINETEXTMETRIC = OUTLINETEXTMETRICA;

// A glyph advances by abcA + abcB + abcC. The outer two are signed because ink may reach past the
// cell: -1, 8 and 1 advance by 8.
struct ABC { int abcA = 0; UINT abcB = 0; int abcC = 0; };
struct GLYPHMETRICS {
  UINT gmBlackBoxX = 0, gmBlackBoxY = 0;
  POINT gmptGlyphOrigin;
  short gmCellIncX = 0, gmCellIncY = 0;
};
// The number is value + fract / 65536, so 1.5 is value 1, fract 0x8000, and -0.25 is value -1,
// fract 0xC000.
struct FIXED { WORD fract = 0; short value = 0; };
// A default matrix is all zeros, not the identity: set the value of eM11 and eM22 to 1 for
// unchanged glyphs.
struct MAT2 { FIXED eM11, eM12, eM21, eM22; };

struct DRAWTEXTPARAMS {
  UINT cbSize = sizeof(DRAWTEXTPARAMS);
  int iTabLength = 0, iLeftMargin = 0, iRightMargin = 0;
  UINT uiLengthDrawn = 0;
};

enum : int {
  FW_DONTCARE = 0, FW_THIN = 100, FW_LIGHT = 300, FW_NORMAL = 400, FW_MEDIUM = 500, FW_SEMIBOLD = 600,
  FW_BOLD = 700, FW_HEAVY = 900
};
enum : BYTE {
  ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2, RUSSIAN_CHARSET = 204, GREEK_CHARSET = 161,
  EASTEUROPE_CHARSET = 238, OEM_CHARSET = 255
};
enum : BYTE {
  DEFAULT_QUALITY = 0, DRAFT_QUALITY = 1, PROOF_QUALITY = 2, NONANTIALIASED_QUALITY = 3,
  ANTIALIASED_QUALITY = 4, CLEARTYPE_QUALITY = 5
};
enum : BYTE {
  DEFAULT_PITCH = 0, FIXED_PITCH = 1, VARIABLE_PITCH = 2, FF_DONTCARE = 0x00, FF_ROMAN = 0x10,
  FF_SWISS = 0x20, FF_MODERN = 0x30, FF_SCRIPT = 0x40, FF_DECORATIVE = 0x50
};
// tmPitchAndFamily bits: TMPF_FIXED_PITCH set means a variable-pitch font.
enum : BYTE { TMPF_FIXED_PITCH = 1, TMPF_VECTOR = 2, TMPF_TRUETYPE = 4, TMPF_DEVICE = 8 };

// Choices share bits: TA_CENTER (6) contains TA_RIGHT (2), and TA_BASELINE (24) contains TA_BOTTOM
// (8). Mask the whole group and compare, as in (align & TA_CENTER) == TA_RIGHT.
enum : UINT {
  TA_NOUPDATECP = 0, TA_UPDATECP = 1, TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_TOP = 0,
  TA_BOTTOM = 8, TA_BASELINE = 24, TA_RTLREADING = 256, TA_MASK = TA_BASELINE + TA_CENTER + TA_UPDATECP + TA_RTLREADING
};
constexpr UINT GDI_ERROR = 0xFFFFFFFFu;
enum : UINT { ETO_OPAQUE = 0x2, ETO_CLIPPED = 0x4, ETO_GLYPH_INDEX = 0x10, ETO_PDY = 0x2000 };
enum : UINT { GGO_METRICS = 0, GGO_BITMAP = 1, GGO_NATIVE = 2, GGO_GRAY8_BITMAP = 6 };

enum : UINT {
  DT_TOP = 0x0, DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4, DT_BOTTOM = 0x8,
  DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40, DT_TABSTOP = 0x80, DT_NOCLIP = 0x100,
  DT_EXTERNALLEADING = 0x200, DT_CALCRECT = 0x400, DT_NOPREFIX = 0x800, DT_INTERNAL = 0x1000,
  DT_EDITCONTROL = 0x2000, DT_PATH_ELLIPSIS = 0x4000, DT_END_ELLIPSIS = 0x8000, DT_MODIFYSTRING = 0x10000,
  DT_RTLREADING = 0x20000, DT_WORD_ELLIPSIS = 0x40000, DT_HIDEPREFIX = 0x100000, DT_PREFIXONLY = 0x200000
};

// The WORD casts come first so that a negative lo does not spill its sign bits into the high half:
// MAKELONG(-1, 2) is 0x0002FFFF.
constexpr LONG MAKELONG(int lo, int hi) { return LONG((DWORD(WORD(lo))) | (DWORD(WORD(hi)) << 16)); }
constexpr WORD LOWORD(DWORD v) { return WORD(v & 0xFFFF); }
constexpr WORD HIWORD(DWORD v) { return WORD(v >> 16); }

// Enhanced metafiles.
struct HENHMETAFILE__ {};
using HENHMETAFILE = HENHMETAFILE__*;
