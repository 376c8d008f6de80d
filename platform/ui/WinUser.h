#pragma once
// The window layer's calls: classes, windows, messages, timers, hooks, painting, input, focus,
// caret, cursors and scroll bars. One message queue serves the main thread (the thread that first
// touches the layer); PostMessage and PostThreadMessage are safe from any thread, everything else
// belongs to the main thread.
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/Rects.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/WinMessages.h"
#include "platform/ui/WinStyles.h"
#include "platform/ui/WinTypes.h"

// Classes.
ATOM RegisterClassEx(const WNDCLASSEX* wc);  // 0 when the name is taken or missing
BOOL UnregisterClass(const char* className, HINSTANCE instance);
BOOL GetClassInfoEx(HINSTANCE instance, const char* className, WNDCLASSEX* wc);
int GetClassName(HWND wnd, char* buffer, int size);
LONG_PTR GetClassLongPtr(HWND wnd, int index);
LONG_PTR SetClassLongPtr(HWND wnd, int index, LONG_PTR value);

// Windows.
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x,
                    int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                    void* param);
BOOL DestroyWindow(HWND wnd);
BOOL IsWindow(HWND wnd);
BOOL IsWindowVisible(HWND wnd);  // this window and all its parents are visible
BOOL IsWindowEnabled(HWND wnd);
BOOL EnableWindow(HWND wnd, BOOL enable);  // returns whether it was disabled before
BOOL IsChild(HWND parent, HWND wnd);
BOOL IsIconic(HWND wnd);
BOOL IsZoomed(HWND wnd);
HWND GetParent(HWND wnd);  // the parent of a child, else the owner
HWND SetParent(HWND wnd, HWND newParent);
HWND GetAncestor(HWND wnd, UINT flags);
HWND GetWindow(HWND wnd, UINT cmd);
HWND GetTopWindow(HWND wnd);
HWND GetDesktopWindow();
BOOL ShowWindow(HWND wnd, int cmd);  // returns whether it was visible before
BOOL SetWindowPos(HWND wnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND wnd, int x, int y, int width, int height, BOOL repaint);
BOOL BringWindowToTop(HWND wnd);
BOOL GetWindowRect(HWND wnd, RECT* rect);  // screen coordinates
BOOL GetClientRect(HWND wnd, RECT* rect);  // client coordinates: left = top = 0
BOOL ClientToScreen(HWND wnd, POINT* pt);
BOOL ScreenToClient(HWND wnd, POINT* pt);
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
HWND WindowFromPoint(POINT pt);
HWND ChildWindowFromPoint(HWND parent, POINT pt);  // pt in the parent's client coordinates
HWND ChildWindowFromPointEx(HWND parent, POINT pt, UINT flags);
LONG_PTR GetWindowLongPtr(HWND wnd, int index);  // also reads the class's extra bytes at index >= 0
LONG_PTR SetWindowLongPtr(HWND wnd, int index, LONG_PTR value);
inline LONG GetWindowLong(HWND wnd, int index) { return static_cast<LONG>(GetWindowLongPtr(wnd, index)); }
inline LONG SetWindowLong(HWND wnd, int index, LONG value) { return static_cast<LONG>(SetWindowLongPtr(wnd, index, value)); }
BOOL SetWindowText(HWND wnd, const char* text);
int GetWindowText(HWND wnd, char* buffer, int size);
int GetWindowTextLength(HWND wnd);
int GetDlgCtrlID(HWND wnd);
HWND GetDlgItem(HWND parent, int id);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param);
BOOL EnumWindows(WNDENUMPROC proc, LPARAM param);
BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM param);
// Window regions: the window takes ownership of the region; null restores the rectangle.
int SetWindowRgn(HWND wnd, HRGN rgn, BOOL redraw);
int GetWindowRgn(HWND wnd, HRGN rgn);  // copies into rgn; ERROR (0) when the window has none
BOOL SetLayeredWindowAttributes(HWND wnd, COLORREF key, Byte alpha, DWORD flags);
BOOL GetLayeredWindowAttributes(HWND wnd, COLORREF* key, Byte* alpha, DWORD* flags);

// Window procedures.
LRESULT DefWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Messages.
LRESULT SendMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Every window lives on this one thread, so this is a send whose result is dropped; FALSE for no window.
BOOL SendNotifyMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
BOOL GetMessage(MSG* msg, HWND wnd, UINT filterMin, UINT filterMax);  // FALSE for WM_QUIT
BOOL PeekMessage(MSG* msg, HWND wnd, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
BOOL WaitMessage();
DWORD GetMessageTime();
DWORD GetMessagePos();
DWORD GetQueueStatus(UINT flags);
BOOL InSendMessage();
UINT RegisterWindowMessage(const char* name);  // same name, same number (0xC000..0xFFFF)
DWORD GetCurrentThreadId();

// Timers. A null window makes a thread timer whose id the call chooses.
UINT_PTR SetTimer(HWND wnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND wnd, UINT_PTR id);

// Hooks (of the main thread).
HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);

// Painting.
BOOL InvalidateRect(HWND wnd, const RECT* rect, BOOL erase);  // null rect: the whole client
BOOL InvalidateRgn(HWND wnd, HRGN rgn, BOOL erase);
BOOL ValidateRect(HWND wnd, const RECT* rect);
BOOL ValidateRgn(HWND wnd, HRGN rgn);
BOOL GetUpdateRect(HWND wnd, RECT* rect, BOOL erase);
int GetUpdateRgn(HWND wnd, HRGN rgn, BOOL erase);
BOOL UpdateWindow(HWND wnd);
BOOL RedrawWindow(HWND wnd, const RECT* update, HRGN updateRgn, UINT flags);
HDC BeginPaint(HWND wnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND wnd, const PAINTSTRUCT* ps);
HDC GetDC(HWND wnd);
HDC GetWindowDC(HWND wnd);
HDC GetDCEx(HWND wnd, HRGN clip, DWORD flags);
int ReleaseDC(HWND wnd, HDC dc);
HWND WindowFromDC(HDC dc);
int ScrollWindowEx(HWND wnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN updateRgn,
                   RECT* update, UINT flags);
BOOL ScrollWindow(HWND wnd, int dx, int dy, const RECT* scroll, const RECT* clip);

// Mouse, keyboard, focus and activation.
HWND SetCapture(HWND wnd);
BOOL ReleaseCapture();
HWND GetCapture();
BOOL TrackMouseEvent(TRACKMOUSEEVENT* tme);
HWND SetFocus(HWND wnd);
HWND GetFocus();
HWND SetActiveWindow(HWND wnd);
HWND GetActiveWindow();
// The window owned by `wnd` that was active last (its modal dialog, say); else `wnd` itself.
HWND GetLastActivePopup(HWND wnd);
BOOL SetForegroundWindow(HWND wnd);
HWND GetForegroundWindow();
SHORT GetKeyState(int vk);       // high bit: down; low bit: toggled
SHORT GetAsyncKeyState(int vk);  // high bit: down now
BOOL GetKeyboardState(Byte* keys256);
BOOL SetKeyboardState(const Byte* keys256);
UINT MapVirtualKey(UINT code, UINT mapType);
BOOL DragDetect(HWND wnd, POINT pt);

// Caret (one for the thread).
BOOL CreateCaret(HWND wnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(POINT* pt);
BOOL ShowCaret(HWND wnd);
BOOL HideCaret(HWND wnd);
BOOL SetCaretBlinkTime(UINT ms);

// Cursors. Standard cursors are MAKEINTRESOURCE numbers; resource cursors are registered by name
// with their image (AND/XOR masks as 1-bit rows, top-down) and hot spot.
inline const char* MAKEINTRESOURCE(int id) { return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(static_cast<WORD>(id))); }
constexpr int IDC_ARROW = 32512;
constexpr int IDC_IBEAM = 32513;
constexpr int IDC_WAIT = 32514;
constexpr int IDC_CROSS = 32515;
constexpr int IDC_UPARROW = 32516;
constexpr int IDC_SIZENWSE = 32642;
constexpr int IDC_SIZENESW = 32643;
constexpr int IDC_SIZEWE = 32644;
constexpr int IDC_SIZENS = 32645;
constexpr int IDC_SIZEALL = 32646;
constexpr int IDC_NO = 32648;
constexpr int IDC_HAND = 32649;
constexpr int IDC_APPSTARTING = 32650;
constexpr int IDC_HELP = 32651;
HCURSOR LoadCursor(HINSTANCE instance, const char* name);
HCURSOR CreateCursor(HINSTANCE instance, int hotX, int hotY, int width, int height, const void* andMask,
                     const void* xorMask);
BOOL DestroyCursor(HCURSOR cursor);
// The system's predefined bitmaps (instance 0 and a MAKEINTRESOURCE number). OBM_CHECKBOXES is a
// 4 x 3 grid of check-box and radio-button cells as DrawFrameControl draws them: rows check box,
// radio button, three-state box; columns normal, checked, pushed, pushed and checked. Other names
// give null.
constexpr int OBM_CHECKBOXES = 32759;
HBITMAP LoadBitmap(HINSTANCE instance, const char* name);
// Registers a named resource cursor that LoadCursor(instance, name) then finds.
void RegisterCursorResource(const char* name, int hotX, int hotY, int width, int height,
                            const void* andMask, const void* xorMask);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
BOOL GetCursorPos(POINT* pt);
BOOL SetCursorPos(int x, int y);
int ShowCursor(BOOL show);
BOOL ClipCursor(const RECT* rect);
BOOL GetClipCursor(RECT* rect);

// Scroll bars of a window (SB_HORZ, SB_VERT).
int SetScrollInfo(HWND wnd, int bar, const SCROLLINFO* si, BOOL redraw);  // returns the position
BOOL GetScrollInfo(HWND wnd, int bar, SCROLLINFO* si);
BOOL SetScrollRange(HWND wnd, int bar, int minPos, int maxPos, BOOL redraw);
BOOL GetScrollRange(HWND wnd, int bar, int* minPos, int* maxPos);
int SetScrollPos(HWND wnd, int bar, int pos, BOOL redraw);  // returns the previous position
int GetScrollPos(HWND wnd, int bar);
BOOL ShowScrollBar(HWND wnd, int bar, BOOL show);
BOOL EnableScrollBar(HWND wnd, UINT bar, UINT arrows);
BOOL GetScrollBarInfo(HWND wnd, LONG idObject, SCROLLBARINFO* sbi);

// The message box: Text under Caption (null: "Error") with the buttons, icon and default button of
// Type (MB_*), modal to the top-level window of Owner; returns the button's ID* answer. The box is
// a form, so the form library installs the routine that shows it; without one the answer is 0.
int MessageBox(HWND Owner, const char* Text, const char* Caption, UINT Type);
using TMessageBoxProc = int (*)(HWND Owner, const char* Text, const char* Caption, UINT Type);
// Installs Proc and returns the one it replaces (null for none).
TMessageBoxProc SetMessageBoxProc(TMessageBoxProc Proc);

// Menus. A window's menu bar lies under its caption; the window layer lays it out, paints it,
// answers HTMENU over it and turns a press on it into WM_SYSCOMMAND SC_MOUSEMENU. Alt or F10
// pressed alone and Alt with a character send SC_KEYMENU to the top-level window; the drop-downs
// are the business of whoever handles those commands. A right click's release, Shift+F10 and the
// Menu key send WM_CONTEXTMENU to the window under the mouse or with the focus, the keys with the
// point (-1, -1); unhandled it goes up to the parent. Items are addressed by position
// (MF_BYPOSITION) or by identifier (MF_BYCOMMAND).
HMENU CreateMenu();
BOOL DestroyMenu(HMENU menu);  // also takes it off the window showing it
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id, const char* text);
int GetMenuItemCount(HMENU menu);  // -1 for an invalid menu
UINT GetMenuState(HMENU menu, UINT item, UINT flags);  // MF_* flags of the item, or (UINT)-1
// Copies the item's text (cut to max - 1 characters) and answers its length; 0 for no such item.
int GetMenuString(HMENU menu, UINT item, char* text, int max, UINT flags);
BOOL SetMenu(HWND wnd, HMENU menu);  // top-level windows only; null takes the bar away
HMENU GetMenu(HWND wnd);
BOOL DrawMenuBar(HWND wnd);  // lays the bar out again after its items changed, and repaints it
BOOL GetMenuItemRect(HWND wnd, HMENU menu, UINT item, RECT* rect);  // by position, screen coordinates
BOOL HiliteMenuItem(HWND wnd, HMENU menu, UINT item, UINT hilite);
int MenuItemFromPoint(HWND wnd, HMENU menu, POINT screen);  // the position, or -1
// A popup menu (the same handles as CreateMenu) shown at a screen point and run until an item is
// chosen or it is dismissed: with TPM_RETURNCMD the answer is the chosen item's identifier (0 for
// none), else the owner is posted WM_COMMAND and the answer is TRUE. The owner hears
// WM_ENTERMENULOOP, WM_INITMENUPOPUP and WM_EXITMENULOOP (not with TPM_NONOTIFY), and WM_ENTERIDLE
// (MSGF_MENU) whenever the menu waits for input. One menu runs at a time.
HMENU CreatePopupMenu();
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* ignored);
