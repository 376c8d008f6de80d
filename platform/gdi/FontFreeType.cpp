// FreeType faces found through fontconfig. FreeType calls run under one lock: faces are shared
// between the fonts of every size, each font activating its own FT_Size.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/gdi/FontFace.h"
#include "platform/gdi/GlyphCache.h"
#include "platform/rtl/Exceptions.h"

namespace gdi {

namespace {

// Finds a font file for a logical font and then serves metrics, glyph boxes, coverage images and
// outlines from it. MakeFreeTypeFace chooses the file through MappedFaceName and Match, opens it
// with OpenFace, and wraps it in a FreeTypeFace whose constructor computes the metrics. Box,
// Render and Outline go through Load, which leaves the glyph in the face's shared slot, so they
// must finish reading it before giving up ftLock. The lock isn't recursive: helpers such as Load,
// OpenFace and RenderWindow rely on the caller holding it.
std::mutex ftLock;

// Glyphs up to this many pixels render whole; larger ones only where the window lets them show.
constexpr Int64 kWholeGlyphPixels = Int64{1} << 20;
// The rendered glyphs kept for every font, and the largest one kept: those of text sizes, not the
// huge ones a drawing may ask for once.
constexpr std::size_t kGlyphCacheBytes = 8u << 20;
// Compared with the number of coverage bytes, one per pixel, so 256 x 256 is the largest square
// image kept.
constexpr std::size_t kKeptGlyphBytes = 64 * 1024;

GlyphCache& RenderedGlyphs() {
  static GlyphCache cache(kGlyphCacheBytes);
  return cache;
}

// If FreeType fails to start, the exception leaves the static uninitialized and the next call
// tries again.
FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) throw Exception("FreeType cannot start");
    return l;
  }();
  return lib;
}

// The cast matters: std::tolower is undefined for negative values, which bytes from 0x80 up are
// where char is signed.
std::string FontFreeTypeLower(std::string s) {
  for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// An empty path means no file was found. The bold and italic flags tell what the file itself
// offers, which decides whether FreeTypeFace must imitate the style.
struct FoundFile {
  std::string path, family;
  int index = 0;
  bool bold = false, italic = false;
};

// Fontconfig substitutes a near font when the family isn't installed, so a caller that needs that
// very family must compare the returned one with its request.
FoundFile Match(const std::string& family, bool bold, bool italic) {
  FoundFile out;
  FcPattern* p = FcPatternCreate();
  FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(p, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(p, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(p, FC_SCALABLE, FcTrue);
  // Both substitutions must precede FcFontMatch: they apply the configured aliases and fill in the
  // properties left unset.
  FcConfigSubstitute(nullptr, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult r;
  FcPattern* m = FcFontMatch(nullptr, p, &r);
  if (m) {
    // s points into storage owned by m, so the strings are copied before m is destroyed.
    FcChar8* s = nullptr;
    if (FcPatternGetString(m, FC_FILE, 0, &s) == FcResultMatch) out.path = reinterpret_cast<char*>(s);
    if (FcPatternGetString(m, FC_FAMILY, 0, &s) == FcResultMatch) out.family = reinterpret_cast<char*>(s);
    int v = 0;
    if (FcPatternGetInteger(m, FC_INDEX, 0, &v) == FcResultMatch) out.index = v;
    // A semibold file counts as bold, in step with the FW_SEMIBOLD threshold on the asked weight,
    // so it isn't thickened again.
    if (FcPatternGetInteger(m, FC_WEIGHT, 0, &v) == FcResultMatch) out.bold = v >= FC_WEIGHT_DEMIBOLD;
    if (FcPatternGetInteger(m, FC_SLANT, 0, &v) == FcResultMatch) out.italic = v != FC_SLANT_ROMAN;
    FcPatternDestroy(m);
  }
  FcPatternDestroy(p);
  return out;
}

// Faces stay open for the life of the process: a handful of files.
FT_Face OpenFace(const std::string& path, int index) {
  // The index is part of the key because one file can hold several faces. A failed open isn't
  // stored and is tried again on the next request.
  static std::map<std::pair<std::string, int>, FT_Face> faces;
  auto key = std::make_pair(path, index);
  if (auto it = faces.find(key); it != faces.end()) return it->second;
  FT_Face f = nullptr;
  if (FT_New_Face(Library(), path.c_str(), index, &f) != 0) return nullptr;
  faces[key] = f;
  return f;
}

// Converts to the 16.16 fixed point of FT_Matrix: 0.2 becomes 13107.
FT_Fixed Fx(double v) { return FT_Fixed(std::lround(v * 65536.0)); }

class FreeTypeFace : public FontFace {
 public:
  FreeTypeFace(FT_Face face, const LOGFONTA& asked, const FoundFile& file, BYTE family);
  ~FreeTypeFace() override {
    // FT_Done_Size changes the shared face, hence the lock; the last reference must not be dropped
    // by a thread that already holds it.
    std::lock_guard<std::mutex> g(ftLock);
    FT_Done_Size(size);
  }
  GlyphBox Box(char16_t c) override;
  GlyphImage Render(char16_t c, double angle, double fx, double fy, const RECT& window) override;
  std::vector<Contour> Outline(char16_t c, double angle) override;

 private:
  // The part of the loaded outline (whole pixels L..R x T..B, y down) inside Window.
  GlyphImage RenderWindow(Int64 L, Int64 T, Int64 R, Int64 B, const RECT& Window);
  // Loads the glyph of c with the rotation and pen fraction; the outline is left unrendered.
  bool Load(char16_t c, double angle, double fx, double fy, FT_Int32 flags);
  // Not owned: OpenFace keeps it open. Its glyph slot is overwritten by each load, including those
  // of other fonts on the same face.
  FT_Face face;
  FT_Size size = nullptr;
  bool synthBold = false, synthItalic = false;
  // Filled by Box on demand. The size of a font is fixed, so entries don't go stale.
  std::unordered_map<char16_t, GlyphBox> boxes;
  const std::uint64_t serial;  // this font's glyphs in the cache
};

// Serials aren't reused, so a new font can't pick up cached images of a destroyed one, as it could
// if its address were the key.
std::uint64_t NextFontSerial() {
  static std::uint64_t last = 0;
  return ++last;  // under ftLock
}

FreeTypeFace::FreeTypeFace(FT_Face f, const LOGFONTA& asked, const FoundFile& file, BYTE family)
    : face(f), serial(NextFontSerial()) {
  lf = asked;
  faceName = file.family;
  antialiased = asked.lfQuality != NONANTIALIASED_QUALITY;
  bool bold = asked.lfWeight >= FW_SEMIBOLD;
  // Styles are only added: a regular request answered by a bold file stays bold.
  synthBold = bold && !file.bold;
  synthItalic = asked.lfItalic && !file.italic;
  FT_New_Size(face, &size);
  // FT_Set_Char_Size acts on the active size; without this it would resize whichever font used the
  // face last.
  FT_Activate_Size(size);

  // FT_Get_Sfnt_Table returns null for a table the font lacks, hence the fallbacks below.
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
  double upem = face->units_per_EM ? face->units_per_EM : 2048;
  double winA = os2 ? os2->usWinAscent : face->ascender;
  double winD = os2 ? os2->usWinDescent : -face->descender;
  if (winA + winD <= 0) winA = upem * 0.8, winD = upem * 0.2;
  double avg = os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : upem / 2;

  LONG h = asked.lfHeight == 0 ? -12 : asked.lfHeight;
  // A negative height is the em itself, a positive one the whole cell. With 2048 units per em and
  // winA + winD of 2560, a height of 20 gives an em of 16.
  double em = h < 0 ? -double(h) : h * upem / (winA + winD);
  // lfWidth asks for an average character width and so sets its own horizontal em: with avg at
  // 1024 of 2048 units, a width of 10 gives 20.
  double emX = asked.lfWidth > 0 ? asked.lfWidth * upem / avg : em;
  // At 72 dpi a point is a pixel, so the sizes, in 64ths of a point, are 64ths of a pixel.
  FT_Set_Char_Size(face, FT_F26Dot6(std::lround(emX * 64)), FT_F26Dot6(std::lround(em * 64)), 72, 72);
  double sy = em / upem, sx = emX / upem;

  metrics.em = em;
  metrics.emSquare = int(upem);
  metrics.ascent = int(std::lround(winA * sy));
  // For a cell height the descent is what the rounded ascent leaves, so the two add up to exactly
  // the height asked; rounding each alone could miss it by a pixel.
  metrics.descent = h > 0 ? int(h) - metrics.ascent : int(std::lround(winD * sy));
  metrics.internalLeading = metrics.ascent + metrics.descent - int(std::lround(em));
  if (hhea) {
    // The gap shrinks by what the win cell has over the hhea one: a gap of 67 with heights of 2300
    // and 2250 leaves 17 units. A negative rest counts as 0.
    double gap = hhea->Line_Gap - ((winA + winD) - (hhea->Ascender - hhea->Descender));
    metrics.externalLeading = std::max(0, int(std::lround(gap * sy)));
  }
  metrics.aveWidth = std::max(1, int(std::lround(avg * sx)));
  metrics.maxWidth = int(std::lround((face->bbox.xMax - face->bbox.xMin) * sx));
  metrics.fontBox = {LONG(std::lround(face->bbox.xMin * sx)), LONG(std::lround(face->bbox.yMax * sy)),
                     LONG(std::lround(face->bbox.xMax * sx)), LONG(std::lround(face->bbox.yMin * sy))};
  // sxHeight and sCapHeight exist from table version 2 on; older tables and zero values fall back
  // to a share of the em.
  metrics.xHeight = int(std::lround((os2 && os2->version >= 2 && os2->sxHeight ? os2->sxHeight : upem / 2) * sy));
  metrics.capHeight = int(std::lround((os2 && os2->version >= 2 && os2->sCapHeight ? os2->sCapHeight : upem * 0.7) * sy));
  metrics.underlineSize = std::max(1, int(std::lround((post ? post->underlineThickness : upem / 20) * sy)));
  // The font's position is negative below the baseline while underlinePos counts down, so the sign
  // is turned.
  metrics.underlinePos = std::max(1, int(std::lround(-(post ? post->underlinePosition : -upem / 10) * sy)));
  metrics.strikeSize = std::max(1, int(std::lround((os2 ? os2->yStrikeoutSize : upem / 20) * sy)));
  metrics.strikePos = int(std::lround((os2 ? os2->yStrikeoutPosition : upem / 4) * sy));
  metrics.fixedPitch = FT_IS_FIXED_WIDTH(face);
  metrics.family = family;
  // Matches the extra pixel Box adds to the advance of a thickened font.
  if (synthBold) metrics.aveWidth += 1, metrics.maxWidth += 1;
}

bool FreeTypeFace::Load(char16_t c, double angle, double fx, double fy, FT_Int32 flags) {
  // Another font may have activated its own size on the shared face since the last call.
  FT_Activate_Size(size);
  double cs = std::cos(angle), sn = std::sin(angle);
  double shear = synthItalic ? 0.2 : 0.0;
  // FreeType's y points up: rotation then the italic shear, applied as one matrix.
  FT_Matrix m{Fx(cs), Fx(cs * shear - sn), Fx(sn), Fx(sn * shear + cs)};
  FT_Vector d{FT_Pos(std::lround(fx * 64)), FT_Pos(std::lround(-fy * 64))};  // as the glyph cache's key
  FT_Set_Transform(face, &m, &d);
  // A character the font lacks gets index 0, the font's missing-glyph shape, so it still loads and
  // takes up room.
  FT_UInt index = FT_Get_Char_Index(face, c);
  if (!antialiased) flags |= FT_LOAD_TARGET_MONO;
  bool ok = FT_Load_Glyph(face, index, flags) == 0;
  // The transform belongs to the shared face, so it is cleared even after a failed load; otherwise
  // it would linger there.
  FT_Set_Transform(face, nullptr, nullptr);
  // Widens by em/24 pixels but at least half a pixel, in 64ths: an em of 48 gives 128, an em of 9
  // gives 32. Bitmap glyphs have no outline to widen.
  if (ok && synthBold && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
    FT_Outline_EmboldenXY(&face->glyph->outline, std::max<FT_Pos>(32, FT_Pos(metrics.em * 64 / 24)), 0);
  return ok;
}

// Measured with hinting, as Render draws unrotated text. A glyph that fails to load is remembered
// as an all-zero box and not tried again.
GlyphBox FreeTypeFace::Box(char16_t c) {
  std::lock_guard<std::mutex> g(ftLock);
  if (auto it = boxes.find(c); it != boxes.end()) return it->second;
  GlyphBox b;
  if (Load(c, 0, 0, 0, FT_LOAD_DEFAULT)) {
    FT_GlyphSlot s = face->glyph;
    // Rounds 64ths to the nearest pixel: 467 gives 7, 490 gives 8.
    b.advance = int((s->advance.x + 32) >> 6) + (synthBold ? 1 : 0);
    FT_BBox box;
    FT_Outline_Get_CBox(&s->outline, &box);
    if (s->outline.n_points == 0) {
      b.blackX = b.blackY = 1;
    } else {
      // Rounded outwards to cover each touched pixel: xMin -10 and xMax 300 give l = -1, r = 5 and
      // a width of 6.
      int l = int(std::floor(box.xMin / 64.0)), r = int(std::ceil(box.xMax / 64.0));
      int bot = int(std::floor(box.yMin / 64.0)), top = int(std::ceil(box.yMax / 64.0));
      b.originX = l;
      b.originY = top;
      b.blackX = std::max(1, r - l);
      b.blackY = std::max(1, top - bot);
    }
  }
  boxes[c] = b;
  return b;
}

// A rendered bitmap as coverage 0..255 with its top-left pixel at (Left, Top).
GlyphImage CoverageOf(const FT_Bitmap& bm, int Left, int Top) {
  GlyphImage img;
  img.left = Left;
  img.top = Top;
  img.width = int(bm.width);
  img.height = int(bm.rows);
  img.cov.assign(size_t(img.width) * img.height, 0);
  for (int y = 0; y < img.height; ++y) {
    // Rows are stepped by pitch, which can exceed the image width because of padding.
    const unsigned char* row = bm.buffer + std::ptrdiff_t(y) * bm.pitch;
    Byte* out = &img.cov[size_t(y) * img.width];
    if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
      // One bit per pixel, leftmost in the high bit: x = 10 tests bit 5 of byte 1.
      for (int x = 0; x < img.width; ++x) out[x] = (row[x >> 3] >> (7 - (x & 7)) & 1) ? 255 : 0;
    } else {
      std::memcpy(out, row, size_t(img.width));
    }
  }
  return img;
}

// A cache hit returns before the window is looked at, which holds up because only images of whole
// glyphs are stored. A glyph that can't be loaded or drawn gives an empty image.
GlyphImage FreeTypeFace::Render(char16_t c, double angle, double fx, double fy, const RECT& window) {
  std::lock_guard<std::mutex> g(ftLock);
  GlyphImage img;
  bool rotated = std::fabs(angle) > 1e-9;
  // FreeType takes the pen's fraction in 64ths (Load): fractions alike to a 64th share one image.
  const GlyphKey key{serial, c, angle, std::lround(fx * 64), std::lround(-fy * 64)};
  if (const GlyphImage* kept = RenderedGlyphs().Find(key)) return *kept;
  // Hinting fits stems to the upright pixel grid, so rotated glyphs go without it.
  if (!Load(c, angle, fx, fy, rotated ? FT_LOAD_NO_HINTING : FT_LOAD_DEFAULT)) return img;
  FT_GlyphSlot s = face->glyph;
  if (s->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_BBox box;
    FT_Outline_Get_CBox(&s->outline, &box);
    // Whole pixels, y down, right and bottom excluded.
    const Int64 l = box.xMin >> 6, r = (box.xMax + 63) >> 6, t = -((box.yMax + 63) >> 6), b = -(box.yMin >> 6);
    // A box of 1000 x 1000 stays under the limit of 1,048,576 pixels and renders whole; 2000 x
    // 2000 goes through the window.
    if ((r - l) * (b - t) > kWholeGlyphPixels) return RenderWindow(l, t, r, b, window);  // depends on the window
  }
  if (FT_Render_Glyph(s, antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) return img;
  // bitmap_top counts up from the baseline and GlyphImage::top counts down, hence the minus.
  img = CoverageOf(s->bitmap, s->bitmap_left, -s->bitmap_top);
  if (img.cov.size() <= kKeptGlyphBytes) RenderedGlyphs().Add(key, img);
  return img;
}

// Works on the outline Load left in the slot and shifts it in place, so the glyph must be loaded
// again before any other use. No overlap with the window, or an overlap above 64 times the
// whole-glyph limit, gives an empty image.
GlyphImage FreeTypeFace::RenderWindow(Int64 L, Int64 T, Int64 R, Int64 B, const RECT& Window) {
  const Int64 x0 = std::max<Int64>(L, Window.left), x1 = std::min<Int64>(R, Window.right);
  const Int64 y0 = std::max<Int64>(T, Window.top), y1 = std::min<Int64>(B, Window.bottom);
  if (x1 <= x0 || y1 <= y0 || (x1 - x0) * (y1 - y0) > kWholeGlyphPixels * 64) return GlyphImage{};
  FT_Outline& outline = face->glyph->outline;
  // The window's lower-left corner becomes the bitmap's origin (the outline's y points up).
  FT_Outline_Translate(&outline, FT_Pos(-x0 * 64), FT_Pos(y1 * 64));
  FT_Bitmap bm;
  FT_Bitmap_Init(&bm);
  bm.width = unsigned(x1 - x0);
  bm.rows = unsigned(y1 - y0);
  bm.pixel_mode = antialiased ? FT_PIXEL_MODE_GRAY : FT_PIXEL_MODE_MONO;
  bm.num_grays = 256;
  // A mono row takes whole bytes: a width of 10 needs 2.
  bm.pitch = antialiased ? int(bm.width) : int((bm.width + 7) / 8);
  std::vector<unsigned char> buffer(std::size_t(bm.pitch) * bm.rows, 0);
  bm.buffer = buffer.data();
  if (FT_Outline_Get_Bitmap(Library(), &outline, &bm) != 0) return GlyphImage{};
  return CoverageOf(bm, int(x0), int(y0));
}

// Flattens curves into polygons. FT_Outline_Decompose calls back for each segment without its
// start point, so ctx carries the last point along with the output. A failed load or a glyph
// without ink gives no contours.
std::vector<Contour> FreeTypeFace::Outline(char16_t c, double angle) {
  std::lock_guard<std::mutex> g(ftLock);
  std::vector<Contour> out;
  if (!Load(c, angle, 0, 0, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) return out;
  struct Ctx {
    std::vector<Contour>* out;
    double x = 0, y = 0;
    void Add(double nx, double ny) {
      // The point is kept in FreeType's units as the next segment's start, while the stored copy
      // is in pixels with y down.
      x = nx, y = ny;
      out->back().push_back({nx / 64.0, -ny / 64.0});
    }
  } ctx{&out};
  FT_Outline_Funcs funcs{};
  funcs.move_to = [](const FT_Vector* to, void* u) {
    auto* c = static_cast<Ctx*>(u);
    c->out->emplace_back();
    c->Add(double(to->x), double(to->y));
    return 0;
  };
  funcs.line_to = [](const FT_Vector* to, void* u) {
    static_cast<Ctx*>(u)->Add(double(to->x), double(to->y));
    return 0;
  };
  funcs.conic_to = [](const FT_Vector* k, const FT_Vector* to, void* u) {
    auto* c = static_cast<Ctx*>(u);
    // Copied first, because Add moves c->x and c->y at each step. At i = 6 the weights a and b are
    // 0, so the curve ends exactly on its end point.
    double x0 = c->x, y0 = c->y;
    for (int i = 1; i <= 6; ++i) {
      double t = i / 6.0, a = (1 - t) * (1 - t), b = 2 * t * (1 - t), d = t * t;
      c->Add(a * x0 + b * k->x + d * to->x, a * y0 + b * k->y + d * to->y);
    }
    return 0;
  };
  funcs.cubic_to = [](const FT_Vector* k1, const FT_Vector* k2, const FT_Vector* to, void* u) {
    auto* c = static_cast<Ctx*>(u);
    double x0 = c->x, y0 = c->y;
    // The same for a cubic curve: at i = 4 the weights are 1/8, 3/8, 3/8 and 1/8.
    for (int i = 1; i <= 8; ++i) {
      double t = i / 8.0, s = 1 - t;
      double a = s * s * s, b = 3 * t * s * s, e = 3 * t * t * s, d = t * t * t;
      c->Add(a * x0 + b * k1->x + e * k2->x + d * to->x, a * y0 + b * k1->y + e * k2->y + d * to->y);
    }
    return 0;
  };
  FT_Outline_Decompose(&face->glyph->outline, &funcs, &ctx);
  return out;
}

void EnsureFontconfig() {
  static std::once_flag fcInit;
  std::call_once(fcInit, [] { FcInit(); });
}

struct MappedFace {
  const char* classic;
  const char* installed;
};

const MappedFace kMapped[] = {
    {"Arial", "Liberation Sans"},           {"MS Sans Serif", "Liberation Sans"},
    {"Microsoft Sans Serif", "Liberation Sans"}, {"MS Shell Dlg", "Liberation Sans"},
    {"MS Shell Dlg 2", "Liberation Sans"},  {"Tahoma", "Liberation Sans"},
    {"Verdana", "Liberation Sans"},         {"System", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},       {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},          {"MS Serif", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},     {"Courier", "Liberation Mono"},
    {"Fixedsys", "Liberation Mono"},        {"Terminal", "Liberation Mono"},
    {"Lucida Console", "Liberation Mono"},
};

}  // namespace

// Names compare without regard to case. The pitch and family bits count only when the name is
// empty; an unknown name gives an empty string whatever they say.
std::string MappedFaceName(const std::string& face, BYTE pitchAndFamily) {
  std::string key = FontFreeTypeLower(face);
  for (const auto& m : kMapped)
    if (key == FontFreeTypeLower(m.classic)) return m.installed;
  if (key.empty()) {
    if ((pitchAndFamily & 0xF0) == FF_ROMAN) return "Liberation Serif";
    if ((pitchAndFamily & 0xF0) == FF_MODERN || (pitchAndFamily & 3) == FIXED_PITCH) return "Liberation Mono";
  }
  return std::string();  // not a classic name: an installed face of that name, or the sans face
}

std::vector<std::string> ClassicFaceNames() {
  std::vector<std::string> names;
  for (const auto& m : kMapped) names.emplace_back(m.classic);
  return names;
}

std::vector<std::string> InstalledFamilies() {
  std::lock_guard<std::mutex> g(ftLock);
  EnsureFontconfig();
  std::vector<std::string> families;
  FcPattern* p = FcPatternCreate();
  FcPatternAddBool(p, FC_SCALABLE, FcTrue);
  FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
  if (FcFontSet* set = FcFontList(nullptr, p, os)) {
    for (int i = 0; i < set->nfont; ++i) {
      FcChar8* s = nullptr;
      // The first family name is the font's own; later ones are localized or style names.
      if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &s) == FcResultMatch)
        families.emplace_back(reinterpret_cast<char*>(s));
    }
    FcFontSetDestroy(set);
  }
  FcObjectSetDestroy(os);
  FcPatternDestroy(p);
  // std::unique drops only adjacent repeats, so the sort must come first.
  std::sort(families.begin(), families.end());
  families.erase(std::unique(families.begin(), families.end()), families.end());
  return families;
}

void SetGlyphCacheLimit(std::size_t bytes) {
  std::lock_guard<std::mutex> g(ftLock);
  RenderedGlyphs().SetLimit(bytes);
}

std::size_t GlyphCacheLimit() {
  std::lock_guard<std::mutex> g(ftLock);
  return RenderedGlyphs().Limit();
}

// Tries the mapped face of a classic name or the installed face of the asked name, then Liberation
// Sans, then DejaVu Sans. Returns null when no file is found or FreeType can't open it;
// RealizeFont then turns to the test face.
std::shared_ptr<FontFace> MakeFreeTypeFace(const LOGFONTA& asked) {
  std::lock_guard<std::mutex> g(ftLock);
  EnsureFontconfig();
  bool bold = asked.lfWeight >= FW_SEMIBOLD, italic = asked.lfItalic != 0;
  std::string family = MappedFaceName(asked.lfFaceName, asked.lfPitchAndFamily);
  FoundFile file;
  if (family.empty() && asked.lfFaceName[0]) {
    file = Match(asked.lfFaceName, bold, italic);
    // A different family here is fontconfig's substitute; it is dropped so that the sans fallback
    // below applies.
    if (FontFreeTypeLower(file.family) != FontFreeTypeLower(asked.lfFaceName)) file = FoundFile();
  }
  if (file.path.empty()) {
    if (family.empty()) family = "Liberation Sans";
    file = Match(family, bold, italic);
  }
  if (file.path.empty()) file = Match("DejaVu Sans", bold, italic);
  FT_Face face = file.path.empty() ? nullptr : OpenFace(file.path, file.index);
  if (!face) return nullptr;
  std::string lowerFamily = FontFreeTypeLower(file.family);
  // The order matters: "DejaVu Sans Mono" is FF_MODERN because mono is tested first, and a name
  // with both "sans" and "serif" is FF_SWISS.
  BYTE fam = lowerFamily.find("mono") != std::string::npos ? FF_MODERN
             : lowerFamily.find("serif") != std::string::npos && lowerFamily.find("sans") == std::string::npos
                 ? FF_ROMAN
                 : FF_SWISS;
  return std::make_shared<FreeTypeFace>(face, asked, file, fam);
}

}  // namespace gdi
