// Painting: update regions, WM_PAINT/WM_NCPAINT/WM_ERASEBKGND, device contexts over the top-level
// surface clipped to what a window shows (parents, siblings and children as the styles say), and
// scrolling of window contents.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiOwner.h"
#include "platform/ui/DCScope.h"
#include "platform/ui/HostInput.h"
#include "platform/ui/PaintWork.h"
#include "platform/ui/UiState.h"

using namespace ui_detail;

namespace {

// The pixels of one top-level window: a top-down 32-bit DIB as large as the window.
struct TSurface {
  HBITMAP Bitmap = nullptr;
  Cardinal* Bits = nullptr;
  int Width = 0, Height = 0;
  RECT Dirty{};
};

struct TDcInfo {
  HWND Wnd = nullptr;
  HWND Top = nullptr;
  RECT Box{};      // surface coordinates drawn into at most
  POINT Origin{};  // where the DC's device (0, 0) lies in the surface
};

std::map<HWND, TSurface>& Surfaces() {
  static std::map<HWND, TSurface> s;
  return s;
}

std::map<HDC, TDcInfo>& Dcs() {
  static std::map<HDC, TDcInfo> d;
  return d;
}

using TRgn = TGdiObject<HRGN>;

TRgn RectRgn(const RECT& r) { return TRgn(CreateRectRgn(r.left, r.top, r.right, r.bottom)); }
TRgn EmptyRgn() { return TRgn(CreateRectRgn(0, 0, 0, 0)); }

// A copy of `rgn` moved by (dx, dy).
TRgn OffsetCopy(HRGN rgn, int dx, int dy) {
  TRgn copy = EmptyRgn();
  CombineRgn(copy.get(), rgn, nullptr, RGN_COPY);
  OffsetRgn(copy.get(), dx, dy);
  return copy;
}

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT Offset(RECT r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  return Empty(r) ? RECT{} : r;
}

// Where a window sits inside its top-level surface.
POINT SurfaceWindowOrigin(const TWnd* w) {
  TWnd* top = TopLevelOf(const_cast<TWnd*>(w));
  POINT a = WindowOrigin(w), t = WindowOrigin(top);
  return POINT{a.x - t.x, a.y - t.y};
}

POINT SurfaceClientOrigin(const TWnd* w) {
  POINT p = SurfaceWindowOrigin(w);
  return POINT{p.x + w->Client.left, p.y + w->Client.top};
}

RECT SurfaceRect(const TWnd* w, bool client) {
  POINT o = client ? SurfaceClientOrigin(w) : SurfaceWindowOrigin(w);
  const RECT& src = client ? w->Client : w->Window;
  return RECT{o.x, o.y, o.x + (src.right - src.left), o.y + (src.bottom - src.top)};
}

// What `owner`, a window at `r` (surface coordinates), covers inside `limit`; none when nothing.
TRgn Cover(const RECT& r, const TWnd* owner, const RECT& limit) {
  const RECT cut = Intersect(r, limit);
  if (Empty(cut)) return {};
  TRgn rgn = RectRgn(cut);
  if (owner->WindowRgn) {
    // A shaped window covers only its shape.
    TRgn shape = OffsetCopy(owner->WindowRgn, r.left, r.top);
    CombineRgn(rgn.get(), rgn.get(), shape.get(), RGN_AND);
  }
  return rgn;
}

// One region of all the parts, merged in pairs: a span of the result is merged about log(n) times,
// not once for every part after it.
TRgn UnionOf(std::vector<TRgn>& parts) {
  for (std::size_t step = 1; step < parts.size(); step *= 2)
    for (std::size_t i = 0; i + step < parts.size(); i += 2 * step)
      CombineRgn(parts[i].get(), parts[i].get(), parts[i + step].get(), RGN_OR);
  return parts.empty() ? TRgn() : std::move(parts[0]);
}

std::uint64_t gPaintWork = 0;

bool Covers(const TWnd* w) { return (w->Style & WS_VISIBLE) && !(w->ExStyle & WS_EX_TRANSPARENT) && !w->Dead; }

// Whether no two of `p`'s shown children overlap: then none of them takes anything from another.
// Worked out once for each layout by a sweep from the top: the children crossing the sweep's row
// must lie apart along it, so a new one need only be held against its neighbours there.
bool ChildrenApart(TWnd* p) {
  const std::uint64_t layout = State().Layout;
  if (p->ApartLayout == layout) return p->ChildrenApart;
  std::vector<RECT> rects;
  for (const TWnd* c : p->Children)
    if (Covers(c) && !Empty(c->Window)) rects.push_back(c->Window);
  std::sort(rects.begin(), rects.end(), [](const RECT& a, const RECT& b) { return a.top < b.top; });
  std::map<int, int> across;  // left to right of those crossing the row
  std::multimap<int, int> ends;  // bottom to left
  bool apart = true;
  for (const RECT& r : rects) {
    for (auto e = ends.begin(); e != ends.end() && e->first <= r.top; e = ends.erase(e)) across.erase(e->second);
    auto next = across.lower_bound(r.right);
    if (next != across.begin() && std::prev(next)->second > r.left) {
      apart = false;
      break;
    }
    across.emplace(r.left, r.right);
    ends.emplace(r.bottom, r.left);
  }
  p->ChildrenApart = apart;
  p->ApartLayout = layout;
  return apart;
}

// What `w` shows of its client (or whole window) inside the surface. Only the windows that meet
// what is left of it make regions: among thousands of siblings a window pays for its neighbours.
TRgn VisibleRegion(TWnd* w, bool client, bool clipChildren) {
  RECT bound = SurfaceRect(w, client);
  TRgn rgn = RectRgn(bound);
  if (w->WindowRgn) {
    POINT o = SurfaceWindowOrigin(w);
    TRgn shape = OffsetCopy(w->WindowRgn, o.x, o.y);
    CombineRgn(rgn.get(), rgn.get(), shape.get(), RGN_AND);
  }
  std::vector<TRgn> covers;
  TWnd* desktop = State().Desktop;
  for (TWnd* a = w; a->Parent && a->Parent != desktop && !Empty(bound); a = a->Parent) {
    TWnd* p = a->Parent;
    const RECT inside = SurfaceRect(p, true);
    const RECT kept = Intersect(bound, inside);
    // A parent that holds all that is left cuts nothing.
    if (kept.left != bound.left || kept.top != bound.top || kept.right != bound.right || kept.bottom != bound.bottom)
      CombineRgn(rgn.get(), rgn.get(), RectRgn(inside).get(), RGN_AND);
    bound = kept;
    if ((a->Style & WS_CLIPSIBLINGS) && !(Covers(a) && ChildrenApart(p))) {
      for (TWnd* s : p->Children) {
        ++gPaintWork;
        if (s == a) break;  // siblings above come first
        if (Covers(s))
          if (TRgn c = Cover(Offset(s->Window, inside.left, inside.top), s, bound)) covers.push_back(std::move(c));
      }
    }
  }
  if (Empty(bound)) return EmptyRgn();
  if (clipChildren) {
    // Children show only inside the client area, however far they reach past it.
    const RECT inside = SurfaceRect(w, true);
    const RECT limit = Intersect(bound, inside);
    for (TWnd* c : w->Children)
      if (Covers(c))
        if (TRgn cut = Cover(Offset(c->Window, inside.left, inside.top), c, limit)) covers.push_back(std::move(cut));
  }
  if (TRgn cut = UnionOf(covers)) CombineRgn(rgn.get(), rgn.get(), cut.get(), RGN_DIFF);
  return rgn;
}

TSurface* SurfaceOf(TWnd* w) {
  TWnd* top = TopLevelOf(w);
  if (!top || top == State().Desktop) return nullptr;
  auto it = Surfaces().find(top->Handle);
  return it == Surfaces().end() ? nullptr : &it->second;
}

void MarkDirty(HWND top, const RECT& r) {
  auto it = Surfaces().find(top);
  if (it == Surfaces().end() || Empty(r)) return;
  RECT& d = it->second.Dirty;
  d = Empty(d) ? r : RECT{std::min(d.left, r.left), std::min(d.top, r.top), std::max(d.right, r.right), std::max(d.bottom, r.bottom)};
}

HDC MakeDC(TWnd* w, bool window, bool clipChildren, HRGN extra, int extraMode) {
  TSurface* s = SurfaceOf(w);
  if (!s) return nullptr;
  bool visible = IsVisibleChain(w) && !TopLevelOf(w)->Iconic;
  TRgn vis = visible ? VisibleRegion(w, !window, clipChildren) : EmptyRgn();
  if (extra) CombineRgn(vis.get(), vis.get(), extra, extraMode);
  POINT origin = window ? SurfaceWindowOrigin(w) : SurfaceClientOrigin(w);
  HDC dc = GdiCreateSurfaceDC(s->Bitmap, origin, vis.get());
  RECT box;
  GetRgnBox(vis.get(), &box);
  if (dc) Dcs()[dc] = TDcInfo{w->Handle, TopLevelOf(w)->Handle, box, origin};
  return dc;
}

// What was drawn through a window DC since it was last asked is to be shown, and only that.
void MarkDrawn(HDC dc, const TDcInfo& info) {
  RECT drawn;
  if (info.Top && GdiTakeDrawn(dc, &drawn))
    MarkDirty(info.Top, Intersect(Offset(drawn, info.Origin.x, info.Origin.y), info.Box));
}

// Marks windows under `w` whose window rectangles meet `r` (w's client coordinates) for repainting.
void InvalidateChildren(TWnd* w, const RECT& r, bool erase) {
  for (TWnd* c : w->Children) {
    if (!(c->Style & WS_VISIBLE)) continue;
    RECT cr = Intersect(r, c->Window);
    if (Empty(cr)) continue;
    // Child client coordinates.
    RECT inChild = Offset(cr, -c->Window.left - c->Client.left, -c->Window.top - c->Client.top);
    c->NeedNcPaint = true;
    MarkToPaint(c);
    InvalidateClient(c, &inChild, erase, true);
  }
}

}  // namespace

namespace ui_detail {

void InvalidateClient(TWnd* w, const RECT* rect, bool erase, bool children) {
  if (!w || w == State().Desktop) return;
  RECT client{0, 0, w->Client.right - w->Client.left, w->Client.bottom - w->Client.top};
  RECT r = rect ? Intersect(*rect, client) : client;
  if (!Empty(r)) {
    TRgn add = RectRgn(r);
    if (!w->UpdateRgn) w->UpdateRgn = add.release();
    else CombineRgn(w->UpdateRgn, w->UpdateRgn, add.get(), RGN_OR);
    if (erase) w->NeedErase = true;
    MarkToPaint(w);
  }
  // Children are painted over by a parent that does not clip them, so they repaint after it.
  if (children && !Empty(r) && !(w->Style & WS_CLIPCHILDREN)) InvalidateChildren(w, r, erase);
}

void InvalidateFrame(TWnd* w) {
  if (!w) return;
  w->NeedNcPaint = true;
  MarkToPaint(w);
}

void MarkToPaint(TWnd* w) {
  w->PaintBelow = true;
  for (TWnd* c = w; c->Parent; c = c->Parent) {
    c->Parent->PaintBelow = true;
    c->Parent->PaintFrom = 0;
  }
}

void ValidateAll(TWnd* w) {
  if (w->UpdateRgn) DeleteObject(w->UpdateRgn), w->UpdateRgn = nullptr;
  w->NeedErase = false;
  w->InternalPaint = false;
}

}  // namespace ui_detail

namespace {

// The first window from `w` down, parents before their children, with something to paint. A
// subtree found to hold nothing loses its mark, and its parent starts after it the next time, so
// painting thousands of children one after another looks at each about once. A frame that alone
// changed is drawn on the way; `restart` tells that the window drawing it went meanwhile.
TWnd* FindBelow(TWnd* w, bool& restart) {
  ++gPaintWork;
  if (!w->PaintBelow || !(w->Style & WS_VISIBLE) || w->Iconic || w->Dead) return nullptr;  // a hidden one keeps its mark
  if (w->NeedNcPaint && !w->UpdateRgn && !w->InternalPaint) {
    // Only the frame changed: it is drawn now, without a WM_PAINT.
    w->NeedNcPaint = false;
    HWND h = w->Handle;
    CallProc(w, WM_NCPAINT, 1, 0);
    if (!FromHandle(h)) {
      restart = true;
      return nullptr;
    }
  }
  if (w->UpdateRgn || w->InternalPaint) return w;
  const std::uint64_t layout = State().Layout;
  if (w->PaintFromLayout != layout) w->PaintFrom = 0, w->PaintFromLayout = layout;
  bool kept = false;  // a child still marked (hidden) before the ones looked at
  for (std::size_t i = w->PaintFrom; i < w->Children.size(); ++i) {
    TWnd* c = w->Children[i];
    if (TWnd* found = FindBelow(c, restart)) return found;
    if (restart) return nullptr;
    if (c->PaintBelow) kept = true;
    else if (!kept && w->PaintFromLayout == State().Layout) w->PaintFrom = i + 1;
  }
  if (!kept && !w->NeedNcPaint) w->PaintBelow = false;
  return nullptr;
}

}  // namespace

namespace ui_detail {

TWnd* FindWindowToPaint(TWnd* within) {
  for (;;) {
    bool restart = false;
    TWnd* found = nullptr;
    if (within) {
      found = FindBelow(within, restart);
    } else {
      const auto& tops = State().Desktop->Children;
      for (std::size_t i = 0; i < tops.size() && !found && !restart; ++i) found = FindBelow(tops[i], restart);
    }
    if (!restart) return found;
    within = nullptr;
  }
}

void SurfaceResized(TWnd* top) {
  auto& surfaces = Surfaces();
  int cx = std::max<int>(1, top->Window.right - top->Window.left);
  int cy = std::max<int>(1, top->Window.bottom - top->Window.top);
  TSurface& s = surfaces[top->Handle];
  if (s.Bitmap && s.Width == cx && s.Height == cy) return;
  BITMAPINFO bmi{};
  bmi.bmiHeader.biWidth = cx;
  bmi.bmiHeader.biHeight = -cy;  // top-down: rows in screen order
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bmp) return;
  auto* p = static_cast<Cardinal*>(bits);
  // New pixels take the face colour until painted; the old picture stays where it was.
  COLORREF face = GetSysColor(COLOR_3DFACE);
  Cardinal pixel = (Cardinal(GetRValue(face)) << 16) | (Cardinal(GetGValue(face)) << 8) | GetBValue(face);
  std::fill(p, p + static_cast<std::size_t>(cx) * cy, pixel);
  if (s.Bitmap) {
    const TGdiObject<HBITMAP> old(s.Bitmap);
    int w = std::min(cx, s.Width), h = std::min(cy, s.Height);
    for (int y = 0; y < h; ++y) std::copy(s.Bits + static_cast<std::size_t>(y) * s.Width, s.Bits + static_cast<std::size_t>(y) * s.Width + w, p + static_cast<std::size_t>(y) * cx);
  }
  s.Bitmap = bmp;
  s.Bits = p;
  s.Width = cx;
  s.Height = cy;
  s.Dirty = RECT{0, 0, cx, cy};
}

void SurfaceDestroyed(TWnd* top) {
  auto& surfaces = Surfaces();
  auto it = surfaces.find(top->Handle);
  if (it == surfaces.end()) return;
  // DCs still out on the surface keep working on a bitmap that is deleted once they go.
  for (auto& [dc, info] : Dcs())
    if (info.Top == top->Handle) info.Top = nullptr;
  DeleteObject(it->second.Bitmap);
  surfaces.erase(it);
  if (TUiHost* h = State().Host) h->TopLevelDestroyed(top->Handle);
}

void FlushSurfaces() {
  // A DC kept out between paints (a control's canvas, a transition's frames, a rubber band) shows
  // what was drawn on it like any other change.
  for (const auto& [dc, info] : Dcs()) MarkDrawn(dc, info);
  TUiHost* host = State().Host;
  for (auto& [h, s] : Surfaces()) {
    if (Empty(s.Dirty)) continue;
    RECT d = s.Dirty;
    s.Dirty = RECT{};
    if (host) host->SurfaceChanged(h, d);
  }
}

void PresentSurfaces(bool midPaint) {
  // A window half-way through its painting shows once it has finished.
  if (!midPaint)
    for (const auto& [h, w] : State().Windows)
      if (w->Painting) return;
  FlushSurfaces();
  if (TUiHost* host = State().Host) host->Flush();
}

void NcPaint(TWnd* w, HRGN rgn);

}  // namespace ui_detail

std::uint64_t UiPaintWork() { return gPaintWork; }

bool HostGetSurface(HWND wnd, TSurfaceView& view) {
  auto it = Surfaces().find(wnd);
  if (it == Surfaces().end()) return false;
  GdiFlush();
  view.Pixels = it->second.Bits;
  view.Width = it->second.Width;
  view.Height = it->second.Height;
  view.Stride = it->second.Width;
  return true;
}

BOOL InvalidateRect(HWND wnd, const RECT* rect, BOOL erase) {
  if (!wnd) {
    // Every window repaints.
    for (TWnd* top : State().Desktop->Children) InvalidateRect(top->Handle, nullptr, erase);
    return TRUE;
  }
  TWnd* w = FromHandle(wnd);
  if (!w) return FALSE;
  InvalidateClient(w, rect, erase != FALSE, true);
  return TRUE;
}

BOOL InvalidateRgn(HWND wnd, HRGN rgn, BOOL erase) {
  TWnd* w = FromHandle(wnd);
  if (!w) return FALSE;
  if (!rgn) return InvalidateRect(wnd, nullptr, erase);
  RECT client{0, 0, w->Client.right - w->Client.left, w->Client.bottom - w->Client.top};
  TRgn add = RectRgn(client);
  CombineRgn(add.get(), add.get(), rgn, RGN_AND);
  RECT box;
  if (GetRgnBox(add.get(), &box) == NULLREGION) return TRUE;
  if (!w->UpdateRgn) w->UpdateRgn = add.release();
  else CombineRgn(w->UpdateRgn, w->UpdateRgn, add.get(), RGN_OR);
  if (erase) w->NeedErase = true;
  MarkToPaint(w);
  if (!(w->Style & WS_CLIPCHILDREN)) InvalidateChildren(w, box, erase != FALSE);
  return TRUE;
}

BOOL ValidateRect(HWND wnd, const RECT* rect) {
  TWnd* w = FromHandle(wnd);
  if (!w) return FALSE;
  if (!rect) {
    ValidateAll(w);
    return TRUE;
  }
  return ValidateRgn(wnd, RectRgn(*rect).get());
}

BOOL ValidateRgn(HWND wnd, HRGN rgn) {
  TWnd* w = FromHandle(wnd);
  if (!w) return FALSE;
  if (!rgn) {
    ValidateAll(w);
    return TRUE;
  }
  if (!w->UpdateRgn) return TRUE;
  CombineRgn(w->UpdateRgn, w->UpdateRgn, rgn, RGN_DIFF);
  RECT box;
  if (GetRgnBox(w->UpdateRgn, &box) == NULLREGION) ValidateAll(w);
  return TRUE;
}

BOOL GetUpdateRect(HWND wnd, RECT* rect, BOOL erase) {
  TWnd* w = FromHandle(wnd);
  if (!w) return FALSE;
  RECT box{};
  if (w->UpdateRgn) GetRgnBox(w->UpdateRgn, &box);
  if (rect) *rect = box;
  if (erase && w->UpdateRgn && w->NeedErase) {
    const TWindowDC dc(wnd, GetDCEx(wnd, w->UpdateRgn, DCX_INTERSECTRGN));
    w->NeedErase = !CallProc(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.DC()), 0);
  }
  return Empty(box) ? FALSE : TRUE;
}

int GetUpdateRgn(HWND wnd, HRGN rgn, BOOL erase) {
  TWnd* w = FromHandle(wnd);
  if (!w || !rgn) return ERROR;
  if (!w->UpdateRgn) {
    SetRectRgn(rgn, 0, 0, 0, 0);
    return NULLREGION;
  }
  int r = CombineRgn(rgn, w->UpdateRgn, nullptr, RGN_COPY);
  if (erase) GetUpdateRect(wnd, nullptr, TRUE);
  return r;
}

BOOL UpdateWindow(HWND wnd) {
  TWnd* w = FromHandle(wnd);
  if (!w) return FALSE;
  // Sends WM_PAINT to the window and then its children that need it, bypassing the queue.
  while (TWnd* p = FindWindowToPaint(w)) {
    HWND h = p->Handle;
    CallProc(p, WM_PAINT, 0, 0);
    if (TWnd* again = FromHandle(h); again && (again->UpdateRgn || again->InternalPaint)) ValidateAll(again);
    if (!FromHandle(wnd)) break;
  }
  // What was painted now is seen now, as on the desktop, even when no message loop runs.
  PresentSurfaces(false);
  return TRUE;
}

BOOL RedrawWindow(HWND wnd, const RECT* update, HRGN updateRgn, UINT flags) {
  TWnd* w = wnd ? FromHandle(wnd) : nullptr;
  if (!w) {
    if (wnd) return FALSE;
    for (TWnd* top : State().Desktop->Children) RedrawWindow(top->Handle, nullptr, nullptr, flags);
    return TRUE;
  }
  bool all = (flags & RDW_ALLCHILDREN) != 0;
  if (flags & RDW_INVALIDATE) {
    if (updateRgn) InvalidateRgn(wnd, updateRgn, (flags & RDW_ERASE) != 0);
    else InvalidateClient(w, update, (flags & RDW_ERASE) != 0, !(flags & RDW_NOCHILDREN));
    if (all) {
      RECT r = update ? *update : RECT{0, 0, w->Client.right - w->Client.left, w->Client.bottom - w->Client.top};
      InvalidateChildren(w, r, (flags & RDW_ERASE) != 0);
    }
  }
  if (flags & RDW_INTERNALPAINT) w->InternalPaint = true, MarkToPaint(w);
  if (flags & RDW_VALIDATE) {
    if (updateRgn) ValidateRgn(wnd, updateRgn);
    else ValidateRect(wnd, update);
    if (flags & RDW_NOERASE) w->NeedErase = false;
  }
  if (flags & RDW_NOINTERNALPAINT) w->InternalPaint = false;
  if (flags & RDW_UPDATENOW) {
    UpdateWindow(wnd);
  } else if (flags & RDW_ERASENOW) {
    if ((w = FromHandle(wnd)) && w->NeedNcPaint) w->NeedNcPaint = false, CallProc(w, WM_NCPAINT, 1, 0);
    if ((w = FromHandle(wnd)) && w->NeedErase) GetUpdateRect(wnd, nullptr, TRUE);
  }
  return TRUE;
}

HDC BeginPaint(HWND wnd, PAINTSTRUCT* ps) {
  TWnd* w = FromHandle(wnd);
  if (!w || !ps) return nullptr;
  HideCaret(wnd);
  if (w->NeedNcPaint) {
    w->NeedNcPaint = false;
    CallProc(w, WM_NCPAINT, 1, 0);
    if (!(w = FromHandle(wnd))) return nullptr;
  }
  TRgn update = w->UpdateRgn ? TRgn(w->UpdateRgn) : EmptyRgn();
  w->UpdateRgn = nullptr;
  bool erase = w->NeedErase;
  w->NeedErase = false;
  w->InternalPaint = false;
  w->Painting = true;
  *ps = PAINTSTRUCT{};
  GetRgnBox(update.get(), &ps->rcPaint);
  POINT o = SurfaceClientOrigin(w);
  OffsetRgn(update.get(), o.x, o.y);
  HDC dc = nullptr;
  if (SurfaceOf(w)) dc = MakeDC(w, false, (w->Style & WS_CLIPCHILDREN) != 0, update.get(), RGN_AND);
  update.reset();
  if (!dc) {
    // No surface (the window is not shown anywhere): a memory DC so drawing code still runs.
    dc = CreateCompatibleDC(nullptr);
    Dcs()[dc] = TDcInfo{wnd, nullptr, RECT{}};
  }
  ps->hdc = dc;
  ps->fErase = TRUE;
  if (erase) ps->fErase = CallProc(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
  return dc;
}

BOOL EndPaint(HWND wnd, const PAINTSTRUCT* ps) {
  if (!ps) return FALSE;
  ReleaseDC(wnd, ps->hdc);
  if (TWnd* w = FromHandle(wnd)) w->Painting = false;
  ShowCaret(wnd);
  return TRUE;
}

HDC GetDCEx(HWND wnd, HRGN clip, DWORD flags) {
  if (!wnd) return GetScreenDC();
  TWnd* w = FromHandle(wnd);
  if (!w) return nullptr;
  if (w == State().Desktop) return GetScreenDC();
  bool window = (flags & DCX_WINDOW) != 0;
  bool clipChildren = (flags & DCX_CLIPCHILDREN) || (w->Style & WS_CLIPCHILDREN);
  TRgn extra;
  int mode = RGN_AND;
  if (clip && (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN))) {
    // The caller's region is in the window's (or client's) coordinates.
    POINT o = window ? SurfaceWindowOrigin(w) : SurfaceClientOrigin(w);
    extra = OffsetCopy(clip, o.x, o.y);
    mode = (flags & DCX_EXCLUDERGN) ? RGN_DIFF : RGN_AND;
  }
  HDC dc = SurfaceOf(w) ? MakeDC(w, window, clipChildren, extra.get(), mode) : nullptr;
  extra.reset();
  if (!dc) {
    dc = CreateCompatibleDC(nullptr);
    Dcs()[dc] = TDcInfo{wnd, nullptr, RECT{}};
  }
  return dc;
}

HDC GetDC(HWND wnd) { return GetDCEx(wnd, nullptr, 0); }
HDC GetWindowDC(HWND wnd) { return GetDCEx(wnd, nullptr, DCX_WINDOW); }

int ReleaseDC(HWND, HDC dc) {
  auto& dcs = Dcs();
  auto it = dcs.find(dc);
  if (it == dcs.end()) return ReleaseScreenDC(dc);
  const TDcInfo info = it->second;
  dcs.erase(it);
  MarkDrawn(dc, info);
  DeleteDC(dc);
  return 1;
}

HWND WindowFromDC(HDC dc) {
  auto it = Dcs().find(dc);
  return it == Dcs().end() ? nullptr : it->second.Wnd;
}

int ScrollWindowEx(HWND wnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN updateRgn, RECT* update,
                   UINT flags) {
  TWnd* w = FromHandle(wnd);
  if (!w) return ERROR;
  RECT client{0, 0, w->Client.right - w->Client.left, w->Client.bottom - w->Client.top};
  RECT area = scroll ? Intersect(*scroll, client) : client;
  RECT limit = clip ? Intersect(*clip, client) : client;
  HideCaret(wnd);
  // What shows of the client, in client coordinates.
  TRgn vis;
  if (SurfaceOf(w) && IsVisibleChain(w)) {
    vis = VisibleRegion(w, true, true);
    POINT o = SurfaceClientOrigin(w);
    OffsetRgn(vis.get(), -o.x, -o.y);
  } else {
    vis = EmptyRgn();
  }
  // Pixels move from the visible part of the area to where they land inside the limit.
  TRgn src = RectRgn(area);
  CombineRgn(src.get(), src.get(), vis.get(), RGN_AND);
  TRgn moved = OffsetCopy(src.get(), dx, dy);
  TRgn lim = RectRgn(limit);
  CombineRgn(moved.get(), moved.get(), lim.get(), RGN_AND);
  CombineRgn(moved.get(), moved.get(), vis.get(), RGN_AND);
  if (TSurface* s = SurfaceOf(w); s && (dx || dy)) {
    RECT box;
    if (GetRgnBox(moved.get(), &box) != NULLREGION) {
      POINT o = SurfaceClientOrigin(w);
      const TMemoryDC mem(CreateCompatibleDC(nullptr));
      const TMemoryDC surf(GdiCreateSurfaceDC(s->Bitmap, POINT{0, 0}, nullptr));
      int bw = box.right - box.left, bh = box.bottom - box.top;
      const TGdiObject<HBITMAP> tmp(CreateCompatibleBitmap(surf.get(), bw, bh));
      {
        const TSelectObject hold(mem.get(), tmp.get());
        BitBlt(mem.get(), 0, 0, bw, bh, surf.get(), o.x + box.left - dx, o.y + box.top - dy, SRCCOPY);
        TRgn target = OffsetCopy(moved.get(), o.x, o.y);
        SelectClipRgn(surf.get(), target.get());
        BitBlt(surf.get(), o.x + box.left, o.y + box.top, bw, bh, mem.get(), 0, 0, SRCCOPY);
      }
      MarkDirty(TopLevelOf(w)->Handle, Offset(box, o.x, o.y));
    }
  }
  // What needs painting: the limited area that no moved pixel covers.
  TRgn invalid = RectRgn(Intersect(area, limit));
  CombineRgn(invalid.get(), invalid.get(), moved.get(), RGN_DIFF);
  // A pending update moves with the contents.
  if (w->UpdateRgn && (dx || dy)) {
    TRgn inside = RectRgn(area);
    CombineRgn(inside.get(), inside.get(), w->UpdateRgn, RGN_AND);
    CombineRgn(w->UpdateRgn, w->UpdateRgn, inside.get(), RGN_DIFF);
    OffsetRgn(inside.get(), dx, dy);
    CombineRgn(inside.get(), inside.get(), lim.get(), RGN_AND);
    CombineRgn(w->UpdateRgn, w->UpdateRgn, inside.get(), RGN_OR);
  }
  int result = CombineRgn(invalid.get(), invalid.get(), nullptr, RGN_COPY);
  if (updateRgn) CombineRgn(updateRgn, invalid.get(), nullptr, RGN_COPY);
  if (update) GetRgnBox(invalid.get(), update);
  if (flags & SW_SCROLLCHILDREN) {
    std::vector<HWND> kids;
    for (TWnd* c : w->Children)
      if (!scroll || !Empty(Intersect(c->Window, area))) kids.push_back(c->Handle);
    for (HWND k : kids)
      if (TWnd* c = FromHandle(k))
        SetWindowPos(k, nullptr, c->Window.left + dx, c->Window.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (flags & SW_INVALIDATE) InvalidateRgn(wnd, invalid.get(), (flags & SW_ERASE) ? TRUE : FALSE);
  ShowCaret(wnd);
  return result;
}

BOOL ScrollWindow(HWND wnd, int dx, int dy, const RECT* scroll, const RECT* clip) {
  return ScrollWindowEx(wnd, dx, dy, scroll, clip, nullptr, nullptr, SW_INVALIDATE | SW_ERASE |
                        (scroll ? 0 : SW_SCROLLCHILDREN)) != ERROR;
}

int SetWindowRgn(HWND wnd, HRGN rgn, BOOL redraw) {
  TWnd* w = FromHandle(wnd);
  if (!w) return 0;
  if (w->WindowRgn) DeleteObject(w->WindowRgn);
  w->WindowRgn = rgn;
  if (redraw) {
    if (!IsTopLevel(w) && w->Parent) {
      RECT r = w->Window;
      InvalidateClient(w->Parent, &r, true, true);
    }
    InvalidateFrame(w);
    InvalidateClient(w, nullptr, true, true);
  }
  return 1;
}

int GetWindowRgn(HWND wnd, HRGN rgn) {
  TWnd* w = FromHandle(wnd);
  if (!w || !w->WindowRgn || !rgn) return ERROR;
  return CombineRgn(rgn, w->WindowRgn, nullptr, RGN_COPY);
}
