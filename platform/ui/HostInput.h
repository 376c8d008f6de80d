#pragma once
// What hosts (and the headless test API) feed into the window layer: raw input in screen
// coordinates, which the queue turns into messages when it reaches them, and desktop requests.
// Main thread only.
#include "platform/ui/WinTypes.h"

enum class TMouseButton { Left, Right, Middle };

void HostInjectMouseMove(POINT screen);
void HostInjectMouseButton(TMouseButton button, bool down, POINT screen);
void HostInjectMouseWheel(int delta, bool horizontal, POINT screen);
// A key by virtual-key code; `scanCode` and `extended` go into lParam.
void HostInjectKey(int vk, bool down, int scanCode = 0, bool extended = false);
// A key the host found held or released while no keystroke of it reached the program (the desktop's
// focus moved from or to one of its windows meanwhile): the key state follows, in its turn among
// the input, but no window hears of it, and Alt or F10 is no key pressed alone.
void HostSyncKey(int vk, bool down);
// A typed character in CP1251, delivered as WM_CHAR to the focus window; one typed with Alt held
// (`system`) as WM_SYSCHAR, which accelerators and the menu bar take.
void HostInjectChar(Byte ch, bool system = false);

// The host's window for `wnd` gained or lost the desktop's focus.
void HostActivate(HWND wnd, bool active);
// The user asked to close the host's window (sends WM_SYSCOMMAND SC_CLOSE).
void HostCloseRequest(HWND wnd);
// The desktop asked the program to end (a signal): see QuitRequest.h. Any thread may call it.
void HostQuitRequest();
// The user moved or resized the host's window (screen rectangle of the whole window).
void HostWindowMoved(HWND wnd, const RECT& rect);
// The host lost pixels of a top-level window (exposed): repaint them.
void HostExpose(HWND wnd);

// A top-level window's composed pixels: 32-bit 0x00RRGGBB, top-down rows of `stride` pixels.
struct TSurfaceView {
  const Cardinal* Pixels = nullptr;
  int Width = 0;
  int Height = 0;
  int Stride = 0;
};
bool HostGetSurface(HWND wnd, TSurfaceView& view);

// Standard cursor number (IDC_*) of a cursor, 0 for a custom one; custom cursors give their image
// as AND/XOR 1-bit masks (top-down rows, 16-bit aligned).
int HostCursorStandardId(HCURSOR cursor);
bool HostCursorImage(HCURSOR cursor, int& width, int& height, POINT& hotSpot,
                     const Byte*& andMask, const Byte*& xorMask);
