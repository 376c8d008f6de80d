#pragma once
// Movable global memory, the currency of the clipboard. A handle names a block whose address is
// valid only between GlobalLock and the matching GlobalUnlock.
#include "platform/ui/WinTypes.h"

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);  // null when the size cannot be had
void* GlobalLock(HGLOBAL mem);                       // null for an unknown handle
BOOL GlobalUnlock(HGLOBAL mem);                      // TRUE while still locked
std::size_t GlobalSize(HGLOBAL mem);                 // 0 for an unknown handle
HGLOBAL GlobalReAlloc(HGLOBAL mem, std::size_t bytes, UINT flags);
HGLOBAL GlobalFree(HGLOBAL mem);                     // null on success, the handle on failure
UINT GlobalFlags(HGLOBAL mem);                       // lock count in the low byte
