// Device contexts: creation, selection, saved states, attributes and coordinate origins.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <mutex>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/MetaRecorder.h"

namespace gdi {

// Creates drawing contexts, tracks what is selected into them, and keeps their attributes, saved
// states and drawn bounds. NewDC gives a memory DC the default bitmap and gives other DCs a
// surface fixed at creation. A DCState, current or saved, owns one count on each object it names,
// so code that copies, replaces or drops a state must balance Hold and Release. Clip caches the
// drawable region, while DrawArea and DrawsAt also gather the bounds that GdiTakeDrawn hands out
// and clears. Many setters share SetPoint or Swap and also report the change to an attached
// metafile recorder.
Bitmap* DefaultBitmap();

namespace {

int screenWidth = 1024, screenHeight = 768;

Bitmap* ScreenSurface() {
  static std::once_flag once;
  static Bitmap* screen = nullptr;
  // The raw pointer is taken before the unique_ptr is moved into Register. Later size changes keep
  // this same object, so pointers and handles to the screen stay valid.
  std::call_once(once, [] {
    auto b = NewBitmap(screenWidth, screenHeight, 32, true);
    b->stock = true;
    screen = b.get();
    Register(std::move(b));
  });
  return screen;
}

void Hold(Object* o) {
  // Null is normal here: a memory DC has no surface, and a surface DC has no selected bitmap.
  if (o) ++o->selections;
}

void HoldState(const DCState& s) {
  Hold(s.pen);
  Hold(s.brush);
  Hold(s.font);
  Hold(s.palette);
  Hold(s.bitmap);
}

void ReleaseState(const DCState& s) {
  Release(s.pen);
  Release(s.brush);
  Release(s.font);
  Release(s.palette);
  Release(s.bitmap);
}

// The defaults are held like any later selection, which lets SelectObject and DeleteDC release
// them without a special case.
HDC NewDC(bool memory, Bitmap* surface) {
  auto dc = std::make_unique<DC>();
  dc->memory = memory;
  dc->surface = surface;
  dc->s.pen = static_cast<Pen*>(Lookup(GetStockObject(BLACK_PEN)));
  dc->s.brush = static_cast<Brush*>(Lookup(GetStockObject(WHITE_BRUSH)));
  dc->s.font = static_cast<Font*>(Lookup(GetStockObject(SYSTEM_FONT)));
  dc->s.palette = static_cast<Palette*>(Lookup(GetStockObject(DEFAULT_PALETTE)));
  dc->s.bitmap = memory ? DefaultBitmap() : nullptr;
  HoldState(dc->s);
  Hold(surface);  // a window surface stays alive while a DC draws into it
  return static_cast<HDC>(Register(std::move(dc)));
}

}  // namespace

// Works in surface coordinates. The target's bounds and vis already use them, but s.clip is
// relative to the DC, so a copy is shifted: with origin (100, 50), a clip of 0,0-10,10 becomes
// 100,50-110,60. The result stays cached until clipValid is dropped, so a change of target or clip
// has to be followed by ClipChanged, as in SelectObject and RestoreDC. With no target the region
// is empty and nothing is drawn.
const Region& DC::Clip() {
  if (clipValid) return clipCache;
  Bitmap* b = Target();
  clipCache = b ? Region::FromRect(0, 0, b->width, b->height) : Region();
  if (vis) clipCache = clipCache & *vis;
  if (s.clip) {
    Region c = *s.clip;
    c.Offset(origin.x, origin.y);
    clipCache = clipCache & c;
  }
  clipValid = true;
  return clipCache;
}

// Bounds are recorded after clipping, so a shape wholly outside the clip leaves no trace in drawn.
// Callers must paint only within the returned region for the bounds to hold.
Region DC::DrawArea(const Region& shape) {
  Region area = Clip() & shape;
  Drew(area.Box());
  return area;
}

bool DC::DrawsAt(int x, int y) {
  if (!Clip().Contains(x, y)) return false;
  Drew(RECT{x, y, x + 1, y + 1});
  return true;
}

// Takes surface coordinates but stores the union relative to the DC origin: with origin (100, 50),
// the pixel at (105, 52) adds 5,2-6,3.
void DC::Drew(const RECT& r) {
  if (r.left >= r.right || r.top >= r.bottom) return;
  const RECT d{r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
  // An empty drawn rectangle means nothing has been recorded yet. Uniting with it would wrongly
  // stretch the bounds to (0, 0).
  drawn = drawn.left < drawn.right ? RECT{std::min(drawn.left, d.left), std::min(drawn.top, d.top),
                                          std::max(drawn.right, d.right), std::max(drawn.bottom, d.bottom)}
                                   : d;
}

}  // namespace gdi

using namespace gdi;

// The globals are set before ScreenSurface is called, so if this call is what creates the screen,
// it already gets the new size.
void GdiSetScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  screenWidth = width;
  screenHeight = height;
  Bitmap* s = ScreenSurface();
  // A second bitmap is made only for its pixel buffer and stride, which move into the existing
  // screen object. DCs that point at that object then draw into the new buffer; the old pixels are
  // not carried over.
  auto fresh = NewBitmap(width, height, 32, true);
  if (!fresh) return;
  s->width = width;
  s->height = height;
  s->stride = fresh->stride;
  s->storage = std::move(fresh->storage);
  // The move replaced the buffer that bits pointed into, so bits must be set again.
  s->bits = s->storage.get();
}

// The reference DC is ignored; every memory DC starts from DefaultBitmap, whatever handle is
// passed.
HDC CreateCompatibleDC(HDC) { return NewDC(true, nullptr); }

HDC CreateDCA(const char* driver, const char*, const char*, const void*) {
  if (!driver) return nullptr;
  std::string d(driver);
  // The cast matters because toupper is undefined for negative char values.
  for (auto& c : d) c = char(std::toupper(static_cast<unsigned char>(c)));
  if (d != "DISPLAY") return nullptr;
  HDC h = NewDC(false, ScreenSurface());
  DCOf(h)->screen = true;
  return h;
}

// Each call creates a new DC, so it must be paired with ReleaseScreenDC, which deletes it.
HDC GetScreenDC() { return CreateDCA("DISPLAY", nullptr, nullptr, nullptr); }
int ReleaseScreenDC(HDC dc) { return DeleteDC(dc); }

// The origin is the surface pixel where the DC's (0, 0) falls. Without a valid region handle vis
// stays unset, and only the bitmap's edges and the DC's own clip limit drawing.
HDC GdiCreateSurfaceDC(HBITMAP surface, POINT origin, HRGN visRgn) {
  Bitmap* b = BitmapOf(surface);
  if (!b) return nullptr;
  HDC h = NewDC(false, b);
  DC* dc = DCOf(h);
  dc->origin = origin;
  if (RegionObj* r = RgnOf(visRgn)) dc->vis = r->rgn;
  return h;
}

// Reading resets the bounds, so a second call without drawing in between returns FALSE. A null
// bounds pointer just discards them, and on FALSE the caller's rectangle is left untouched.
BOOL GdiTakeDrawn(HDC h, RECT* bounds) {
  DC* dc = DCOf(h);
  if (!dc || dc->drawn.left >= dc->drawn.right) return FALSE;
  if (bounds) *bounds = dc->drawn;
  dc->drawn = RECT{};
  return TRUE;
}

BOOL DeleteDC(HDC h) {
  DC* dc = DCOf(h);
  if (!dc) return FALSE;
  if (dc->recorder) MetaDiscard(*dc);  // deleted without being closed
  // SaveDC took separate counts for each saved level, so each level is released as well as the
  // current state.
  for (auto& st : dc->saved) ReleaseState(st.s);
  ReleaseState(dc->s);
  Release(dc->surface);
  dc->deletePending = true;
  dc->selections = 0;
  Release(dc);
  return TRUE;
}

// Swaps one object into the current state and returns the handle of the one it replaces. Objects
// already marked for deletion are refused.
HGDIOBJ SelectObject(HDC h, HGDIOBJ obj) {
  DC* dc = DCOf(h);
  Object* o = Lookup(obj);
  if (!dc || !o || o->deletePending) return nullptr;
  if (dc->recorder) MetaSelect(*dc, o);
  Object* old = nullptr;
  switch (o->kind) {
    case Kind::Pen: old = dc->s.pen; dc->s.pen = static_cast<Pen*>(o); break;
    case Kind::Brush: old = dc->s.brush; dc->s.brush = static_cast<Brush*>(o); break;
    case Kind::Font: old = dc->s.font; dc->s.font = static_cast<Font*>(o); break;
    case Kind::Bitmap: {
      if (!dc->memory) return nullptr;
      // Reselecting the current bitmap must succeed here, because the next test would reject it
      // for already being selected.
      if (o == dc->s.bitmap) return obj;
      if (o->selections > 0 && !o->stock) return nullptr;  // a bitmap lives in one DC at a time
      old = dc->s.bitmap;
      dc->s.bitmap = static_cast<Bitmap*>(o);
      // The clip starts from the target's size, which may differ for the new bitmap.
      dc->ClipChanged();
      break;
    }
    case Kind::Region:
      // A region does not become a selected object: the integer result of SelectClipRgn is
      // returned in the shape of a handle.
      return reinterpret_cast<HGDIOBJ>(std::intptr_t(SelectClipRgn(h, static_cast<HRGN>(obj))));
    default: return nullptr;
  }
  HGDIOBJ prev = old ? old->handle : nullptr;
  // Selecting the same object again changes no counts. Otherwise the new object is held before the
  // old one is let go.
  if (old != o) {
    Hold(o);
    Release(old);
  }
  return prev;
}

HGDIOBJ GetCurrentObject(HDC h, UINT type) {
  DC* dc = DCOf(h);
  if (!dc) return nullptr;
  Object* o = nullptr;
  switch (type) {
    case OBJ_PEN: o = dc->s.pen; break;
    case OBJ_BRUSH: o = dc->s.brush; break;
    case OBJ_FONT: o = dc->s.font; break;
    case OBJ_PAL: o = dc->s.palette; break;
    // Uses Target() because s.bitmap is null in a DC that draws on a surface.
    case OBJ_BITMAP: o = dc->Target(); break;
    default: break;
  }
  return o ? o->handle : nullptr;
}

// Palettes are selected only through here, since SelectObject has no case for them and returns
// null. The third argument is ignored.
HPALETTE SelectPalette(HDC h, HPALETTE palette, BOOL) {
  DC* dc = DCOf(h);
  auto* p = LookupAs<Palette>(palette, Kind::Palette);
  if (!dc || !p) return nullptr;
  Palette* old = dc->s.palette;
  if (old != p) {
    Hold(p);
    Release(old);
  }
  dc->s.palette = p;
  return old ? static_cast<HPALETTE>(old->handle) : nullptr;
}

UINT RealizePalette(HDC h) { return DCOf(h) ? 0 : UINT(-1); }  // a true-colour device maps nothing

COLORREF GetNearestColor(HDC h, COLORREF color) {
  DC* dc = DCOf(h);
  if (!dc) return CLR_INVALID;
  Bitmap* b = dc->Target();
  if (!b) return color & 0xFFFFFF;
  // Converting to the target's native pixel format and back gives the colour as the bitmap would
  // really store it.
  return PixToColor(b->NativeToPix(b->PixToNative(ColorToPix(color)))) & 0xFFFFFF;
}

// Returns the new depth of the stack, so the first save gives 1, the number RestoreDC accepts as
// an absolute level. The open or finished path is saved with the attributes.
int SaveDC(HDC h) {
  DC* dc = DCOf(h);
  if (!dc) return 0;
  if (dc->recorder) MetaBare(*dc, EMR_SAVEDC);
  dc->saved.push_back({dc->s, dc->pathOpen, dc->pathDone, dc->figureOpen, dc->path});
  // The state now exists twice, current and saved, so its objects are counted a second time.
  HoldState(dc->s);
  return int(dc->saved.size());
}

// A positive argument is an absolute level, a negative one counts back from the top. With three
// saved states, -1 means level 3 and -3 means level 1; 0 gives level 4 only as -0 would, and is
// refused as below 1.
BOOL RestoreDC(HDC h, int saved) {
  DC* dc = DCOf(h);
  if (!dc) return FALSE;
  int n = int(dc->saved.size());
  int level = saved < 0 ? n + saved + 1 : saved;  // -1: the last saved state
  if (level < 1 || level > n) return FALSE;
  // Recorded in relative form: restoring level 2 of 3 is written as 2 - 3 - 1 = -2. It has to be
  // computed before the stack is cut down.
  if (dc->recorder) MetaValue(*dc, EMR_RESTOREDC, DWORD(level - n - 1));
  while (int(dc->saved.size()) > level) {
    ReleaseState(dc->saved.back().s);
    dc->saved.pop_back();
  }
  DC::Saved st = std::move(dc->saved.back());
  dc->saved.pop_back();
  dc->pathOpen = st.pathOpen, dc->pathDone = st.pathDone, dc->figureOpen = st.figureOpen;
  dc->path = std::move(st.path);
  ReleaseState(dc->s);  // the saved copy still holds what it names
  // The counts held by the saved copy pass to the current state with it, so there is no HoldState
  // here.
  dc->s = std::move(st.s);
  dc->ClipChanged();
  return TRUE;
}

// Describes the screen for any valid DC, even one whose bitmap has another size or depth.
int GetDeviceCaps(HDC h, int index) {
  DC* dc = DCOf(h);
  if (!dc) return 0;
  Bitmap* screen = ScreenSurface();
  switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZRES: case DESKTOPHORZRES: return screen->width;
    case VERTRES: case DESKTOPVERTRES: return screen->height;
    // Millimetres at 96 pixels per inch: 1024 pixels give 270.9, rounded to 271.
    case HORZSIZE: return int(std::lround(screen->width * 25.4 / 96));
    case VERTSIZE: return int(std::lround(screen->height * 25.4 / 96));
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMBRUSHES: case NUMPENS: case NUMCOLORS: return -1;
    case NUMFONTS: return 0;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case LOGPIXELSX: case LOGPIXELSY: return 96;
    case SIZEPALETTE: return 0;
    case COLORRES: return 24;
    default: return 0;
  }
}

namespace {

// The member pointer picks which point of the state to change, so origins and the current position
// share one path.
BOOL SetPoint(HDC h, POINT DCState::*field, int x, int y, POINT* old, bool relative) {
  DC* dc = DCOf(h);
  if (!dc) return FALSE;
  POINT& p = dc->s.*field;
  if (old) *old = p;
  if (relative) {
    p.x += x;
    p.y += y;
  } else {
    p.x = x;
    p.y = y;
  }
  // The resulting absolute point is recorded, even for an offset: an origin of 10 moved by 5 is
  // written as a set to 15.
  if (dc->recorder) {
    // Fields not named here are recorded as a move, so another point field would need its own
    // case.
    DWORD type = field == &DCState::windowOrg     ? EMR_SETWINDOWORGEX
                 : field == &DCState::viewportOrg ? EMR_SETVIEWPORTORGEX
                 : field == &DCState::brushOrg    ? EMR_SETBRUSHORGEX
                                                  : EMR_MOVETOEX;
    MetaPoint(*dc, type, p.x, p.y);
  }
  return TRUE;
}

BOOL GetPoint(HDC h, POINT DCState::*field, POINT* out) {
  DC* dc = DCOf(h);
  if (!dc || !out) return FALSE;
  *out = dc->s.*field;
  return TRUE;
}

// Neither checks the value nor records it; callers do both first, so a rejected mode reaches
// neither the state nor the metafile.
template <typename T>
T Swap(HDC h, T DCState::*field, T value, T failed) {
  DC* dc = DCOf(h);
  if (!dc) return failed;
  T old = dc->s.*field;
  dc->s.*field = value;
  return old;
}

template <typename T>
T Get(HDC h, T DCState::*field, T failed) {
  DC* dc = DCOf(h);
  return dc ? dc->s.*field : failed;
}

}  // namespace

BOOL SetWindowOrgEx(HDC h, int x, int y, POINT* old) { return SetPoint(h, &DCState::windowOrg, x, y, old, false); }
BOOL GetWindowOrgEx(HDC h, POINT* org) { return GetPoint(h, &DCState::windowOrg, org); }
BOOL OffsetWindowOrgEx(HDC h, int dx, int dy, POINT* old) {
  return SetPoint(h, &DCState::windowOrg, dx, dy, old, true);
}
BOOL SetViewportOrgEx(HDC h, int x, int y, POINT* old) { return SetPoint(h, &DCState::viewportOrg, x, y, old, false); }
BOOL GetViewportOrgEx(HDC h, POINT* org) { return GetPoint(h, &DCState::viewportOrg, org); }
BOOL OffsetViewportOrgEx(HDC h, int dx, int dy, POINT* old) {
  return SetPoint(h, &DCState::viewportOrg, dx, dy, old, true);
}
BOOL SetBrushOrgEx(HDC h, int x, int y, POINT* old) { return SetPoint(h, &DCState::brushOrg, x, y, old, false); }
BOOL GetBrushOrgEx(HDC h, POINT* org) { return GetPoint(h, &DCState::brushOrg, org); }

BOOL LPtoDP(HDC h, POINT* points, int count) {
  DC* dc = DCOf(h);
  if (!dc || (count > 0 && !points)) return FALSE;
  for (int i = 0; i < count; ++i) points[i] = {dc->DX(points[i].x), dc->DY(points[i].y)};
  return TRUE;
}

// Subtracts what DX and DY give for 0, which inverts them because the mapping is a pure shift: if
// DX(0) is 30, device x 45 becomes 15.
BOOL DPtoLP(HDC h, POINT* points, int count) {
  DC* dc = DCOf(h);
  if (!dc || (count > 0 && !points)) return FALSE;
  int dx = dc->DX(0), dy = dc->DY(0);
  for (int i = 0; i < count; ++i) points[i] = {points[i].x - dx, points[i].y - dy};
  return TRUE;
}

int GetMapMode(HDC h) { return DCOf(h) ? MM_TEXT : 0; }

// 0 can signal failure because the valid modes start at R2_BLACK, which is 1.
int SetROP2(HDC h, int mode) {
  if (mode < R2_BLACK || mode > R2_WHITE) return 0;
  MetaValueOf(h, EMR_SETROP2, DWORD(mode));
  return Swap(h, &DCState::rop2, mode, 0);
}
int GetROP2(HDC h) { return Get(h, &DCState::rop2, 0); }
int SetBkMode(HDC h, int mode) {
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  MetaValueOf(h, EMR_SETBKMODE, DWORD(mode));
  return Swap(h, &DCState::bkMode, mode, 0);
}
int GetBkMode(HDC h) { return Get(h, &DCState::bkMode, 0); }
// Dropping the top byte keeps a stored colour from ever equalling CLR_INVALID, the failure result.
COLORREF SetBkColor(HDC h, COLORREF c) {
  MetaValueOf(h, EMR_SETBKCOLOR, c & 0xFFFFFF);
  return Swap(h, &DCState::bkColor, c & 0xFFFFFF, CLR_INVALID); }
COLORREF GetBkColor(HDC h) { return Get(h, &DCState::bkColor, CLR_INVALID); }
COLORREF SetTextColor(HDC h, COLORREF c) {
  MetaValueOf(h, EMR_SETTEXTCOLOR, c & 0xFFFFFF);
  return Swap(h, &DCState::textColor, c & 0xFFFFFF, CLR_INVALID); }
COLORREF GetTextColor(HDC h) { return Get(h, &DCState::textColor, CLR_INVALID); }
// The colour is stored first, so the recorder is called with the new value already in the DC, and
// only when it differs from the old one.
COLORREF SetDCBrushColor(HDC h, COLORREF c) {
  COLORREF old = Swap(h, &DCState::dcBrushColor, c & 0xFFFFFF, CLR_INVALID);
  if (DC* dc = DCOf(h); dc && dc->recorder && old != (c & 0xFFFFFF)) MetaDCBrushColor(*dc);
  return old;
}
COLORREF GetDCBrushColor(HDC h) { return Get(h, &DCState::dcBrushColor, CLR_INVALID); }
COLORREF SetDCPenColor(HDC h, COLORREF c) { return Swap(h, &DCState::dcPenColor, c & 0xFFFFFF, CLR_INVALID); }
COLORREF GetDCPenColor(HDC h) { return Get(h, &DCState::dcPenColor, CLR_INVALID); }
int SetPolyFillMode(HDC h, int mode) {
  if (mode != ALTERNATE && mode != WINDING) return 0;
  MetaValueOf(h, EMR_SETPOLYFILLMODE, DWORD(mode));
  return Swap(h, &DCState::fillMode, mode, 0);
}
int GetPolyFillMode(HDC h) { return Get(h, &DCState::fillMode, 0); }
int SetStretchBltMode(HDC h, int mode) {
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  MetaValueOf(h, EMR_SETSTRETCHBLTMODE, DWORD(mode));
  return Swap(h, &DCState::stretchMode, mode, 0);
}
int GetStretchBltMode(HDC h) { return Get(h, &DCState::stretchMode, 0); }
int SetArcDirection(HDC h, int d) {
  if (d != AD_COUNTERCLOCKWISE && d != AD_CLOCKWISE) return 0;
  MetaValueOf(h, EMR_SETARCDIRECTION, DWORD(d));
  return Swap(h, &DCState::arcDirection, d, 0);
}
int GetArcDirection(HDC h) { return Get(h, &DCState::arcDirection, 0); }
BOOL MoveToEx(HDC h, int x, int y, POINT* old) {
  if (DC* dc = DCOf(h); dc && dc->pathOpen) dc->figureOpen = false;  // the next line starts a figure
  return SetPoint(h, &DCState::current, x, y, old, false);
}
BOOL GetCurrentPositionEx(HDC h, POINT* pos) { return GetPoint(h, &DCState::current, pos); }
