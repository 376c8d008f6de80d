// The handle table, stock objects, and the calls common to every object type.
#include <cstring>
#include <mutex>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/MetaRecorder.h"

namespace gdi {

namespace {

// A handle keeps its generation in the upper 32 bits of a pointer-sized value, so MakeHandle's
// shift by 32 needs 64-bit pointers.
static_assert(sizeof(void*) == 8, "handles pack a generation into the upper half");

// One lock covers all three vectors. slots and generations are parallel, indexed by slot number,
// and never shrink; a freed slot stays in place as a null pointer with its index in freeSlots.
// Objects live behind unique_ptr, so growing slots does not move them and raw pointers to live
// objects stay good.
struct Table {
  std::mutex lock;
  std::vector<std::unique_ptr<Object>> slots;
  // Starts at 1 for a new slot and goes up by one on each Destroy, so a handle kept from an
  // earlier occupant no longer matches once the slot is reused.
  std::vector<std::uint32_t> generations;
  std::vector<std::uint32_t> freeSlots;
};

Table& TheTable() {
  static Table t;
  return t;
}

// The low half is index + 1, so no valid handle has a zero low half and null can never name slot
// 0. Slot 0 in generation 1 becomes 0x0000000100000001.
HGDIOBJ MakeHandle(std::uint32_t index, std::uint32_t gen) {
  return reinterpret_cast<HGDIOBJ>((std::uintptr_t(gen) << 32) | (std::uintptr_t(index) + 1));
}

// Only splits the value; the index it returns may lie past the end of the table, so callers must
// check it against slots before using it.
bool Decode(HGDIOBJ h, std::uint32_t& index, std::uint32_t& gen) {
  auto v = reinterpret_cast<std::uintptr_t>(h);
  if ((v & 0xFFFFFFFFu) == 0) return false;
  index = std::uint32_t(v & 0xFFFFFFFFu) - 1;
  gen = std::uint32_t(v >> 32);
  return true;
}

// Takes the object out of the table and frees it, provided its slot still holds this very object.
// obj must still be alive on entry because its handle is read.
void Destroy(Object* obj) {
  Table& t = TheTable();
  // Declared outside the locked block so the object's destructor runs after the lock is released.
  // The mutex is not recursive, so a destructor that reached the table under the lock would
  // deadlock.
  std::unique_ptr<Object> doomed;
  {
    std::lock_guard<std::mutex> g(t.lock);
    std::uint32_t index, gen;
    if (!Decode(obj->handle, index, gen) || index >= t.slots.size() || t.slots[index].get() != obj) return;
    doomed = std::move(t.slots[index]);
    // Raised under the same lock that frees the slot, so old handles are already stale when
    // Register can hand the slot out again.
    ++t.generations[index];
    t.freeSlots.push_back(index);
  }
}

}  // namespace

// Takes ownership and writes the new handle into the object. The most recently freed slot is
// reused first: if slot 3 was freed from generation 1, the next object there gets generation 2 and
// the handle 0x0000000200000004.
HGDIOBJ Register(std::unique_ptr<Object> obj) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> g(t.lock);
  std::uint32_t index;
  if (!t.freeSlots.empty()) {
    index = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    index = std::uint32_t(t.slots.size());
    t.slots.emplace_back();
    t.generations.push_back(1);
  }
  obj->handle = MakeHandle(index, t.generations[index]);
  t.slots[index] = std::move(obj);
  return t.slots[index]->handle;
}

// Returns a borrowed pointer, or null for a null, out-of-range or outdated handle. The table keeps
// ownership, so the pointer is good only until the object is destroyed.
Object* Lookup(HGDIOBJ h) {
  Table& t = TheTable();
  std::uint32_t index, gen;
  if (!Decode(h, index, gen)) return nullptr;
  std::lock_guard<std::mutex> g(t.lock);
  if (index >= t.slots.size() || t.generations[index] != gen) return nullptr;
  return t.slots[index].get();
}

// Gives back one selection and destroys the object if that was the last one and a delete is
// waiting. DeleteObject also calls this with the count already at zero, which is why the decrement
// is guarded.
void Release(Object* obj) {
  if (!obj) return;
  if (obj->selections > 0) --obj->selections;
  if (obj->selections == 0 && obj->deletePending) Destroy(obj);
}

namespace {

// The raw pointer is taken before the move; it stays valid because the table then owns the same
// object.
template <typename T>
T* Add(std::unique_ptr<T> obj) {
  T* raw = obj.get();
  Register(std::move(obj));
  return raw;
}

Brush* StockBrush(COLORREF c, UINT style = BS_SOLID) {
  auto b = std::make_unique<Brush>();
  b->style = style;
  b->color = c;
  // Makes DeleteObject report success without destroying the object, which every caller of
  // GetStockObject shares.
  b->stock = true;
  return Add(std::move(b));
}

Pen* StockPen(COLORREF c, DWORD style = PS_SOLID) {
  auto p = std::make_unique<Pen>();
  p->style = style;
  p->color = c;
  p->stock = true;
  return Add(std::move(p));
}

Font* StockFont(const char* face, int height, int weight, BYTE pitch) {
  auto f = std::make_unique<Font>();
  // strncpy fills the rest of the copied range with zeros, so the short names passed in here end
  // up terminated.
  std::strncpy(f->lf.lfFaceName, face, LF_FACESIZE - 1);
  f->lf.lfHeight = height;
  f->lf.lfWeight = weight;
  f->lf.lfPitchAndFamily = pitch;
  f->stock = true;
  return Add(std::move(f));
}

// Indexed directly by the stock object constants, of which DC_PEN is the highest. A number in
// range that has no object keeps its null entry, and GetStockObject returns that null.
struct Stock {
  HGDIOBJ objects[DC_PEN + 1] = {};
  Bitmap* defaultBitmap = nullptr;
};

const Stock& Stocks() {
  // Built once, on the first call. Building registers objects, and each Register takes the table
  // lock, so Stocks must not be called while that lock is held.
  static const Stock s = [] {
    Stock st;
    st.objects[WHITE_BRUSH] = StockBrush(RGB(255, 255, 255))->handle;
    st.objects[LTGRAY_BRUSH] = StockBrush(RGB(192, 192, 192))->handle;
    st.objects[GRAY_BRUSH] = StockBrush(RGB(128, 128, 128))->handle;
    st.objects[DKGRAY_BRUSH] = StockBrush(RGB(64, 64, 64))->handle;
    st.objects[BLACK_BRUSH] = StockBrush(RGB(0, 0, 0))->handle;
    st.objects[NULL_BRUSH] = StockBrush(0, BS_NULL)->handle;
    st.objects[WHITE_PEN] = StockPen(RGB(255, 255, 255))->handle;
    st.objects[BLACK_PEN] = StockPen(RGB(0, 0, 0))->handle;
    st.objects[NULL_PEN] = StockPen(0, PS_NULL)->handle;
    st.objects[OEM_FIXED_FONT] = StockFont("Terminal", 12, 400, 1)->handle;
    st.objects[ANSI_FIXED_FONT] = StockFont("Courier", 13, 400, 1)->handle;
    st.objects[ANSI_VAR_FONT] = StockFont("MS Sans Serif", 13, 400, 2)->handle;
    st.objects[SYSTEM_FONT] = StockFont("System", 16, 700, 2)->handle;
    st.objects[DEVICE_DEFAULT_FONT] = StockFont("System", 16, 700, 2)->handle;
    st.objects[SYSTEM_FIXED_FONT] = StockFont("Fixedsys", 15, 400, 1)->handle;
    st.objects[DEFAULT_GUI_FONT] = StockFont("MS Shell Dlg", -11, 400, 0)->handle;
    // The twenty static colours of the default palette.
    static const COLORREF statics[20] = {
        RGB(0, 0, 0),       RGB(128, 0, 0),     RGB(0, 128, 0),     RGB(128, 128, 0),   RGB(0, 0, 128),
        RGB(128, 0, 128),   RGB(0, 128, 128),   RGB(192, 192, 192), RGB(192, 220, 192), RGB(166, 202, 240),
        RGB(255, 251, 240), RGB(160, 160, 164), RGB(128, 128, 128), RGB(255, 0, 0),     RGB(0, 255, 0),
        RGB(255, 255, 0),   RGB(0, 0, 255),     RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(255, 255, 255)};
    auto pal = std::make_unique<Palette>();
    for (COLORREF c : statics) pal->entries.push_back({GetRValue(c), GetGValue(c), GetBValue(c), 0});
    pal->stock = true;
    st.objects[DEFAULT_PALETTE] = Add(std::move(pal))->handle;
    Brush* dcb = StockBrush(RGB(255, 255, 255));
    // BrushInk then paints with the DC's own dcBrushColor, so the white stored above is only what
    // GetObjectA reports.
    dcb->dcBrush = true;
    st.objects[DC_BRUSH] = dcb->handle;
    Pen* dcp = StockPen(0);
    // PenColor likewise takes the DC's dcPenColor for this pen and ignores the stored black.
    dcp->dcPen = true;
    st.objects[DC_PEN] = dcp->handle;
    // Memory DCs start with a 1 x 1 monochrome bitmap.
    auto bmp = NewBitmap(1, 1, 1, true);
    // Sets the single pixel: the leftmost pixel of a 1-bit row is the top bit of its byte.
    bmp->bits[0] = 0x80;
    bmp->stock = true;
    st.defaultBitmap = Add(std::move(bmp));
    return st;
  }();
  return s;
}

}  // namespace

Bitmap* DefaultBitmap() { return Stocks().defaultBitmap; }

}  // namespace gdi

using namespace gdi;

HGDIOBJ GetStockObject(int index) {
  if (index < 0 || index > DC_PEN) return nullptr;
  return Stocks().objects[index];
}

// Fails for an unknown handle and for a DC. An object that is still selected is only marked, and
// its handle keeps working until the last Release destroys it.
BOOL DeleteObject(HGDIOBJ h) {
  Object* obj = Lookup(h);
  if (!obj || obj->kind == Kind::DC) return FALSE;
  if (obj->stock) return TRUE;
  // Has to come before the object can be destroyed, since it is given the live pointer.
  MetaDeleted(obj);
  if (obj->selections > 0) {
    obj->deletePending = true;
    return TRUE;
  }
  // No selections are left here, so with the mark set Release goes straight on to Destroy.
  obj->deletePending = true;
  Release(obj);
  return TRUE;
}

DWORD GetObjectType(HGDIOBJ h) {
  Object* obj = Lookup(h);
  if (!obj) return 0;
  switch (obj->kind) {
    case Kind::Pen: return static_cast<Pen*>(obj)->ext ? OBJ_EXTPEN : OBJ_PEN;
    case Kind::Brush: return OBJ_BRUSH;
    case Kind::Bitmap: return OBJ_BITMAP;
    case Kind::Region: return OBJ_REGION;
    case Kind::Font: return OBJ_FONT;
    case Kind::Palette: return OBJ_PAL;
    case Kind::DC: return static_cast<DC*>(obj)->memory ? OBJ_MEMDC : OBJ_DC;
  }
  return 0;
}

namespace {

// A null buffer asks for the size needed. Otherwise the data is cut to the caller's size: a
// 16-byte source with size 10 copies 10 bytes and returns 10, while a zero or negative size copies
// nothing and returns 0.
int CopyOut(const void* src, int srcSize, int size, void* buffer) {
  if (!buffer) return srcSize;
  int n = std::min(size, srcSize);
  if (n <= 0) return 0;
  std::memcpy(buffer, src, size_t(n));
  return n;
}

}  // namespace

int GetObjectA(HGDIOBJ h, int size, void* buffer) {
  Object* obj = Lookup(h);
  if (!obj) return 0;
  switch (obj->kind) {
    case Kind::Pen: {
      auto* p = static_cast<Pen*>(obj);
      if (p->ext) {
        EXTLOGPEN e;
        e.elpPenStyle = p->style;
        e.elpWidth = DWORD(p->width);
        e.elpBrushStyle = BS_SOLID;
        e.elpColor = p->color;
        e.elpNumEntries = DWORD(p->user.size());
        return CopyOut(&e, int(sizeof e), size, buffer);
      }
      LOGPEN lp;
      lp.lopnStyle = p->style;
      lp.lopnWidth.x = p->width;
      lp.lopnColor = p->color;
      return CopyOut(&lp, int(sizeof lp), size, buffer);
    }
    case Kind::Brush: {
      auto* b = static_cast<Brush*>(obj);
      LOGBRUSH lb;
      lb.lbStyle = b->style;
      lb.lbColor = b->color;
      lb.lbHatch = std::uintptr_t(b->hatch);
      return CopyOut(&lb, int(sizeof lb), size, buffer);
    }
    case Kind::Bitmap: {
      auto* b = static_cast<Bitmap*>(obj);
      DIBSECTION ds;
      ds.dsBm.bmWidth = b->width;
      ds.dsBm.bmHeight = b->height;
      ds.dsBm.bmWidthBytes = b->stride;
      ds.dsBm.bmBitsPixel = WORD(b->bpp);
      ds.dsBm.bmBits = b->dib ? b->bits : nullptr;
      // The longer DIBSECTION goes only to callers whose size has room for it. A smaller size,
      // including 0 with a null buffer, falls through to the plain BITMAP.
      if (b->dib && size >= int(sizeof(DIBSECTION))) {
        ds.dsBmih = b->header;
        for (int i = 0; i < 3; ++i) ds.dsBitfields[i] = b->masks[i];
        return CopyOut(&ds, int(sizeof ds), size, buffer);
      }
      // Reports rows padded to 16 bits in place of the stored stride: 17 pixels at 1 bit give (17
      // + 15) / 16 = 2 words, so 4 bytes.
      if (!b->dib) ds.dsBm.bmWidthBytes = ((b->width * b->bpp + 15) / 16) * 2;  // device rows: words
      return CopyOut(&ds.dsBm, int(sizeof(BITMAP)), size, buffer);
    }
    case Kind::Font: return CopyOut(&static_cast<Font*>(obj)->lf, int(sizeof(LOGFONTA)), size, buffer);
    case Kind::Palette: {
      // For a palette the data is just the entry count as a WORD; the colours come from
      // GetPaletteEntries.
      WORD n = WORD(static_cast<Palette*>(obj)->entries.size());
      return CopyOut(&n, int(sizeof n), size, buffer);
    }
    default: return 0;
  }
}

// An unknown style gives null, and a width of zero or less becomes 1. CreatePen(PS_DASH, 3, c)
// ends up as PS_SOLID | PS_GEOMETRIC with width 3.
HPEN CreatePen(int style, int width, COLORREF color) {
  if (style < 0 || style > int(PS_INSIDEFRAME)) return nullptr;
  auto p = std::make_unique<Pen>();
  p->width = width < 1 ? 1 : width;
  // Styled lines are one pixel wide; a wider styled pen draws solid.
  if (p->width > 1 && style != PS_NULL && style != PS_INSIDEFRAME) style = PS_SOLID;
  p->style = DWORD(style);
  if (width > 1) p->style |= PS_GEOMETRIC;
  // Drops the top byte, which in a COLORREF can carry a palette flag and is not part of the
  // colour.
  p->color = color & 0xFFFFFF;
  return static_cast<HPEN>(Register(std::move(p)));
}

HPEN CreatePenIndirect(const LOGPEN* lp) {
  return lp ? CreatePen(int(lp->lopnStyle), lp->lopnWidth.x, lp->lopnColor) : nullptr;
}

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles) {
  if (!brush) return nullptr;
  bool geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
  if (!geometric && width != 1) return nullptr;  // cosmetic pens are one pixel wide
  // A user style needs 1 to 16 entries and a non-null array; every other style must come with a
  // count of 0.
  if ((style & PS_STYLE_MASK) == PS_USERSTYLE) {
    if (styleCount == 0 || styleCount > 16 || !styles) return nullptr;
  } else if (styleCount != 0) {
    return nullptr;
  }
  auto p = std::make_unique<Pen>();
  p->ext = true;
  p->style = style;
  p->width = int(width < 1 ? 1 : width);
  p->color = brush->lbStyle == BS_NULL ? 0 : brush->lbColor & 0xFFFFFF;
  // A null brush makes a null pen: only the dash bits are replaced, while type, cap and join bits
  // stay as given.
  if (brush->lbStyle == BS_NULL) p->style = (p->style & ~PS_STYLE_MASK) | PS_NULL;
  // Past the checks above, a style other than PS_USERSTYLE has a count of 0, so user stays empty
  // even if an array was passed.
  if (styles) p->user.assign(styles, styles + styleCount);
  return static_cast<HPEN>(Register(std::move(p)));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto b = std::make_unique<Brush>();
  b->color = color & 0xFFFFFF;
  return static_cast<HBRUSH>(Register(std::move(b)));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
  auto b = std::make_unique<Brush>();
  b->style = BS_HATCHED;
  b->hatch = hatch;
  b->color = color & 0xFFFFFF;
  return static_cast<HBRUSH>(Register(std::move(b)));
}

// Copies the pixels into the brush, so the bitmap may be changed or deleted afterwards without
// affecting it.
HBRUSH CreatePatternBrush(HBITMAP hbm) {
  Bitmap* bmp = BitmapOf(hbm);
  if (!bmp || bmp->width <= 0 || bmp->height <= 0) return nullptr;
  auto b = std::make_unique<Brush>();
  b->style = BS_PATTERN;
  b->mono = bmp->bpp == 1;
  b->pw = bmp->width;
  b->ph = bmp->height;
  b->pattern.resize(size_t(b->pw) * b->ph);
  for (int y = 0; y < b->ph; ++y)
    for (int x = 0; x < b->pw; ++x) {
      DWORD v = bmp->ReadNative(x, y);
      // Monochrome patterns keep the bare bit because its colour is known only when painting:
      // BrushInk maps it to the DC's text or background colour.
      b->pattern[size_t(y) * b->pw + x] = b->mono ? (v & 1) : bmp->NativeToPix(v);
    }
  return static_cast<HBRUSH>(Register(std::move(b)));
}

// Takes a header, colour table and pixels in one block. A temporary bitmap decodes the pixels into
// the brush, so the block is not needed after the call.
HBRUSH CreateDIBPatternBrushPt(const void* packed, UINT usage) {
  if (!packed) return nullptr;
  auto* bmi = static_cast<const BITMAPINFO*>(packed);
  auto bmp = NewDibBitmap(nullptr, bmi, usage);
  if (!bmp) return nullptr;
  // The pixels follow the header and table: a 40-byte header with 16 colours puts them at 40 + 64
  // = 104. BI_BITFIELDS adds three 4-byte masks.
  size_t tableBytes = bmi->bmiHeader.biSize + bmp->colors.size() * sizeof(RGBQUAD) +
                      (bmp->compression == BI_BITFIELDS ? 12 : 0);
  std::memcpy(bmp->bits, static_cast<const Byte*>(packed) + tableBytes, size_t(bmp->stride) * bmp->height);
  auto b = std::make_unique<Brush>();
  b->style = BS_DIBPATTERNPT;
  b->pw = bmp->width;
  b->ph = bmp->height;
  b->pattern.resize(size_t(b->pw) * b->ph);
  for (int y = 0; y < b->ph; ++y)
    for (int x = 0; x < b->pw; ++x) b->pattern[size_t(y) * b->pw + x] = bmp->NativeToPix(bmp->ReadNative(x, y));
  return static_cast<HBRUSH>(Register(std::move(b)));
}

// The meaning of the fields depends on the style: lbHatch is a hatch number, a bitmap handle or a
// pointer to a packed DIB, and for the DIB lbColor holds the usage. BS_NULL returns the shared
// stock brush, which DeleteObject leaves alone.
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
  if (!lb) return nullptr;
  switch (lb->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(lb->lbColor);
    case BS_NULL: return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case BS_HATCHED: return CreateHatchBrush(int(lb->lbHatch), lb->lbColor);
    case BS_PATTERN: return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
    case BS_DIBPATTERNPT: return CreateDIBPatternBrushPt(reinterpret_cast<const void*>(lb->lbHatch), UINT(lb->lbColor));
    default: return nullptr;
  }
}

HFONT CreateFontIndirectA(const LOGFONTA* lf) {
  if (!lf) return nullptr;
  auto f = std::make_unique<Font>();
  f->lf = *lf;
  // The caller's name may fill the whole array, so the terminator is forced.
  f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
  return static_cast<HFONT>(Register(std::move(f)));
}

HPALETTE CreatePalette(const LOGPALETTE* lp) {
  if (!lp || lp->palNumEntries == 0) return nullptr;
  auto p = std::make_unique<Palette>();
  p->entries.assign(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
  return static_cast<HPALETTE>(Register(std::move(p)));
}

// With a null buffer the result is the palette's total size. Otherwise the copy stops at the end
// of the palette: 5 entries from index 18 of a 20-entry palette give 2.
UINT GetPaletteEntries(HPALETTE h, UINT start, UINT count, PALETTEENTRY* entries) {
  auto* p = LookupAs<Palette>(h, Kind::Palette);
  if (!p) return 0;
  if (!entries) return UINT(p->entries.size());
  UINT n = 0;
  for (; n < count && start + n < p->entries.size(); ++n) entries[n] = p->entries[start + n];
  return n;
}

// Overwrites existing entries only and never lengthens the palette. The stock palette is refused
// because it is shared.
UINT SetPaletteEntries(HPALETTE h, UINT start, UINT count, const PALETTEENTRY* entries) {
  auto* p = LookupAs<Palette>(h, Kind::Palette);
  if (!p || !entries || p->stock) return 0;
  UINT n = 0;
  for (; n < count && start + n < p->entries.size(); ++n) p->entries[start + n] = entries[n];
  return n;
}

// Picks the smallest squared RGB distance. A bestD of -1 means nothing has been compared yet, and
// the strict comparison gives ties to the lowest index.
UINT GetNearestPaletteIndex(HPALETTE h, COLORREF c) {
  auto* p = LookupAs<Palette>(h, Kind::Palette);
  if (!p) return CLR_INVALID;
  UINT best = 0;
  long bestD = -1;
  for (UINT i = 0; i < p->entries.size(); ++i) {
    long dr = long(p->entries[i].peRed) - GetRValue(c), dg = long(p->entries[i].peGreen) - GetGValue(c),
         db = long(p->entries[i].peBlue) - GetBValue(c);
    long d = dr * dr + dg * dg + db * db;
    if (bestD < 0 || d < bestD) { bestD = d; best = i; }
  }
  return best;
}
