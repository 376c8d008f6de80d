/*
 * Paints the parts of a popup menu straight into the caller's DC, in system colours, and measures
 * and matches captions. Check marks, bullets and scroll arrows share one path: the system draws
 * the glyph off screen, and its black pixels are then set in the wanted colour. MenuItemWidth has
 * to leave room for the margins PaintMenuItem uses, so change the two together.
 */
#include "platform/ui/MenuItemPaint.h"

#include <algorithm>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiOwner.h"
#include "platform/rtl/StrUtils.h"
#include "platform/ui/DisabledText.h"

namespace {
constexpr int kGlyph = 13;

// A check mark or bullet of the frame-control drawing (a black-on-white mask) in `Color`.
void DrawMenuGlyph(HDC DC, int X, int Y, UINT Kind, COLORREF Color) {
  const TMemoryDC mask(CreateCompatibleDC(DC));
  // Made compatible with DC, not with mask: a new memory DC holds a monochrome bitmap, and one
  // compatible with it would be monochrome too.
  const TGdiObject<HBITMAP> bits(CreateCompatibleBitmap(DC, kGlyph, kGlyph));
  const TSelectObject hold(mask.get(), bits.get());
  RECT r{0, 0, kGlyph, kGlyph};
  DrawFrameControl(mask.get(), &r, DFC_MENU, Kind);
  for (int y = 0; y < kGlyph; ++y)
    for (int x = 0; x < kGlyph; ++x)
      if (GetPixel(mask.get(), x, y) == RGB(0, 0, 0)) SetPixel(DC, X + x, Y + y, Color);
}

int TextWidth(HDC DC, const AnsiString& Text) {
  RECT r{0, 0, 0, 0};
  // DT_CALCRECT measures without drawing, and a '&' prefix adds no width.
  DrawTextA(DC, Text.c_str(), static_cast<int>(Text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
  return r.right - r.left;
}
}  // namespace

void PaintMenuFrame(HDC DC, const RECT& Client) {
  FillRect(DC, &Client, GetSysColorBrush(COLOR_MENU));
  RECT edge = Client;
  DrawEdge(DC, &edge, EDGE_RAISED, BF_RECT);
}

void PaintMenuSeparator(HDC DC, const RECT& Row) {
  // The 9 pixel row gives 9 / 2 = 4, so the line takes pixels 3 and 4 below Row.top.
  RECT r{Row.left, Row.top + kMenuSeparatorHeight / 2 - 1, Row.right, Row.top + kMenuSeparatorHeight / 2 + 1};
  DrawEdge(DC, &r, EDGE_ETCHED, BF_TOP);
}

void PaintMenuItem(HDC DC, const RECT& Row, const AnsiString& Caption, const AnsiString& ShortCut,
                   const TMenuItemLook& Look) {
  FillRect(DC, &Row, GetSysColorBrush(Look.Hot ? COLOR_HIGHLIGHT : COLOR_MENU));
  const bool embossed = !Look.Enabled && !Look.Hot;
  const COLORREF color = GetSysColor(!Look.Enabled ? COLOR_GRAYTEXT : Look.Hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
  const int oldMode = SetBkMode(DC, TRANSPARENT);
  const COLORREF oldColor = SetTextColor(DC, color);
  const UINT glyph = Look.Radio ? DFCS_MENUBULLET : DFCS_MENUCHECK;
  const int gx = Row.left + 2, gy = Row.top + (Row.bottom - Row.top - kGlyph) / 2;
  // The light copy goes down first, one pixel right and down, so that the grey glyph covers all
  // but its rim.
  if (Look.Checked && embossed) DrawMenuGlyph(DC, gx + 1, gy + 1, glyph, GetSysColor(COLOR_BTNHIGHLIGHT));
  if (Look.Checked) DrawMenuGlyph(DC, gx, gy, glyph, color);
  // The glyph ends 15 pixels in, clear of the text at 20. Caption and shortcut share this
  // rectangle and overlap if the row is too narrow.
  const RECT t{Row.left + 20, Row.top, Row.right - 8, Row.bottom};
  const UINT format = DT_SINGLELINE | DT_VCENTER;
  if (embossed) {
    DrawDisabledText(DC, Caption, t, format | DT_LEFT);
    DrawDisabledText(DC, ShortCut, t, format | DT_RIGHT);
  } else {
    RECT r = t;
    DrawTextA(DC, Caption.c_str(), static_cast<int>(Caption.size()), &r, format | DT_LEFT);
    r = t;
    DrawTextA(DC, ShortCut.c_str(), static_cast<int>(ShortCut.size()), &r, format | DT_RIGHT);
  }
  SetTextColor(DC, oldColor);
  SetBkMode(DC, oldMode);
}

void PaintMenuScrollArrow(HDC DC, const RECT& Strip, int Direction, bool Enabled) {
  FillRect(DC, &Strip, GetSysColorBrush(COLOR_MENU));
  const int x = Strip.left + (Strip.right - Strip.left - kGlyph) / 2;
  const int y = Strip.top + (Strip.bottom - Strip.top - kGlyph) / 2;
  DrawMenuGlyph(DC, x, y, Direction < 0 ? DFCS_MENUARROWUP : DFCS_MENUARROWDOWN,
                GetSysColor(Enabled ? COLOR_MENUTEXT : COLOR_GRAYTEXT));
}

char MenuAccelerator(const AnsiString& Caption) {
  // Stopping one short keeps Caption[i + 1] in range, so a trailing '&' counts for nothing. "A &&
  // &b" skips the pair and gives 'B'.
  for (std::size_t i = 0; i + 1 < Caption.size(); ++i) {
    if (Caption[i] != '&') continue;
    if (Caption[i + 1] != '&') return MenuKey(Caption[i + 1]);
    ++i;  // "&&" is a plain ampersand
  }
  return 0;
}

char MenuKey(char Typed) { return AnsiUpperCase(AnsiString(1, Typed))[0]; }

int MenuItemWidth(HDC DC, const AnsiString& Caption, const AnsiString& ShortCut) {
  // The 40 covers the 20 and 8 pixel margins with 12 to spare; 24 more separates a shortcut. Texts
  // 60 and 30 wide need 154, the caption alone 100.
  return TextWidth(DC, Caption) + (ShortCut.empty() ? 0 : TextWidth(DC, ShortCut) + 24) + 40;
}
