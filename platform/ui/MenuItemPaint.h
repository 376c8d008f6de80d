#pragma once
// A popup menu's look, shared by the window layer's tracked menus and the form library's popup
// menus: the raised frame, the etched separator, an item row (highlight, check mark or bullet,
// caption on the left, shortcut text on the right) and a long menu's scroll arrows. A disabled item
// is embossed, or plain grey under the highlight, its glyph as its text. The caller selects the menu
// font into the DC.
#include "platform/ui/WinUser.h"

inline constexpr int kMenuItemHeight = 19;
inline constexpr int kMenuSeparatorHeight = 9;
inline constexpr int kMenuEdge = 3;  // the raised 3-D edge and a pixel of menu colour inside it

struct TMenuItemLook {
  bool Hot = false;
  bool Enabled = true;
  bool Checked = false;
  bool Radio = false;  // a bullet instead of the check mark
};

void PaintMenuFrame(HDC DC, const RECT& Client);
// Row is the separator's whole row.
void PaintMenuSeparator(HDC DC, const RECT& Row);
void PaintMenuItem(HDC DC, const RECT& Row, const AnsiString& Caption, const AnsiString& ShortCut,
                   const TMenuItemLook& Look);
// A long menu's scroll arrow (Direction -1 up, 1 down) in its strip, grey where it cannot scroll.
void PaintMenuScrollArrow(HDC DC, const RECT& Strip, int Direction, bool Enabled);
// The accelerator of a caption: the character after a single '&', upper-cased (code page 1251);
// 0 for none. Menus compare it with the typed character upper-cased alike (MenuKey).
char MenuAccelerator(const AnsiString& Caption);
char MenuKey(char Typed);
// The width a popup menu needs for an item's caption and shortcut texts as measured in the DC.
int MenuItemWidth(HDC DC, const AnsiString& Caption, const AnsiString& ShortCut);
