/*
 * Stands in for a desktop: test calls become raw input for the window layer, and what that layer
 * draws is kept in memory. Input calls only inject, so their effect appears once ProcessMessages
 * or RunFor drains the queue. Drawing comes back in two steps: SurfaceChanged gathers a changed
 * rectangle per window, and Flush copies that part of the live surface into FShown. ShownPixel
 * therefore reads the copy, while Pixel and ScreenPixel read the live surface and may be ahead of
 * it.
 */
#include "platform/host/HeadlessHost.h"

#include <algorithm>
#include <chrono>

#include "platform/gdi/Gdi.h"

THeadlessHost::THeadlessHost() {
  GdiSetScreenSize(1280, 1024);
  SetUiHost(this);
}

THeadlessHost::~THeadlessHost() {
  // A host registered after this one stays in place.
  if (GetUiHost() == this) SetUiHost(nullptr);
}

void THeadlessHost::MoveMouse(int x, int y) { HostInjectMouseMove(POINT{x, y}); }

void THeadlessHost::MouseDown(int x, int y, TMouseButton button) {
  HostInjectMouseMove(POINT{x, y});
  HostInjectMouseButton(button, true, POINT{x, y});
}

void THeadlessHost::MouseUp(int x, int y, TMouseButton button) {
  HostInjectMouseMove(POINT{x, y});
  HostInjectMouseButton(button, false, POINT{x, y});
}

void THeadlessHost::Click(int x, int y, TMouseButton button) {
  MouseDown(x, y, button);
  // MouseDown has already put the pointer here, so the release needs no second move.
  HostInjectMouseButton(button, false, POINT{x, y});
}

void THeadlessHost::Wheel(int x, int y, int delta) {
  HostInjectMouseMove(POINT{x, y});
  HostInjectMouseWheel(delta, false, POINT{x, y});
}

void THeadlessHost::KeyDown(int vk) { HostInjectKey(vk, true); }
void THeadlessHost::KeyUp(int vk) { HostInjectKey(vk, false); }

void THeadlessHost::PressKey(int vk) {
  KeyDown(vk);
  KeyUp(vk);
}

void THeadlessHost::TypeText(const AnsiString& text) {
  // Letters above 0x7F may be negative as a char; the cast keeps 0xE0 at 224 instead of -32.
  for (char c : text) HostInjectChar(static_cast<Byte>(c));
}

int THeadlessHost::ProcessMessages() {
  int n = 0;
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // left for the program's own loop
      // Without this break the loop would fetch the reposted WM_QUIT again and again.
      break;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    ++n;
  }
  return n;
}

int THeadlessHost::RunFor(int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  int n = 0;
  while (std::chrono::steady_clock::now() < end) {
    n += ProcessMessages();
    // Sleep until the next message or the end, whichever is first.
    MSG probe;
    if (!PeekMessage(&probe, nullptr, 0, 0, PM_NOREMOVE)) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
      if (left <= 0) break;
      // WaitMessage has no timeout, so a timer bounds the sleep. With 3 ms left it still runs for
      // 10, so the call may end slightly late.
      UINT_PTR t = SetTimer(nullptr, 0, static_cast<UINT>(std::max<long long>(left, 10)), nullptr);
      WaitMessage();
      KillTimer(nullptr, t);
    }
  }
  return n;
}

void THeadlessHost::SurfaceChanged(HWND wnd, const RECT& dirty) {
  RECT& p = FShown[wnd].Pending;
  // An empty rectangle is replaced, not merged: joining {100,100,120,120} to zeros would give
  // {0,0,120,120}.
  if (p.right <= p.left || p.bottom <= p.top) p = dirty;
  else p = RECT{std::min(p.left, dirty.left), std::min(p.top, dirty.top), std::max(p.right, dirty.right), std::max(p.bottom, dirty.bottom)};
}

void THeadlessHost::Flush() {
  bool any = false;
  for (auto& [wnd, shown] : FShown) {
    RECT d = shown.Pending;
    shown.Pending = RECT{};
    TSurfaceView v;
    if (d.right <= d.left || d.bottom <= d.top || !HostGetSurface(wnd, v)) continue;
    if (shown.Width != v.Width || shown.Height != v.Height) {
      // A new size shows whole.
      shown.Width = v.Width;
      shown.Height = v.Height;
      shown.Pixels.assign(static_cast<std::size_t>(v.Width) * v.Height, 0);
      d = RECT{0, 0, v.Width, v.Height};
    }
    // The row copy checks no bounds, so the rectangle is cut to the surface first.
    d = RECT{std::max<LONG>(d.left, 0), std::max<LONG>(d.top, 0), std::min<LONG>(d.right, v.Width), std::min<LONG>(d.bottom, v.Height)};
    shown.Handed = d;
    for (LONG y = d.top; y < d.bottom; ++y) {
      // Source rows are Stride pixels apart, rows of the copy Width apart.
      const Cardinal* from = v.Pixels + static_cast<std::size_t>(y) * v.Stride;
      std::copy(from + d.left, from + d.right, shown.Pixels.data() + static_cast<std::size_t>(y) * v.Width + d.left);
    }
    any = true;
  }
  if (!any) return;
  // Counts once per Flush, however many windows changed. The event runs after the loop, so a
  // handler that destroys a window does not disturb the walk over FShown.
  ++FPresentations;
  if (OnPresent) OnPresent();
}

RECT THeadlessHost::LastHanded(HWND topLevel) const {
  auto it = FShown.find(topLevel);
  return it == FShown.end() ? RECT{} : it->second.Handed;
}

COLORREF THeadlessHost::ShownPixel(HWND topLevel, int x, int y) const {
  auto it = FShown.find(topLevel);
  // Before the first copy Width and Height are 0, so every point is outside.
  if (it == FShown.end() || x < 0 || y < 0 || x >= it->second.Width || y >= it->second.Height) return CLR_INVALID;
  Cardinal p = it->second.Pixels[static_cast<std::size_t>(y) * it->second.Width + x];
  // Surface pixels hold red in the high byte and COLORREF in the low one: 0x112233 becomes
  // 0x332211.
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

bool THeadlessHost::Surface(HWND topLevel, TSurfaceView& view) const { return HostGetSurface(topLevel, view); }

COLORREF THeadlessHost::Pixel(HWND topLevel, int x, int y) const {
  TSurfaceView v;
  if (!HostGetSurface(topLevel, v) || x < 0 || y < 0 || x >= v.Width || y >= v.Height) return CLR_INVALID;
  Cardinal p = v.Pixels[static_cast<std::size_t>(y) * v.Stride + x];
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

COLORREF THeadlessHost::ScreenPixel(int x, int y) const { return ScreenPixelBelow(GetTopWindow(nullptr), x, y); }

COLORREF THeadlessHost::ScreenPixelBelow(HWND first, int x, int y) const {
  for (HWND top = first; top; top = GetWindow(top, GW_HWNDNEXT)) {
    if (!IsWindowVisible(top) || IsIconic(top)) continue;
    RECT r;
    GetWindowRect(top, &r);
    if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) continue;
    // A shaped window shows only inside its region.
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    // ERROR means the window has no region and counts as its full rectangle.
    bool outside = GetWindowRgn(top, shape) != ERROR && !PtInRegion(shape, x - r.left, y - r.top);
    DeleteObject(shape);
    if (outside) continue;
    COLORREF own = Pixel(top, x - r.left, y - r.top);
    Byte alpha = 255;
    DWORD flags = 0;
    COLORREF key = 0;
    if (!GetLayeredWindowAttributes(top, &key, &alpha, &flags)) return own;
    // A colour-keyed window lets what lies below show through its pixels of the key colour.
    if ((flags & LWA_COLORKEY) && own == key) continue;
    if (!(flags & LWA_ALPHA) || alpha == 255) return own;
    // A translucent window is mixed with what lies below it.
    COLORREF below = ScreenPixelBelow(GetWindow(top, GW_HWNDNEXT), x, y);
    auto mix = [&](int shift) {
      int a = (own >> shift) & 0xFF, b = (below >> shift) & 0xFF;
      // Adding 127 rounds to nearest: 200 over 101 at alpha 128 gives 38427 / 255, so 151 instead
      // of 150.
      return static_cast<COLORREF>((a * alpha + b * (255 - alpha) + 127) / 255) << shift;
    };
    return mix(0) | mix(8) | mix(16);
  }
  return GetSysColor(COLOR_DESKTOP);
}
