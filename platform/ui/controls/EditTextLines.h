#pragma once
// What a memo's lines ask of its multi-line edit window, so that one line is read or written without
// the whole text crossing over. The lines are the text split at line feeds: a CR just before a feed
// (or at the very end) ends its line too, and a break at the end starts no line.
#include "platform/ui/WinMessages.h"

// Characters from Start up to End (excluded).
struct TEditCharRange {
  int Start = 0;
  int End = 0;
};

// Answers the number of lines.
constexpr UINT EM_GETTEXTLINECOUNT = WM_USER + 0x220;
// wParam the line, lParam a TEditCharRange* that takes its characters (without the break); FALSE
// beyond the lines.
constexpr UINT EM_GETTEXTLINE = WM_USER + 0x221;
// wParam a const TEditCharRange*, lParam room for End - Start + 1 characters: they are copied there,
// ended by a zero; answers how many, -1 for a range outside the text.
constexpr UINT EM_GETTEXTRANGE = WM_USER + 0x222;
// wParam a const TEditCharRange*, lParam the text that takes those characters' place as the program's
// text (WM_SETTEXT's way: caret at the start, scrolled to the top, nothing to undo, not modified,
// EN_CHANGE; nothing at all when the characters are the same). FALSE for a single-line edit or a
// range outside the text.
constexpr UINT EM_SETTEXTRANGE = WM_USER + 0x223;
