#pragma once
// Internal to the window layer: the window records, the queue and the shared state. Not for other
// folders.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/ui/Host.h"
#include "platform/ui/HostInput.h"
#include "platform/ui/WinUser.h"

namespace ui_detail {

struct TWndClass {
  AnsiString Name;
  ATOM Atom = 0;
  UINT Style = 0;
  WNDPROC Proc = nullptr;
  HINSTANCE Instance = nullptr;
  HICON Icon = nullptr;
  HICON IconSm = nullptr;
  HCURSOR Cursor = nullptr;
  HBRUSH Background = nullptr;
  std::vector<LONG_PTR> Extra;  // cbClsExtra bytes, in pointer-sized slots
  int WndExtraBytes = 0;
};

struct TScrollBarState {
  int Min = 0;
  int Max = 100;
  UINT Page = 0;
  int Pos = 0;
  int TrackPos = 0;
  UINT Disabled = ESB_ENABLE_BOTH;
  bool Tracking = false;
};

struct TMenuItemRec {
  UINT Flags = 0;
  UINT_PTR Id = 0;
  AnsiString Text;
};

struct TMenuRec {
  HMENU Handle = nullptr;
  std::vector<TMenuItemRec> Items;
  HWND Wnd = nullptr;  // the window whose bar it is
};

struct TWnd {
  HWND Handle = nullptr;
  std::shared_ptr<TWndClass> Class;
  WNDPROC Proc = nullptr;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  AnsiString Text;
  TWnd* Parent = nullptr;  // the desktop for top-level windows
  TWnd* Owner = nullptr;
  // It or a window under it may have something to paint; the children before PaintFrom have
  // nothing, while the layout stays PaintFromLayout.
  bool PaintBelow = false;
  std::size_t PaintFrom = 0;
  std::uint64_t PaintFromLayout = 0;
  // Whether no two of its shown children overlap, as worked out at layout ApartLayout.
  bool ChildrenApart = false;
  std::uint64_t ApartLayout = 0;
  bool Owns = false;  // some window has had it for its owner: only then is the list searched for them
  std::vector<TWnd*> Children;  // z-order, topmost first
  RECT Window;                  // parent's client coordinates (screen for top-level windows)
  RECT Client;                  // window coordinates (relative to Window's top-left)
  HMENU Id = nullptr;
  HMENU Menu = nullptr;  // the menu bar of a top-level window
  HINSTANCE Instance = nullptr;
  LONG_PTR UserData = 0;
  std::vector<Byte> Extra;
  TScrollBarState HScroll, VScroll;
  HRGN WindowRgn = nullptr;
  Byte Alpha = 255;
  DWORD LayeredFlags = 0;
  COLORREF ColorKey = 0;
  bool Iconic = false, Zoomed = false;
  RECT RestoreRect;

  // Painting.
  HRGN UpdateRgn = nullptr;  // client coordinates; null when valid
  bool NeedErase = false;
  bool NeedNcPaint = false;
  bool InternalPaint = false;
  bool Painting = false;

  HWND LastActivePopup = nullptr;
  bool FrameActive = false;  // the frame is drawn active (WM_NCACTIVATE)
  bool Created = false;     // WM_NCCREATE accepted
  bool Destroying = false;  // WM_DESTROY sent
  bool Dead = false;        // WM_NCDESTROY sent; handle no longer valid
};

// Raw input waiting to become a message.
struct TInputEvent {
  enum Kind { MouseMove, MouseDown, MouseUp, Wheel, HWheel, Key, Char, SysChar } kind = MouseMove;
  int button = 0;  // 0 left, 1 right, 2 middle
  POINT pt;
  int vk = 0;
  bool down = false;
  int scan = 0;
  bool extended = false;
  bool synced = false;  // a key's state taken over from the desktop, not a keystroke
  int delta = 0;
  Byte ch = 0;
  DWORD time = 0;
};

struct TTimer {
  HWND Wnd = nullptr;
  UINT_PTR Id = 0;
  UINT Interval = 0;
  TIMERPROC Proc = nullptr;
  Int64 Due = 0;  // steady milliseconds
};

struct THook {
  HHOOK Handle = nullptr;
  int Kind = 0;
  HOOKPROC Proc = nullptr;
  bool Removed = false;
};

// Non-client tracking that runs without a modal loop: scroll bar presses, window moving and sizing.
struct TNcTracking {
  enum Mode { None, ScrollArrowUp, ScrollPageUp, ScrollThumb, ScrollPageDown, ScrollArrowDown, CaptionButton, Move, Size } mode = None;
  HWND Wnd = nullptr;
  int Bar = SB_VERT;
  int Hit = 0;
  POINT Start;        // screen
  RECT StartRect;     // window rect at the start (screen)
  int ThumbOffset = 0;
  Int64 NextRepeat = 0;
  bool Inside = true;
};

struct TCaret {
  HWND Wnd = nullptr;
  HBITMAP Bitmap = nullptr;
  int Width = 0, Height = 0;
  POINT Pos;
  int HideLevel = 1;
  bool Shown = false;  // currently drawn (inverted) on screen
  Int64 NextBlink = 0;
};

struct TUiState {
  std::map<HWND, std::unique_ptr<TWnd>> Windows;
  std::vector<std::unique_ptr<TWnd>> Graveyard;  // freed when no window procedure runs
  std::uintptr_t NextHandle = 0x10000;
  TWnd* Desktop = nullptr;
  // Counts the changes to where windows stand, their order and what shows: what is worked out from
  // the layout holds while this stays.
  std::uint64_t Layout = 1;
  std::vector<std::shared_ptr<TWndClass>> Classes;
  ATOM NextAtom = 0xC000;
  std::map<AnsiString, UINT> RegisteredMessages;
  std::map<HMENU, std::unique_ptr<TMenuRec>> Menus;
  std::uintptr_t NextMenu = 0x10;
  int MenuKeyPending = 0;  // VK_MENU or VK_F10 while it is down with no other key or click since
  int SendDepth = 0;

  // Queue.
  std::mutex Lock;  // guards Posted, Quit*, the main thread id and Host wake-ups
  std::condition_variable Posted_cv;
  std::deque<MSG> Posted;
  std::uint64_t PostCount = 0;
  bool QuitPosted = false;
  int QuitCode = 0;
  std::deque<TInputEvent> Input;
  std::deque<MSG> CookedInput;  // cooked, waiting for a matching filter
  std::vector<TTimer> Timers;
  UINT_PTR NextThreadTimerId = 1;
  std::vector<THook> Hooks;  // newest first
  std::uintptr_t NextHook = 1;
  MSG Current;                 // last retrieved message (GetMessageTime, GetMessagePos)

  // Input state.
  HWND Focus = nullptr, Active = nullptr, Capture = nullptr;
  bool AppActive = false;
  Byte Keys[256] = {};       // as the thread has seen them (GetKeyState)
  Byte AsyncKeys[256] = {};  // as they are now (GetAsyncKeyState)
  POINT CursorPos;
  RECT CursorClip;
  bool CursorClipped = false;
  HCURSOR Cursor = nullptr;
  int CursorShowCount = 0;
  // Double clicks.
  HWND LastClickWnd = nullptr;
  UINT LastClickMsg = 0;
  DWORD LastClickTime = 0;
  POINT LastClickPt;
  bool LastClickWasDouble = false;
  // TrackMouseEvent.
  HWND TrackWnd = nullptr;
  DWORD TrackFlags = 0;
  DWORD HoverTime = 400;
  Int64 HoverDue = 0;
  POINT HoverPt;
  HWND MouseWnd = nullptr;  // under the mouse at the last move
  int MouseHit = HTNOWHERE;
  TNcTracking Tracking;
  TCaret Caret;
  UINT CaretBlink = 530;
  TUiHost* Host = nullptr;
};

TUiState& State();
// The main thread's id; the first thread to use the layer becomes the main thread.
DWORD MainThreadId();
Int64 NowMs();

TWnd* FromHandle(HWND wnd);  // null for invalid or destroyed handles
TWnd* TopLevelOf(TWnd* w);   // the top-level window containing w (w itself if top-level)
bool IsTopLevel(const TWnd* w);
bool IsVisibleChain(const TWnd* w);
POINT ClientOrigin(const TWnd* w);  // screen position of the client area's top-left
POINT WindowOrigin(const TWnd* w);  // screen position of the window's top-left
RECT ScreenWindowRect(const TWnd* w);
RECT ScreenClientRect(const TWnd* w);
// The sizes a top-level window may be dragged to: the system's limits as the window's answer to
// WM_GETMINMAXINFO narrows them, the largest never below the smallest.
struct TTrackLimits {
  SIZE Min, Max;
};
TTrackLimits AskTrackLimits(TWnd* w);
// Windows at a screen point: the deepest visible window, skipping disabled children (their parent
// gets the input) and windows answering HTTRANSPARENT. Also returns the hit-test code.
TWnd* HitTestWindow(POINT screen, int& hit);

// Calls the window procedure; `sent` runs the WH_CALLWNDPROC hooks first (SendMessage does,
// DispatchMessage does not).
LRESULT CallProc(TWnd* w, UINT msg, WPARAM wParam, LPARAM lParam, bool sent = true);
// One number per name (case-insensitive) from 0xC000: window messages and clipboard formats.
UINT RegisterName(const char* name);
AnsiString RegisteredName(UINT number);
// Input processing (Input.cpp): turns the oldest raw event into a message; false when it made none.
bool CookInput(const TInputEvent& e, MSG& out);
// Runs WH_MOUSE / WH_KEYBOARD for a message about to be returned; true when a hook discards it.
bool InputHooksDiscard(const MSG& m, bool remove);
void HoverIdle(Int64 now);
Int64 HoverNextDue();
void CollectGarbage();
bool CallHooks(int kind, int code, WPARAM wParam, LPARAM lParam, LRESULT* result);

// Positions.
void NcCalcSize(TWnd* w, bool sendMessage);

// Focus and activation.
void ActivateWindow(TWnd* top, WORD how);
void WindowGoingAway(TWnd* w);  // focus, capture, activation, caret, timers move on

// Menus.
TMenuRec* MenuOf(HMENU menu);  // null for an invalid handle
void WindowMenuGoingAway(TWnd* w);

// Non-client area, scroll bars and tracking.
RECT NcScrollBarRect(const TWnd* w, int bar);  // window coordinates; empty when none
int NcHitTest(TWnd* w, POINT screen);
void NcButtonDown(TWnd* w, int hit, POINT screen);
bool NcTrackMouse(UINT msg, POINT screen);  // true when tracking took the event
void NcTrackIdle(Int64 now);
void NcCancelTracking(TWnd* w);
Int64 NcTrackNextDue();
void NcPaint(TWnd* w, HRGN rgn);

// Painting.
void InvalidateClient(TWnd* w, const RECT* rect, bool erase, bool children);
void InvalidateFrame(TWnd* w);
inline void LayoutChanged() { ++State().Layout; }
// Something under w is to be painted: the search for it goes down this way.
void MarkToPaint(TWnd* w);
TWnd* FindWindowToPaint(TWnd* within);
void ValidateAll(TWnd* w);
void SurfaceResized(TWnd* top);
void SurfaceDestroyed(TWnd* top);
void FlushSurfaces();
// Hands what was painted to the host to show; unless `midPaint`, not while a window paints.
void PresentSurfaces(bool midPaint);
void CaretIdle(Int64 now);
Int64 CaretNextDue();
void CaretWindowGoingAway(HWND wnd);

// Clipboard.
void ClipboardWindowGoingAway(HWND wnd);

}  // namespace ui_detail
