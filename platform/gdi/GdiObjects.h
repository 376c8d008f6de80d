#pragma once
// The objects behind the handles, for the implementation files of this folder only.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Region.h"

namespace gdi {

enum class Kind { Pen, Brush, Bitmap, Region, Font, Palette, DC };

struct Object {
  explicit Object(Kind k) : kind(k) {}
  virtual ~Object() = default;
  Kind kind;
  HGDIOBJ handle = nullptr;
  bool stock = false;
  int selections = 0;           // DCs that have it selected
  bool deletePending = false;   // deleted while selected: goes when the last DC lets go
};

// Pixels as 32-bit values laid out like a 32-bit DIB: 0xAARRGGBB (blue in the lowest byte).
using Pix = std::uint32_t;
inline Pix ColorToPix(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
inline COLORREF PixToColor(Pix p) { return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF); }

// A bitmap: device bitmaps (1 or 32 bits) and DIB sections (1, 4, 8, 16, 24, 32 bits). Rows are
// padded to 32 bits; Row(y) gives the row y pixels down from the top whatever the row order.
struct Bitmap : Object {
  Bitmap() : Object(Kind::Bitmap) {}
  int width = 0, height = 0, bpp = 32, stride = 0;
  bool topDown = true;
  bool dib = false;
  std::unique_ptr<Byte[]> storage;
  Byte* bits = nullptr;
  std::vector<RGBQUAD> colors;  // for 1, 4 and 8 bits
  DWORD compression = BI_RGB;
  DWORD masks[3] = {0, 0, 0};   // 16 and 32 bits: red, green, blue
  int shifts[3] = {0, 0, 0}, widths[3] = {0, 0, 0};
  BITMAPINFOHEADER header{};    // as created, for DIB sections

  Byte* Row(int y) const { return bits + std::ptrdiff_t(topDown ? y : height - 1 - y) * stride; }
  bool Is32() const { return bpp == 32 && compression == BI_RGB; }
  // Native values: palette index for 1/4/8 bits, the packed value for 16/24/32 bits.
  DWORD ReadNative(int x, int y) const;
  void WriteNative(int x, int y, DWORD v);
  DWORD NativeMask() const { return bpp >= 32 ? 0xFFFFFFFFu : (1u << bpp) - 1; }
  Pix NativeToPix(DWORD v) const;
  DWORD PixToNative(Pix p) const;
  void SetMasks(DWORD r, DWORD g, DWORD b);
};

struct Pen : Object {
  Pen() : Object(Kind::Pen) {}
  DWORD style = PS_SOLID;   // full style: type, end cap, join, dash style
  int width = 1;
  COLORREF color = 0;
  bool ext = false;         // from ExtCreatePen
  bool dcPen = false;       // DC_PEN: the colour comes from the DC
  std::vector<DWORD> user;  // PS_USERSTYLE entries
  int Dash() const { return int(style & PS_STYLE_MASK); }
  bool Wide() const { return (style & PS_TYPE_MASK) == PS_GEOMETRIC || width > 1; }
};

// A brush keeps its own copy of a pattern's pixels; a monochrome pattern draws 0 bits in the text
// colour and 1 bits in the background colour at drawing time.
struct Brush : Object {
  Brush() : Object(Kind::Brush) {}
  UINT style = BS_SOLID;
  COLORREF color = 0;
  int hatch = 0;
  bool dcBrush = false;
  bool mono = false;
  int pw = 0, ph = 0;
  std::vector<Pix> pattern;  // colour pixels, or 0/1 for a monochrome pattern
};

struct RegionObj : Object {
  RegionObj() : Object(Kind::Region) {}
  Region rgn;
};

struct Font : Object {
  Font() : Object(Kind::Font) {}
  LOGFONTA lf{};
};

struct Palette : Object {
  Palette() : Object(Kind::Palette) {}
  std::vector<PALETTEENTRY> entries;
};

// One figure of a path: points in device coordinates, closed or open.
struct Figure {
  std::vector<POINT> points;
  bool closed = false;
};

struct DCState {
  Pen* pen = nullptr;
  Brush* brush = nullptr;
  Font* font = nullptr;
  Palette* palette = nullptr;
  Bitmap* bitmap = nullptr;
  int rop2 = R2_COPYPEN, bkMode = OPAQUE, fillMode = ALTERNATE, stretchMode = BLACKONWHITE;
  int arcDirection = AD_COUNTERCLOCKWISE;
  COLORREF bkColor = RGB(255, 255, 255), textColor = 0, dcBrushColor = RGB(255, 255, 255), dcPenColor = 0;
  POINT windowOrg, viewportOrg, brushOrg, current;
  std::optional<Region> clip;  // device coordinates of this DC
  // Text output.
  UINT textAlign = 0;
  int charExtra = 0, breakExtra = 0, breakCount = 0;
};

struct MetaRecorder;  // an enhanced-metafile DC's record writer

struct DC : Object {
  DC() : Object(Kind::DC) {}
  bool memory = false;
  bool screen = false;
  DCState s;
  Bitmap* surface = nullptr;     // window DCs draw into a surface they do not select
  POINT origin;                  // where device (0, 0) lies in the surface
  std::optional<Region> vis;     // surface coordinates
  // Path recording.
  bool pathOpen = false, pathDone = false, figureOpen = false;
  std::vector<Figure> path;
  // Each saved state with the path as it stood then: restoring a state brings its path back, so a
  // metafile that leaves a path open does not leave the DC recording after it is played.
  struct Saved {
    DCState s;
    bool pathOpen, pathDone, figureOpen;
    std::vector<Figure> path;
  };
  std::vector<Saved> saved;

  MetaRecorder* recorder = nullptr;  // set on enhanced-metafile DCs (owned by the metafile layer)
  RECT drawn{};  // device coordinates: what was written since GdiTakeDrawn last asked (empty: nothing)

  Bitmap* Target() const { return surface ? surface : s.bitmap; }
  // Logical to surface coordinates.
  int SX(int x) const { return x - s.windowOrg.x + s.viewportOrg.x + origin.x; }
  int SY(int y) const { return y - s.windowOrg.y + s.viewportOrg.y + origin.y; }
  // Logical to device (DC) coordinates.
  int DX(int x) const { return x - s.windowOrg.x + s.viewportOrg.x; }
  int DY(int y) const { return y - s.windowOrg.y + s.viewportOrg.y; }
  // The pixels drawing may touch, in surface coordinates.
  const Region& Clip();
  void ClipChanged() { clipValid = false; }
  // Where a call that writes pixels writes them: the clip within `shape` (surface coordinates).
  // Every writer asks here or through the painting routines of Raster.h, so the bounds of what a
  // DC drew are kept whatever drew it.
  Region DrawArea(const Region& shape);
  bool DrawsAt(int x, int y);  // whether the pixel may be written (surface coordinates)
  void Drew(const RECT& surfaceBox);

 private:
  bool clipValid = false;
  Region clipCache;
};

// Handle table (thread-safe).
HGDIOBJ Register(std::unique_ptr<Object> obj);
Object* Lookup(HGDIOBJ h);
template <typename T>
T* LookupAs(HGDIOBJ h, Kind k) {
  Object* o = Lookup(h);
  return o && o->kind == k ? static_cast<T*>(o) : nullptr;
}
inline DC* DCOf(HDC h) { return LookupAs<DC>(h, Kind::DC); }
inline Bitmap* BitmapOf(HGDIOBJ h) { return LookupAs<Bitmap>(h, Kind::Bitmap); }
inline RegionObj* RgnOf(HGDIOBJ h) { return LookupAs<RegionObj>(h, Kind::Region); }
inline Brush* BrushOf(HGDIOBJ h) { return LookupAs<Brush>(h, Kind::Brush); }
void Release(Object* obj);  // one DC deselected it; completes a pending delete

// Creates a bitmap with zeroed rows, or with rows left as they come when the caller writes every
// byte itself (a new bitmap painted white: one pass over a screen-sized bitmap, not two).
std::unique_ptr<Bitmap> NewBitmap(int width, int height, int bpp, bool topDown, bool zeroed = true);
// Add to what GdiBitmapWork counts: pixels written, those written a step per pixel, regions filled.
void CountPixelsWritten(std::uint64_t Count);
void CountPixelsOneByOne(std::uint64_t Count);
void CountFill();
// Bitmap described by a DIB header; the colour table comes from bmi (usage DIB_RGB_COLORS) or from
// the DC's palette. Returns null for unsupported headers.
std::unique_ptr<Bitmap> NewDibBitmap(DC* dc, const BITMAPINFO* bmi, UINT usage, bool zeroed = true);
// Reads colour table and masks of a DIB header into bitmap fields.
bool ReadDibFormat(DC* dc, const BITMAPINFO* bmi, UINT usage, Bitmap& into);

}  // namespace gdi
