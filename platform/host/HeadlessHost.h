#pragma once
// The headless host: a fixed 1280 x 1024 screen at 96 dots per inch, every top-level surface kept in
// memory, and a test API that moves and clicks the mouse, presses keys, types text and reads pixels.
#include <vector>

#include "platform/ui/Host.h"
#include "platform/ui/HostInput.h"
#include "platform/ui/WinUser.h"

class THeadlessHost : public TUiHost {
 public:
  THeadlessHost();
  ~THeadlessHost() override;

  SIZE ScreenSize() const override { return SIZE{1280, 1024}; }
  void CursorChanged(HCURSOR cursor) override { FCursor = cursor; }
  void Beep(UINT type) override {
    ++FBeeps;
    FLastBeep = type;
  }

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

  HCURSOR CurrentCursor() const { return FCursor; }
  int Beeps() const { return FBeeps; }
  UINT LastBeep() const { return FLastBeep; }  // the sound of the last beep (MB_OK, MB_ICONHAND ...)

 private:
  COLORREF ScreenPixelBelow(HWND first, int x, int y) const;
  HCURSOR FCursor = nullptr;
  int FBeeps = 0;
  UINT FLastBeep = 0;
};
