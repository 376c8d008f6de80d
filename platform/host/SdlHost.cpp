// The SDL2 host. Surfaces are copied into each window's SDL surface when the window layer flushes
// (the queue goes idle, or work updates a window at once); SDL events become raw input for the
// window layer.
#include "platform/host/SdlHost.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gdi/Gdi.h"
#include "platform/host/SizingCursors.h"
#include "platform/host/DibFiles.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/X11Clipboard.h"
#include "platform/host/X11Keys.h"
#include "platform/host/X11Paste.h"
#include "platform/host/X11DisplayHold.h"
#include "platform/host/X11Colormap.h"
#include "platform/host/X11ErrorFilter.h"
#include "platform/host/X11LostServer.h"
#include "platform/host/X11Pointer.h"
#include "platform/host/X11Screen.h"
#include "platform/rtl/CodePage.h"
#include "platform/ui/HostInput.h"
#include "platform/ui/WinUser.h"

namespace {

// A title bar shows a line: the desktop gets no more of a window's text (SDL sends a title in one
// request, and one longer than the X server takes ended the program).
constexpr std::size_t kTitleBytes = 255;

int VirtualKeyOf(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
  if (k >= SDLK_F1 && k <= SDLK_F12) return VK_F1 + (k - SDLK_F1);
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return VK_NUMPAD0 + 1 + (k - SDLK_KP_1);
  switch (k) {
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_LSHIFT: return VK_LSHIFT;
    case SDLK_RSHIFT: return VK_RSHIFT;
    case SDLK_LCTRL: return VK_LCONTROL;
    case SDLK_RCTRL: return VK_RCONTROL;
    case SDLK_LALT: return VK_LMENU;
    case SDLK_RALT: return VK_RMENU;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDLK_SCROLLLOCK: return VK_SCROLL;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_APPLICATION: return VK_APPS;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    case SDLK_SEMICOLON: return VK_OEM_1;
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_QUOTE: return VK_OEM_7;
  }
  return 0;
}

// Keys of a layout whose letters are not Latin (Russian) carry non-ASCII key codes; their virtual
// keys follow the physical key, as the desktop's do, so Ctrl+C stays Ctrl+C on any layout.
int VirtualKeyOfScanCode(SDL_Scancode s) {
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return 'A' + (s - SDL_SCANCODE_A);
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return '1' + (s - SDL_SCANCODE_1);
  switch (s) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_SEMICOLON: return VK_OEM_1;
    case SDL_SCANCODE_EQUALS: return VK_OEM_PLUS;
    case SDL_SCANCODE_COMMA: return VK_OEM_COMMA;
    case SDL_SCANCODE_MINUS: return VK_OEM_MINUS;
    case SDL_SCANCODE_PERIOD: return VK_OEM_PERIOD;
    case SDL_SCANCODE_SLASH: return VK_OEM_2;
    case SDL_SCANCODE_GRAVE: return VK_OEM_3;
    case SDL_SCANCODE_LEFTBRACKET: return VK_OEM_4;
    case SDL_SCANCODE_BACKSLASH: return VK_OEM_5;
    case SDL_SCANCODE_RIGHTBRACKET: return VK_OEM_6;
    case SDL_SCANCODE_APOSTROPHE: return VK_OEM_7;
    default: return 0;
  }
}

int VirtualKeyOf(const SDL_Keysym& k) {
  if (int vk = VirtualKeyOf(k.sym)) return vk;
  return VirtualKeyOfScanCode(k.scancode);
}

SDL_SystemCursor SystemCursorOf(int id) {
  switch (id) {
    case IDC_IBEAM: return SDL_SYSTEM_CURSOR_IBEAM;
    case IDC_WAIT: return SDL_SYSTEM_CURSOR_WAIT;
    case IDC_CROSS: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case IDC_SIZEWE: return SDL_SYSTEM_CURSOR_SIZEWE;
    case IDC_SIZENS: return SDL_SYSTEM_CURSOR_SIZENS;
    case IDC_SIZEALL: return SDL_SYSTEM_CURSOR_SIZEALL;
    case IDC_NO: return SDL_SYSTEM_CURSOR_NO;
    case IDC_HAND: return SDL_SYSTEM_CURSOR_HAND;
    case IDC_APPSTARTING: return SDL_SYSTEM_CURSOR_WAITARROW;
    default: return SDL_SYSTEM_CURSOR_ARROW;
  }
}

class TSdlHost : public TUiHost {
 public:
  TSdlHost() {
    FWakeEvent = SDL_RegisterEvents(1);
    const char* driver = SDL_GetCurrentVideoDriver();
    FAsksPointer = driver && std::string_view(driver) == "x11";
    // The X server's own key events come along: they tell what the layout puts on right Alt.
    if (FAsksPointer) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  }

  ~TSdlHost() override {
    if (GetUiHost() == this) SetUiHost(nullptr);
    for (auto& [h, c] : FCursors) SDL_FreeCursor(c);
    for (auto& [h, w] : FWindows) SDL_DestroyWindow(w.Window);
    SDL_StopTextInput();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  SIZE ScreenSize() const override {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) return SIZE{mode.w, mode.h};
    return SIZE{1280, 1024};
  }

  // SDL's displays, display 0 first as the primary.
  std::vector<TMonitorArea> Monitors() const override {
    std::vector<TMonitorArea> list;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
      SDL_Rect b, u;
      if (SDL_GetDisplayBounds(i, &b) != 0 || b.w <= 0 || b.h <= 0) continue;
      if (SDL_GetDisplayUsableBounds(i, &u) != 0 || u.w <= 0 || u.h <= 0) u = b;
      list.push_back(TMonitorArea{RECT{b.x, b.y, b.x + b.w, b.y + b.h}, RECT{u.x, u.y, u.x + u.w, u.y + u.h}});
    }
    if (list.empty()) return TUiHost::Monitors();
    return list;
  }

  // SDL refuses a window larger than its textures (16384), and a window it made then sized so
  // gets no surface: either is no window shown.
  bool TopLevelShown(HWND wnd, const RECT& r) override {
    TWindow* made = Ensure(wnd, r);
    if (!made) return false;
    TWindow& w = *made;
    SDL_SetWindowPosition(w.Window, r.left, r.top);
    SDL_SetWindowSize(w.Window, std::max<int>(1, r.right - r.left), std::max<int>(1, r.bottom - r.top));
    w.Rect = r;
    if (!SDL_GetWindowSurface(w.Window)) {
      TopLevelDestroyed(wnd);
      return false;
    }
    // A window manager keeps an owned window above its owner.
    if (auto o = FWindows.find(GetWindow(wnd, GW_OWNER)); o != FWindows.end() && Activates(wnd))
      SDL_SetWindowModalFor(w.Window, o->second.Window);
    SDL_ShowWindow(w.Window);
    // Without a window manager SDL gives every window it shows the input focus; a popup hands it back.
    if (!Activates(wnd)) GiveFocusTo(GetActiveWindow(), wnd);
    Byte alpha = 255;
    DWORD flags = 0;
    // A colour key is not applied: such a window shows opaque, as shaped windows show unshaped.
    if (GetLayeredWindowAttributes(wnd, nullptr, &alpha, &flags) && (flags & LWA_ALPHA))
      SDL_SetWindowOpacity(w.Window, alpha / 255.0f);
    w.DirtyAll();
    return true;
  }

  void TopLevelHidden(HWND wnd) override {
    auto it = FWindows.find(wnd);
    if (it == FWindows.end()) return;
    SDL_HideWindow(it->second.Window);
    // What the window covered shows again at the next flush, before the X server's expose events
    // are taken in: a long routine started from a dialog would otherwise leave its picture behind.
    const RECT gone = it->second.Rect;
    for (auto& [h, w] : FWindows) {
      RECT over{std::max(gone.left, w.Rect.left), std::max(gone.top, w.Rect.top), std::min(gone.right, w.Rect.right),
                std::min(gone.bottom, w.Rect.bottom)};
      if (h != wnd && over.left < over.right && over.top < over.bottom)
        w.Touch(RECT{over.left - w.Rect.left, over.top - w.Rect.top, over.right - w.Rect.left, over.bottom - w.Rect.top});
    }
  }

  void TopLevelMoved(HWND wnd, const RECT& r) override {
    auto it = FWindows.find(wnd);
    if (it == FWindows.end()) return;
    TWindow& w = it->second;
    if (r.left != w.Rect.left || r.top != w.Rect.top) SDL_SetWindowPosition(w.Window, r.left, r.top);
    if (r.right - r.left != w.Rect.right - w.Rect.left || r.bottom - r.top != w.Rect.bottom - w.Rect.top)
      SDL_SetWindowSize(w.Window, std::max<int>(1, r.right - r.left), std::max<int>(1, r.bottom - r.top));
    w.Rect = r;
    w.DirtyAll();
  }

  void TopLevelDestroyed(HWND wnd) override {
    auto it = FWindows.find(wnd);
    if (it == FWindows.end()) return;
    SDL_Window* window = it->second.Window;
    _XDisplay* display = nullptr;
    unsigned long colormap = 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
      display = info.info.x11.display;
      colormap = X11OwnColormap(display, info.info.x11.window);
    }
    FIds.erase(SDL_GetWindowID(window));
    SDL_DestroyWindow(window);
    X11FreeColormap(display, colormap);
    FWindows.erase(it);
  }

  void TopLevelTextChanged(HWND wnd, const AnsiString& text) override {
    auto it = FWindows.find(wnd);
    if (it != FWindows.end())
      SDL_SetWindowTitle(it->second.Window, AnsiToUtf8(std::string_view(text).substr(0, kTitleBytes)).c_str());
  }

  void TopLevelActivated(HWND wnd) override { GiveFocusTo(wnd, nullptr); }

  void SurfaceChanged(HWND wnd, const RECT& dirty) override {
    auto it = FWindows.find(wnd);
    if (it != FWindows.end()) it->second.Touch(dirty);
  }

  // Only the changed part is copied and sent: work that updates its progress often stays cheap.
  void Flush() override {
    for (auto& [h, w] : FWindows) {
      if (!w.IsDirty()) continue;
      const RECT d = w.Dirty;
      w.Dirty = RECT{};
      TSurfaceView view;
      if (!HostGetSurface(h, view)) continue;
      SDL_Surface* target = SDL_GetWindowSurface(w.Window);
      if (!target) continue;
      const int left = std::max<int>(d.left, 0), top = std::max<int>(d.top, 0);
      const int right = std::min({static_cast<int>(d.right), view.Width, target->w});
      const int bottom = std::min({static_cast<int>(d.bottom), view.Height, target->h});
      if (left >= right || top >= bottom) continue;
      const int bpp = target->format->BytesPerPixel;
      SDL_ConvertPixels(right - left, bottom - top, SDL_PIXELFORMAT_RGB888,
                        view.Pixels + static_cast<std::size_t>(top) * view.Stride + left, view.Stride * 4,
                        target->format->format,
                        static_cast<Uint8*>(target->pixels) + static_cast<std::size_t>(top) * target->pitch + left * bpp,
                        target->pitch);
      const SDL_Rect shown{left, top, right - left, bottom - top};
      SDL_UpdateWindowSurfaceRects(w.Window, &shown, 1);
    }
  }

  bool PumpEvents(int timeoutMs) override {
    SDL_Event e;
    // A drag is followed by asking for the pointer too (FollowDrag).
    if (Dragging() && (timeoutMs < 0 || timeoutMs > kDragPollMs)) timeoutMs = kDragPollMs;
    if (timeoutMs != 0 && SDL_WaitEventTimeout(&e, timeoutMs < 0 ? -1 : timeoutMs)) Handle(e);
    while (SDL_PollEvent(&e)) Handle(e);
    // A window lost the focus: the program is deactivated unless the focus went to one of its own.
    if (FFocusLost && !SDL_GetKeyboardFocus()) HostActivate(FFocusLost, false);
    FFocusLost = nullptr;
    FollowDrag();
    return true;
  }

  void Wake() override {
    SDL_Event e{};
    e.type = FWakeEvent;
    SDL_PushEvent(&e);  // safe from any thread
  }

  void CursorChanged(HCURSOR cursor) override {
    if (!cursor) {
      SDL_ShowCursor(SDL_DISABLE);
      return;
    }
    SDL_ShowCursor(SDL_ENABLE);
    SDL_Cursor*& c = FCursors[cursor];
    if (!c) c = MakeCursor(cursor);
    if (c) SDL_SetCursor(c);
  }

  void WarpCursor(POINT p) override { SDL_WarpMouseGlobal(p.x, p.y); }

  bool SuppliesText() const override { return true; }

  bool HasDesktopClipboard() const override { return true; }
  // On X11 everything goes to the X11 selection through a connection of our own, which sends a
  // target in pieces where the server would refuse it whole (SDL writes text in one request, and a
  // text larger than the server takes ended the program): the bitmap as image/png and image/bmp,
  // the metafile as image/emf and image/x-emf, text as UTF8_STRING and text/plain;charset=utf-8.
  // Other video drivers take the text through SDL and keep images inside the program.
  void SetDesktopContents(const TDesktopContents& contents) override {
    if (!OnX11()) {
      if (!contents.HasText) return;
      FSdlText = AnsiToUtf8(contents.Text);
      FSdlTextSet = true;
      SDL_SetClipboardText(FSdlText.c_str());
      return;
    }
    if (!FX11Clipboard) FX11Clipboard = TX11Clipboard::Open();
    if (!FX11Clipboard) return;
    // Encoded on the first request from another program, in the clipboard's thread: the copy
    // itself returns at once however large the image.
    std::vector<TClipTarget> targets;
    if (DibHoldsTogether(contents.PackedDib)) {
      auto dib = std::make_shared<const std::vector<Byte>>(contents.PackedDib);
      targets.push_back({"image/png", [dib] { return PngOfDib(*dib); }});
      targets.push_back({"image/bmp", [dib] { return BmpFileOfDib(*dib); }});
    }
    auto bytesOf = [](std::vector<Byte> bytes) {
      return [b = std::make_shared<const std::vector<Byte>>(std::move(bytes))] { return *b; };
    };
    if (!contents.EnhMetafile.empty()) {
      auto emf = bytesOf(contents.EnhMetafile);
      targets.push_back({"image/emf", emf});
      targets.push_back({"image/x-emf", emf});
    }
    if (contents.HasText) {
      const std::string utf8 = AnsiToUtf8(contents.Text);
      auto text = bytesOf(std::vector<Byte>(utf8.begin(), utf8.end()));
      for (const char* type : {"UTF8_STRING", "text/plain;charset=utf-8"}) targets.push_back({type, text});
    }
    FX11Clipboard->Offer(std::move(targets));
  }
  TDesktopOffer GetDesktopOffer() override {
    TDesktopOffer offer;
    using TOwner = TDesktopOffer::TOwner;
    if (OnX11()) {
      std::string why;
      const TX11ClipboardOffer x = ReadX11ClipboardOffer(FX11Clipboard ? FX11Clipboard->OwnerWindow() : 0, why);
      if (x.Owner == TX11ClipboardOffer::TOwner::Ours) offer.Owner = TOwner::Program;
      // Nobody holds what another program took from the program and then left with.
      if (x.Owner == TX11ClipboardOffer::TOwner::Other || (x.Owner == TX11ClipboardOffer::TOwner::Nobody && FX11Clipboard))
        offer.Owner = TOwner::Other;
      offer.Text = x.Text;
      offer.Unreadable = x.Failed;
      return offer;
    }
    // SDL tells no owner: its text is the program's while it is the text the program gave it.
    if (!SDL_HasClipboardText()) {
      if (FSdlTextSet) offer.Owner = TOwner::Other;
      return offer;
    }
    offer.Owner = TOwner::Other;
    offer.Text = true;
    if (char* utf8 = FSdlTextSet ? SDL_GetClipboardText() : nullptr) {
      if (FSdlText == utf8) offer.Owner = TOwner::Program;
      SDL_free(utf8);
    }
    return offer;
  }
  TDesktopText GetDesktopText(AnsiString& text) override {
    // SDL reads a selection in one piece only: a large paste from another program would come empty.
    if (OnX11()) {
      std::string utf8, why;
      const TX11PasteResult read = ReadX11ClipboardText(utf8, why);
      if (read == TX11PasteResult::Failed) return TDesktopText::Unreadable;
      if (read != TX11PasteResult::Text) return TDesktopText::Empty;
      text = Utf8ToAnsi(utf8);
      return TDesktopText::Text;
    }
    if (!SDL_HasClipboardText()) return TDesktopText::Empty;
    char* utf8 = SDL_GetClipboardText();
    if (!utf8) return TDesktopText::Empty;
    text = Utf8ToAnsi(utf8);
    SDL_free(utf8);
    return TDesktopText::Text;
  }

 private:
  static bool OnX11() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string_view(driver) == "x11";
  }
  struct TWindow {
    SDL_Window* Window = nullptr;
    RECT Rect;
    RECT Dirty{0, 0, 1 << 20, 1 << 20};  // window coordinates; empty when the display is current
    bool IsDirty() const { return Dirty.left < Dirty.right && Dirty.top < Dirty.bottom; }
    void DirtyAll() { Dirty = RECT{0, 0, 1 << 20, 1 << 20}; }
    void Touch(const RECT& r) {
      if (r.left >= r.right || r.top >= r.bottom) return;
      Dirty = IsDirty() ? RECT{std::min(Dirty.left, r.left), std::min(Dirty.top, r.top), std::max(Dirty.right, r.right),
                               std::max(Dirty.bottom, r.bottom)}
                        : r;
    }
  };

  // Null when SDL makes no such window.
  TWindow* Ensure(HWND wnd, const RECT& r) {
    auto it = FWindows.find(wnd);
    if (it != FWindows.end()) return &it->second;
    char title[kTitleBytes + 1];
    GetWindowText(wnd, title, sizeof title);
    Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
    DWORD ex = static_cast<DWORD>(GetWindowLongPtr(wnd, GWL_EXSTYLE));
    // Menus, lists and hints: a window manager neither frames nor focuses them.
    if (ex & WS_EX_NOACTIVATE) flags |= SDL_WINDOW_POPUP_MENU;
    if (ex & WS_EX_TOOLWINDOW) flags |= SDL_WINDOW_SKIP_TASKBAR;
    if (ex & WS_EX_TOPMOST) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    TWindow w;
    w.Window = SDL_CreateWindow(AnsiToUtf8(title).c_str(), r.left, r.top, std::max<int>(1, r.right - r.left),
                                std::max<int>(1, r.bottom - r.top), flags);
    if (!w.Window) return nullptr;
    w.Rect = r;
    FIds[SDL_GetWindowID(w.Window)] = wnd;
    return &(FWindows[wnd] = w);
  }

  // While a button is held the X server reports the pointer to our windows only while it is over
  // one of them: SDL's hold on the mouse does not survive windows that appear under it or take the
  // focus for a moment (a drag's frame, a window shown without a window manager). So while SDL
  // holds a button down the host also asks the X server, on SDL's connection, where the pointer
  // is and which buttons are down. Over our windows their events carry it. A release over one of
  // them comes as an event before the answer, so one still missing at the next look happened
  // outside; SDL, which never saw it, goes on holding the button and drops the next press, which
  // the host then gives itself.
  static constexpr int kDragPollMs = 15;
  bool Dragging() const { return FAsksPointer && SDL_GetMouseState(nullptr, nullptr) != 0; }
  void FollowDrag() {
    TX11Pointer x;
    const Uint32 sdl = SDL_GetMouseState(nullptr, nullptr);
    if (!Dragging() || !QueryX11Pointer(X11Display(), x)) {
      FReleasedOutside = 0;
      return;
    }
    const POINT p{x.X, x.Y};
    if ((p.x != FPointer.x || p.y != FPointer.y) && !OverOurWindow(p)) InjectMove(p);
    for (auto [b, held] : {std::pair{SDL_BUTTON_LEFT, x.Left}, std::pair{SDL_BUTTON_MIDDLE, x.Middle},
                           std::pair{SDL_BUTTON_RIGHT, x.Right}}) {
      const Uint32 bit = SDL_BUTTON(b);
      const auto button = static_cast<Uint8>(b);
      if (!(sdl & bit)) continue;
      if (!(FButtons & bit)) {
        if (held) Press(button, TopLevelAt(p), p);
      } else if (held) {
        FReleasedOutside &= ~bit;
      } else if (FReleasedOutside & bit) {
        InjectButton(button, false, p);
      } else {
        FReleasedOutside |= bit;
      }
    }
  }
  // The top-level window of ours under p.
  static HWND TopLevelAt(const POINT& p) {
    HWND h = WindowFromPoint(p);
    return h ? GetAncestor(h, GA_ROOT) : nullptr;
  }
  void Press(Uint8 button, HWND wnd, const POINT& p) {
    // Without a window manager nothing else gives the clicked window the keyboard or raises it.
    GiveFocusTo(ClickTarget(wnd), nullptr, true);
    InjectMove(p);
    InjectButton(button, true, p);
  }
  bool OverOurWindow(const POINT& p) const {
    for (const auto& [h, w] : FWindows)
      if (IsWindowVisible(h) && p.x >= w.Rect.left && p.x < w.Rect.right && p.y >= w.Rect.top && p.y < w.Rect.bottom)
        return true;
    return false;
  }
  // SDL's own connection to the X server, found through any of our windows.
  _XDisplay* X11Display() {
    for (auto it = FWindows.begin(); FX11Display == nullptr && it != FWindows.end(); ++it) {
      SDL_SysWMinfo info;
      SDL_VERSION(&info.version);
      if (SDL_GetWindowWMInfo(it->second.Window, &info) && info.subsystem == SDL_SYSWM_X11)
        FX11Display = info.info.x11.display;
    }
    return FX11Display;
  }
  void InjectMove(const POINT& p) {
    FPointer = p;
    HostInjectMouseMove(p);
  }
  void InjectButton(Uint8 button, bool down, const POINT& p) {
    const Uint32 bit = SDL_BUTTON(button);
    FReleasedOutside &= ~bit;
    if (down) FButtons |= bit;
    else FButtons &= ~bit;
    const TMouseButton b = button == SDL_BUTTON_RIGHT    ? TMouseButton::Right
                           : button == SDL_BUTTON_MIDDLE ? TMouseButton::Middle
                                                         : TMouseButton::Left;
    HostInjectMouseButton(b, down, p);
  }

  static bool Activates(HWND wnd) { return !(GetWindowLongPtr(wnd, GWL_EXSTYLE) & WS_EX_NOACTIVATE); }

  // Moves the desktop's input focus to `wnd`'s window (when it has not got it, or always when
  // `raise`), keeping `above` on top. Handing the focus back past `above` raises nothing else: a
  // list open beside the window stays above it.
  void GiveFocusTo(HWND wnd, HWND above, bool raise = false) {
    auto it = FWindows.find(wnd);
    if (it == FWindows.end() || !Activates(wnd)) return;
    SDL_Window* target = it->second.Window;
    if (SDL_GetKeyboardFocus() != target || above || raise) {
      if (!above) Raise(wnd);
      SDL_SetWindowInputFocus(target);
    }
    if (auto a = FWindows.find(above); a != FWindows.end()) SDL_RaiseWindow(a->second.Window);
  }

  // Raises `wnd`'s window and then the shown windows it owns, in the window layer's order, so that
  // an owned window stays above its owner even where no window manager stacks them.
  void Raise(HWND wnd) {
    SDL_RaiseWindow(FWindows.at(wnd).Window);
    std::vector<SDL_Window*> owned;  // topmost first
    for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) {
      auto it = FWindows.find(h);
      if (it == FWindows.end() || h == wnd || !IsWindowVisible(h)) continue;
      for (HWND o = GetWindow(h, GW_OWNER); o; o = GetWindow(o, GW_OWNER))
        if (o == wnd) {
          owned.push_back(it->second.Window);
          break;
        }
    }
    for (auto w = owned.rbegin(); w != owned.rend(); ++w) SDL_RaiseWindow(*w);
  }

  // The window a click on `wnd` is meant for: a disabled window (the owner of a modal dialog)
  // hands it to its enabled popup, as the window layer does.
  static HWND ClickTarget(HWND wnd) {
    if (!wnd || IsWindowEnabled(wnd)) return wnd;
    HWND popup = GetLastActivePopup(wnd);
    return popup && IsWindowEnabled(popup) && IsWindowVisible(popup) ? popup : nullptr;
  }

  HWND FromId(Uint32 id) const {
    auto it = FIds.find(id);
    return it == FIds.end() ? nullptr : it->second;
  }

  POINT ToScreen(Uint32 windowId, int x, int y) const {
    HWND h = FromId(windowId);
    RECT r{};
    if (h) GetWindowRect(h, &r);
    return POINT{r.left + x, r.top + y};
  }

  void Handle(const SDL_Event& e) {
    // SDL's key events about a focus change follow its focus events at once; any other event ends
    // the run.
    if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP)
      FAfterFocusEvent = e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                                                       e.window.event == SDL_WINDOWEVENT_FOCUS_LOST);
    switch (e.type) {
      case SDL_MOUSEMOTION:
        InjectMove(ToScreen(e.motion.windowID, e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.button > SDL_BUTTON_RIGHT) break;
        POINT p = ToScreen(e.button.windowID, e.button.x, e.button.y);
        // A press SDL dropped (FollowDrag) and that ended before the host could see it comes
        // whole with its release.
        if (e.type == SDL_MOUSEBUTTONDOWN || !(FButtons & SDL_BUTTON(e.button.button)))
          Press(e.button.button, FromId(e.button.windowID), p);
        if (e.type == SDL_MOUSEBUTTONUP) {
          InjectMove(p);
          InjectButton(e.button.button, false, p);
        }
        break;
      }
      case SDL_MOUSEWHEEL: {
        POINT p;
        GetCursorPos(&p);
        if (e.wheel.y) HostInjectMouseWheel(e.wheel.y * WHEEL_DELTA, false, p);
        if (e.wheel.x) HostInjectMouseWheel(e.wheel.x * WHEEL_DELTA, true, p);
        break;
      }
      case SDL_SYSWMEVENT:
        if (e.syswm.msg != nullptr && e.syswm.msg->subsystem == SDL_SYSWM_X11) {
          if (auto altGr = X11KeyPressIsAltGr(e.syswm.msg->msg.x11.event)) FPressIsAltGr = altGr;
          FAfterFocusEvent = X11IsFocusEvent(e.syswm.msg->msg.x11.event);
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        FKeyMods = e.key.keysym.mod;
        const bool down = e.type == SDL_KEYDOWN;
        // Where the X server's events come along, a keystroke follows the server's key event; a
        // key event right after a focus event is SDL's account of the keys as the focus moved (Alt
        // still held as a window of ours gets it after an accelerator's dialog, every key let go as
        // one loses it), no keystroke.
        const bool keystroke = !(FAsksPointer && FAfterFocusEvent);
        // SDL calls right Alt right Alt whether the layout makes it Alt or AltGr. Without the X
        // server's word on the key it is taken for AltGr, as most layouts but the US one have it.
        if (down) {
          if (e.key.keysym.sym == SDLK_RALT) FRightAltIsAltGr = FPressIsAltGr.value_or(true);
          FPressIsAltGr.reset();
        }
        int vk = VirtualKeyOf(e.key.keysym);
        if (!vk) break;
        // The generic modifier codes travel with the sided ones.
        if (vk == VK_LSHIFT || vk == VK_RSHIFT) vk = VK_SHIFT;
        if (vk == VK_LCONTROL || vk == VK_RCONTROL) vk = VK_CONTROL;
        if (vk == VK_LMENU || vk == VK_RMENU) vk = VK_MENU;
        if (!keystroke) {
          HostSyncKey(vk, down);
          break;
        }
        bool extended = e.key.keysym.sym == SDLK_RCTRL || e.key.keysym.sym == SDLK_RALT ||
                        (vk >= VK_PRIOR && vk <= VK_DOWN) || vk == VK_INSERT || vk == VK_DELETE;
        HostInjectKey(vk, down, static_cast<int>(MapVirtualKey(static_cast<UINT>(vk), 0)), extended);
        break;
      }
      case SDL_QUIT:
        // SIGINT or SIGTERM (closing the last window makes none, see CreateSdlHost).
        HostQuitRequest();
        break;
      case SDL_TEXTINPUT: {
        // Ctrl+key is a shortcut (its WM_CHAR comes from the key); AltGr combinations are text;
        // Alt+key, with either Alt, is an accelerator or a menu key, never typed.
        const bool altGr = (FKeyMods & KMOD_MODE) || ((FKeyMods & KMOD_RALT) && FRightAltIsAltGr);
        if ((FKeyMods & KMOD_CTRL) && !altGr) break;
        const bool alt = (FKeyMods & KMOD_ALT) && !altGr;
        for (char c : Utf8ToAnsi(e.text.text)) HostInjectChar(static_cast<Byte>(c), alt);
        break;
      }
      case SDL_WINDOWEVENT: {
        HWND h = FromId(e.window.windowID);
        if (!h) break;
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (Activates(h)) HostActivate(h, true);
            else GiveFocusTo(GetActiveWindow(), h);  // a popup got it after all: back to the active window
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST: FFocusLost = h; break;
          case SDL_WINDOWEVENT_CLOSE: HostCloseRequest(h); break;
          case SDL_WINDOWEVENT_EXPOSED:
            if (auto it = FWindows.find(h); it != FWindows.end()) it->second.DirtyAll();
            break;
          case SDL_WINDOWEVENT_MOVED:
          case SDL_WINDOWEVENT_SIZE_CHANGED: {
            auto it = FWindows.find(h);
            if (it == FWindows.end()) break;
            int x, y, cx, cy;
            SDL_GetWindowPosition(it->second.Window, &x, &y);
            SDL_GetWindowSize(it->second.Window, &cx, &cy);
            RECT r{x, y, x + cx, y + cy};
            RECT& known = it->second.Rect;
            if (r.left != known.left || r.top != known.top || r.right != known.right || r.bottom != known.bottom) {
              known = r;
              HostWindowMoved(h, r);
            }
            it->second.DirtyAll();
            break;
          }
        }
        break;
      }
      default:
        break;
    }
  }

  SDL_Cursor* MakeCursor(HCURSOR cursor) {
    if (int id = HostCursorStandardId(cursor)) {
      if (id == IDC_SIZENWSE || id == IDC_SIZENESW) {
        const TCursorBits b = DiagonalSizingCursor(id == IDC_SIZENWSE);
        return SDL_CreateCursor(b.Data.data(), b.Mask.data(), b.Width, b.Height, b.HotX, b.HotY);
      }
      return SDL_CreateSystemCursor(SystemCursorOf(id));
    }
    int w, h;
    POINT hot;
    const Byte *andMask, *xorMask;
    if (!HostCursorImage(cursor, w, h, hot, andMask, xorMask)) return nullptr;
    // AND/XOR rows (16-bit aligned) to SDL's data/mask rows (8-bit aligned, width a multiple of 8).
    int sw = (w + 7) / 8 * 8, srcRow = (w + 15) / 16 * 2, dstRow = sw / 8;
    std::vector<Uint8> data(static_cast<std::size_t>(dstRow) * h), mask(data.size());
    for (int y = 0; y < h; ++y)
      for (int i = 0; i < dstRow; ++i) {
        Byte a = i < srcRow ? andMask[y * srcRow + i] : 0xFF, x = i < srcRow ? xorMask[y * srcRow + i] : 0;
        data[y * dstRow + i] = static_cast<Uint8>((a & x) | (~a & ~x));
        mask[y * dstRow + i] = static_cast<Uint8>(~a);
      }
    return SDL_CreateCursor(data.data(), mask.data(), sw, h, hot.x, hot.y);
  }

  Uint32 FWakeEvent = 0;
  Uint16 FKeyMods = 0;  // modifiers as of the last key event: text events carry none
  // The X server's word on the key pressed last (AltGr or not), until SDL's event for it; what right
  // Alt was when it went down.
  std::optional<bool> FPressIsAltGr;
  bool FRightAltIsAltGr = true;
  // The events since the last that was neither a key event nor a focus event were all of these.
  bool FAfterFocusEvent = false;
  // The buttons held and the pointer's place, as last given to the window layer; the buttons the X
  // server found up at FollowDrag's last look; whether there is an X server to ask.
  Uint32 FButtons = 0;
  POINT FPointer{};
  Uint32 FReleasedOutside = 0;
  bool FAsksPointer = false;
  _XDisplay* FX11Display = nullptr;
  HWND FFocusLost = nullptr;  // decided once the events at hand are taken in
  std::map<HWND, TWindow> FWindows;
  std::unique_ptr<TX11Clipboard> FX11Clipboard;
  std::string FSdlText;  // what the program gave SDL's clipboard last (other video drivers than X11)
  bool FSdlTextSet = false;
  std::map<Uint32, HWND> FIds;
  std::map<HCURSOR, SDL_Cursor*> FCursors;
};

}  // namespace

std::unique_ptr<TUiHost> CreateSdlHost(const TVideoDriverChoice& Choice) {
  // Only the desktop's own driver: left to choose, SDL goes on to drivers that show nothing when it
  // fails. An override, so that SDL_VIDEODRIVER in the environment cannot name another either.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, Choice.Driver.c_str(), SDL_HINT_OVERRIDE);
  // The host copies its own pixels into the window surface: 3-D acceleration would only load a
  // software OpenGL (slower start, more memory and threads, slower popups).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A window's close button is its own close request; only signals make SDL_QUIT.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // A window manager focuses a window on the press that lands in it; that press must still act,
  // as it does on the desktop.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // Wake() reaches a waiting loop through an event sent to one of its windows, which the loop's
  // thread may be destroying at that moment. Installed before SDL opens its connections, so that it
  // stays in place until they are closed; without an X11 connection it is never called.
  FilterVanishedWindowErrors();
  std::optional<TX11DisplayHold> hold;
  if (Choice.Driver == "x11") {
    if (!hold.emplace(Choice.Display, 3.0).Held())
      throw EDesktopUnavailable("cannot open the X display \"" + Choice.Display +
                                "\": is an X server running there, and may this user connect to it?");
    // SDL's window surface has no pixel format for a colour-mapped screen: every window would show
    // black, and SDL's own box comes in colours it cannot map.
    const TX11ScreenKind kind = X11DefaultScreenKind(hold->Display());
    if (!kind.TrueColour || kind.Depth < 15)
      throw EDesktopUnsuitable("the X display \"" + Choice.Display + "\" has a screen of " +
                               std::to_string(kind.Depth) + " bits per pixel" +
                               (kind.TrueColour ? "" : " in a colour map") +
                               ": the program draws only on a true-colour screen of 15 bits per pixel or more");
    // SDL takes its displays from XRandR, whose monitors of every screen of the server start at
    // (0, 0), and makes a window on the screen of the first display holding its place: every window
    // would go to screen 0 whatever DISPLAY names, and one placed past screen 0's edge to another.
    // Without XRandR SDL has one display, the screen DISPLAY names. A server of one screen keeps
    // XRandR, which tells that screen's monitors apart.
    if (X11ScreenCount(hold->Display()) > 1)
      SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_XRANDR, "0", SDL_HINT_OVERRIDE);
    else
      SDL_ResetHint(SDL_HINT_VIDEO_X11_XRANDR);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 ||
      SDL_GetCurrentVideoDriver() == nullptr || Choice.Driver != SDL_GetCurrentVideoDriver()) {
    const std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    const std::string where = Choice.Driver == "x11" ? "the X display \"" + Choice.Display + "\""
                                                     : "the Wayland display \"" + Choice.Display + "\"";
    throw EDesktopUnavailable(AnsiString("cannot open " + where + " (" + why +
                                         "): is its server running, and may this user connect to it?"));
  }
  if (Choice.Driver == "x11") EndProgramOnLostXServer();
  SDL_StartTextInput();
  auto host = std::make_unique<TSdlHost>();
  GdiSetScreenSize(host->ScreenSize().cx, host->ScreenSize().cy);
  return host;
}

void ShowSdlFailureBox(const char* Title, const AnsiString& Text) {
  // SDL opens a connection of its own for the box; without a desktop this fails at once.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, AnsiToUtf8(Title).c_str(), AnsiToUtf8(Text).c_str(), nullptr);
}
