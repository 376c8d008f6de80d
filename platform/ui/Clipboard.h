#pragma once
// The clipboard: formats of movable global memory, owned by the clipboard once set. Text and
// device-independent bitmaps also reach the desktop clipboard through the host when it has one.
#include "platform/ui/GlobalMemory.h"

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_METAFILEPICT = 3;
constexpr UINT CF_OEMTEXT = 7;
constexpr UINT CF_DIB = 8;
constexpr UINT CF_PALETTE = 9;
constexpr UINT CF_UNICODETEXT = 13;
constexpr UINT CF_ENHMETAFILE = 14;
constexpr UINT CF_LOCALE = 16;
constexpr UINT CF_DIBV5 = 17;

BOOL OpenClipboard(HWND newOwner);  // FALSE while another window has it open
// Closed whatever happens; then the desktop gets what was set, and memory that runs out for its
// copy is thrown (std::bad_alloc) with the clipboard closed and the desktop's copy as it was.
BOOL CloseClipboard();
BOOL EmptyClipboard();              // needs the clipboard open; the caller becomes the owner
// Takes ownership of `mem`; a null handle announces a delayed rendering (WM_RENDERFORMAT).
HANDLE SetClipboardData(UINT format, HANDLE mem);
HANDLE GetClipboardData(UINT format);  // needs the clipboard open; owned by the clipboard
BOOL IsClipboardFormatAvailable(UINT format);
UINT EnumClipboardFormats(UINT format);  // 0 starts; returns 0 after the last
int CountClipboardFormats();
UINT RegisterClipboardFormat(const char* name);  // same name, same number (from 0xC000)
int GetClipboardFormatName(UINT format, char* buffer, int size);
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();
// After a paste found no text: when the desktop's clipboard held text that did not arrive at the
// last look (its owner did not answer, stopped sending it, or offered more than the program takes),
// tells the user so in a message box owned by `owner`'s window and returns TRUE; else FALSE.
BOOL ReportUnreadableClipboardText(HWND owner);
