// Logical fonts: realization (cached by the whole logical font), metrics and character widths.
#include <cstring>
#include <map>
#include <mutex>

#include "platform/gdi/FontFace.h"
#include "platform/gdi/FontFound.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/TextLayout.h"
#include "platform/rtl/CodePage.h"

namespace gdi {

// Creates wide-character fonts and answers the GDI calls for metrics, face names and character
// widths. The metric and width calls find the context's realized font with FaceOf and read its
// metrics or glyph boxes. RealizeFont keeps each face it has built in a cache that nothing is
// removed from, so the raw pointers from FaceOf stay valid. Its lock isn't held while a face is
// built: when two threads build the same one, the first stored wins and both get it.
std::shared_ptr<FontFace> RealizeFont(const LOGFONTA& asked) {
  LOGFONTA lf = asked;
  size_t n = strnlen(lf.lfFaceName, LF_FACESIZE - 1);
  // The structure's bytes are the cache key, so leftovers after the name's end are cleared;
  // otherwise equal fonts could get separate entries.
  std::memset(lf.lfFaceName + n, 0, LF_FACESIZE - n);
  if (lf.lfWeight == FW_DONTCARE) lf.lfWeight = FW_NORMAL;
  std::string key(reinterpret_cast<const char*>(&lf), sizeof lf);
  static std::mutex lock;
  static std::map<std::string, std::shared_ptr<FontFace>> cache;
  {
    std::lock_guard<std::mutex> g(lock);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
  }
  std::shared_ptr<FontFace> f = std::strcmp(lf.lfFaceName, kGdiTestFaceName) == 0 ? MakeTestFace(lf) : MakeFreeTypeFace(lf);
  if (!f) f = MakeTestFace(lf);  // no installed face at all: text still lays out
  std::lock_guard<std::mutex> g(lock);
  return cache.emplace(key, f).first->second;
}

}  // namespace gdi

// Asks for the face directly, because RealizeFont would hide a failure by returning the test face.
bool GdiFontFound() { return gdi::MakeFreeTypeFace(LOGFONTA{}) != nullptr; }

namespace gdi {

// A context with no font selected uses a zeroed logical font, realized through the same cache. The
// caller doesn't own the result.
FontFace* FaceOf(DC& dc) {
  static const LOGFONTA fallback{};
  return RealizeFont(dc.s.font ? dc.s.font->lf : fallback).get();
}

void FillTextMetrics(const FontFace& f, TEXTMETRICA& tm) {
  const FaceMetrics& m = f.Metrics();
  tm = TEXTMETRICA{};
  tm.tmAscent = m.ascent;
  tm.tmDescent = m.descent;
  tm.tmHeight = m.ascent + m.descent;
  tm.tmInternalLeading = m.internalLeading;
  tm.tmExternalLeading = m.externalLeading;
  tm.tmAveCharWidth = m.aveWidth;
  tm.tmMaxCharWidth = m.maxWidth;
  tm.tmWeight = f.lf.lfWeight;
  tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = 0x1E;
  tm.tmLastChar = 0xFF;
  tm.tmDefaultChar = 0x1F;
  tm.tmBreakChar = 0x20;
  tm.tmItalic = f.lf.lfItalic ? 255 : 0;
  tm.tmUnderlined = f.lf.lfUnderline ? 255 : 0;
  tm.tmStruckOut = f.lf.lfStrikeOut ? 255 : 0;
  // TMPF_FIXED_PITCH is set for variable pitch, the reverse of its name, as Windows defines it.
  tm.tmPitchAndFamily = BYTE(m.family | (m.fixedPitch ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE);
  // The system's own code page is 1251: the default character set realizes as Russian.
  tm.tmCharSet = f.lf.lfCharSet == DEFAULT_CHARSET ? BYTE(RUSSIAN_CHARSET) : f.lf.lfCharSet;
}

}  // namespace gdi

using namespace gdi;

HFONT CreateFontIndirectW(const LOGFONTW* w) {
  if (!w) return nullptr;
  LOGFONTA a;
  a.lfHeight = w->lfHeight, a.lfWidth = w->lfWidth, a.lfEscapement = w->lfEscapement;
  a.lfOrientation = w->lfOrientation, a.lfWeight = w->lfWeight;
  a.lfItalic = w->lfItalic, a.lfUnderline = w->lfUnderline, a.lfStrikeOut = w->lfStrikeOut;
  a.lfCharSet = w->lfCharSet, a.lfOutPrecision = w->lfOutPrecision, a.lfClipPrecision = w->lfClipPrecision;
  a.lfQuality = w->lfQuality, a.lfPitchAndFamily = w->lfPitchAndFamily;
  // The name may fill the whole array without a terminator, so the scan stops at LF_FACESIZE.
  size_t n = 0;
  while (n < LF_FACESIZE && w->lfFaceName[n]) ++n;
  AnsiString face = WideToAnsi(std::u16string_view(w->lfFaceName, n));
  std::strncpy(a.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  return CreateFontIndirectA(&a);
}

BOOL GetTextMetricsA(HDC h, TEXTMETRICA* tm) {
  DC* dc = DCOf(h);
  if (!dc || !tm) return FALSE;
  FillTextMetrics(*FaceOf(*dc), *tm);
  return TRUE;
}

// A null otm asks for the size needed. A size smaller than the structure returns 0 and leaves the
// buffer untouched.
UINT GetOutlineTextMetricsA(HDC h, UINT size, OUTLINETEXTMETRICA* otm) {
  DC* dc = DCOf(h);
  if (!dc) return 0;
  if (!otm) return sizeof(OUTLINETEXTMETRICA);
  if (size < sizeof(OUTLINETEXTMETRICA)) return 0;
  FontFace* f = FaceOf(*dc);
  const FaceMetrics& m = f->Metrics();
  *otm = OUTLINETEXTMETRICA{};
  FillTextMetrics(*f, otm->otmTextMetrics);
  otm->otmfsSelection = (f->lf.lfItalic ? 1u : 0u) | (f->lf.lfUnderline ? 2u : 0u) |
                        (f->lf.lfStrikeOut ? 16u : 0u) | (f->lf.lfWeight >= FW_SEMIBOLD ? 32u : 0u);
  otm->otmEMSquare = UINT(m.emSquare);
  // Leaves out the internal leading: an ascent of 16 with a leading of 4 gives 12, while
  // otmTextMetrics keeps 16.
  otm->otmAscent = m.ascent - m.internalLeading;
  otm->otmDescent = -m.descent;
  otm->otmLineGap = UINT(m.externalLeading);
  otm->otmsCapEmHeight = UINT(m.capHeight);
  otm->otmsXHeight = UINT(m.xHeight);
  otm->otmrcFontBox = m.fontBox;
  otm->otmMacAscent = m.ascent;
  otm->otmMacDescent = -m.descent;
  otm->otmMacLineGap = UINT(m.externalLeading);
  otm->otmItalicAngle = f->lf.lfItalic ? -120 : 0;
  otm->otmsStrikeoutSize = UINT(m.strikeSize);
  otm->otmsStrikeoutPosition = m.strikePos;
  otm->otmsUnderscoreSize = m.underlineSize;
  // FaceMetrics counts this down from the baseline and the structure counts up, hence the minus.
  otm->otmsUnderscorePosition = -m.underlinePos;
  return sizeof(OUTLINETEXTMETRICA);
}

// Gives the name the font was asked by, not the face that renders it. A null buffer returns the
// length needed with the terminator; a short one gets a cut but terminated name: "Arial" into 4
// bytes gives "Ari" and returns 4.
int GetTextFaceA(HDC h, int size, char* face) {
  DC* dc = DCOf(h);
  if (!dc) return 0;
  const char* name = dc->s.font ? dc->s.font->lf.lfFaceName : "";
  int n = int(strnlen(name, LF_FACESIZE));
  if (!face) return n + 1;
  if (size <= 0) return 0;
  int c = std::min(n, size - 1);
  std::memcpy(face, name, size_t(c));
  face[c] = 0;
  return c + 1;
}

namespace {

// A byte is read as code page 1251, so 0xC0 becomes U+0410; a wide code is cut to 16 bits.
char16_t CharOf(UINT ch, bool ansi) { return ansi ? CodePageCharToWide(static_cast<unsigned char>(ch), TCodePage::cp1251) : char16_t(ch); }

// Calls f with the offset from first and the glyph's box. Both ends are included, so the caller's
// array needs last - first + 1 entries. A bad context, a reversed range or an ANSI code above 0xFF
// fails before f is called.
template <typename F>
BOOL EachChar(HDC h, UINT first, UINT last, bool ansi, F&& f) {
  DC* dc = DCOf(h);
  if (!dc || last < first || (ansi && last > 0xFF)) return FALSE;
  FontFace* face = FaceOf(*dc);
  for (UINT c = first; c <= last; ++c) f(c - first, face->Box(CharOf(c, ansi)));
  return TRUE;
}

BOOL CharWidths(HDC h, UINT first, UINT last, INT* w, bool ansi) {
  if (!w) return FALSE;
  return EachChar(h, first, last, ansi, [&](UINT i, const GlyphBox& b) { w[i] = b.advance; });
}

BOOL AbcWidths(HDC h, UINT first, UINT last, ABC* abc, bool ansi) {
  if (!abc) return FALSE;
  return EachChar(h, first, last, ansi, [&](UINT i, const GlyphBox& b) {
    abc[i].abcA = b.originX;
    abc[i].abcB = UINT(b.blackX);
    // The three parts add up to the advance, so C is negative when ink reaches past it: advance 8,
    // origin 1 and black width 9 give -2.
    abc[i].abcC = b.advance - b.originX - b.blackX;
  });
}

// Success is 0, so callers must compare with GDI_ERROR rather than test for zero. Formats other
// than GGO_METRICS are refused.
DWORD GlyphMetrics(HDC h, char16_t c, UINT format, GLYPHMETRICS* gm) {
  DC* dc = DCOf(h);
  if (!dc || !gm || format != GGO_METRICS) return GDI_ERROR;
  GlyphBox b = FaceOf(*dc)->Box(c);
  gm->gmBlackBoxX = UINT(b.blackX);
  gm->gmBlackBoxY = UINT(b.blackY);
  gm->gmptGlyphOrigin = {b.originX, b.originY};
  gm->gmCellIncX = short(b.advance);
  gm->gmCellIncY = 0;
  return 0;
}

}  // namespace

BOOL GetCharWidth32A(HDC h, UINT first, UINT last, INT* w) { return CharWidths(h, first, last, w, true); }
BOOL GetCharWidth32W(HDC h, UINT first, UINT last, INT* w) { return CharWidths(h, first, last, w, false); }
BOOL GetCharABCWidthsA(HDC h, UINT first, UINT last, ABC* abc) { return AbcWidths(h, first, last, abc, true); }
BOOL GetCharABCWidthsW(HDC h, UINT first, UINT last, ABC* abc) { return AbcWidths(h, first, last, abc, false); }
DWORD GetGlyphOutlineW(HDC h, UINT ch, UINT format, GLYPHMETRICS* gm, DWORD, void*, const MAT2*) {
  return GlyphMetrics(h, char16_t(ch), format, gm);
}
DWORD GetGlyphOutlineA(HDC h, UINT ch, UINT format, GLYPHMETRICS* gm, DWORD, void*, const MAT2*) {
  return GlyphMetrics(h, CharOf(ch & 0xFF, true), format, gm);
}
