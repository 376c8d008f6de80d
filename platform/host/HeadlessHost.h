#pragma once
// The headless host: a fixed 1280 x 1024 screen at 96 dots per inch, every top-level surface kept in
// memory, and a test API that moves and clicks the mouse, presses keys, types text and reads pixels.
// It also keeps what a display would show: each surface as of the window layer's last Flush.
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "platform/ui/Host.h"
#include "platform/ui/HostInput.h"
#include "platform/ui/WinUser.h"

class THeadlessHost : public TUiHost {
 public:
  THeadlessHost();
  ~THeadlessHost() override;

  SIZE ScreenSize() const override { return SIZE{1280, 1024}; }
  // One 1280 x 1024 monitor, unless a test lays out others (the primary first; its size stays the
  // screen's).
  std::vector<TMonitorArea> Monitors() const override { return FMonitors.empty() ? TUiHost::Monitors() : FMonitors; }
  void SetMonitors(std::vector<TMonitorArea> List) { FMonitors = std::move(List); }
  void CursorChanged(HCURSOR cursor) override { FCursor = cursor; }
  void Beep(UINT type) override {
    ++FBeeps;
    FLastBeep = type;
  }
  void SurfaceChanged(HWND wnd, const RECT& dirty) override;
  void Flush() override;
  void TopLevelDestroyed(HWND wnd) override { FShown.erase(wnd); }
  // Tests: while set, the host shows no new window, as a desktop that refuses one.
  bool TopLevelShown(HWND wnd, const RECT& rect) override { return !FRefusesWindows; }
  void SetRefusesWindows(bool Value) { FRefusesWindows = Value; }

  // Mouse, in screen coordinates. Each call queues input; ProcessMessages delivers it.
  void MoveMouse(int x, int y);
  void MouseDown(int x, int y, TMouseButton button = TMouseButton::Left);
  void MouseUp(int x, int y, TMouseButton button = TMouseButton::Left);
  void Click(int x, int y, TMouseButton button = TMouseButton::Left);
  void Wheel(int x, int y, int delta);
  // Keys by virtual-key code; PressKey is a down and an up.
  void KeyDown(int vk);
  void KeyUp(int vk);
  void PressKey(int vk);
  // CP1251 text, one WM_CHAR per character.
  void TypeText(const AnsiString& text);

  // Runs the message loop until nothing is waiting (timers that are not due yet do not wait).
  // Returns the number of messages dispatched.
  int ProcessMessages();
  // Runs the message loop for `ms` milliseconds of wall time (timers fire meanwhile).
  int RunFor(int ms);

  // Pixels of a top-level window's surface (window coordinates), as COLORREF (0x00BBGGRR).
  COLORREF Pixel(HWND topLevel, int x, int y) const;
  // Pixel of the screen: the topmost visible top-level window at that point, else the desktop colour.
  // A window with constant alpha (layered) is mixed with what lies below it.
  COLORREF ScreenPixel(int x, int y) const;
  bool Surface(HWND topLevel, TSurfaceView& view) const;
  // What the display shows of a top-level window (window coordinates): its pixels as they were
  // handed over at the last Flush that included them; CLR_INVALID before the first.
  COLORREF ShownPixel(HWND topLevel, int x, int y) const;
  // The part of a top-level window (window coordinates) handed over at the last Flush that handed
  // any of it; empty before.
  RECT LastHanded(HWND topLevel) const;
  // Flushes that handed over changed pixels, and an event after each of them.
  int Presentations() const { return FPresentations; }
  std::function<void()> OnPresent;

  HCURSOR CurrentCursor() const { return FCursor; }
  int Beeps() const { return FBeeps; }
  UINT LastBeep() const { return FLastBeep; }  // the sound of the last beep (MB_OK, MB_ICONHAND ...)

 private:
  COLORREF ScreenPixelBelow(HWND first, int x, int y) const;
  struct TShown {
    int Width = 0, Height = 0;
    std::vector<Cardinal> Pixels;
    RECT Pending{};  // changed since the last Flush
    RECT Handed{};   // handed over at the last Flush that handed any
  };
  std::map<HWND, TShown> FShown;
  int FPresentations = 0;
  std::vector<TMonitorArea> FMonitors;
  bool FRefusesWindows = false;
  HCURSOR FCursor = nullptr;
  int FBeeps = 0;
  UINT FLastBeep = 0;
};
