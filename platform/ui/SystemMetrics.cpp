// The fixed classic table of system metrics and parameters (96 dpi, classic frames and fonts).
#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/ui/UiState.h"

using namespace ui_detail;

namespace {

// Without a host the desktop counts as 1280 by 1024, so the metrics derived from it still have
// usable values.
SIZE Screen() {
  TUiHost* h = State().Host;
  return h ? h->ScreenSize() : SIZE{1280, 1024};
}

// The primary monitor's area left to windows; the screen without a host list.
RECT PrimaryWorkArea() {
  // The first monitor in the host's list is taken as the primary one. An empty list falls through
  // to the whole screen, as a missing host does.
  if (TUiHost* h = State().Host)
    if (const auto list = h->Monitors(); !list.empty()) return list.front().Work;
  const SIZE s = Screen();
  return RECT{0, 0, s.cx, s.cy};
}

// The rectangle around every monitor.
RECT VirtualScreen() {
  const SIZE s = Screen();
  // Starting from the screen at the origin keeps the result valid with no monitors listed, and
  // means left and top never rise above 0. With a 1280 by 1024 screen, a second monitor spanning
  // -1024 to 0 across and 0 to 768 down widens it to -1024, 0, 1280, 1024.
  RECT all{0, 0, s.cx, s.cy};
  if (TUiHost* h = State().Host)
    for (const auto& m : h->Monitors()) {
      all.left = std::min(all.left, m.Bounds.left);
      all.top = std::min(all.top, m.Bounds.top);
      all.right = std::max(all.right, m.Bounds.right);
      all.bottom = std::max(all.bottom, m.Bounds.bottom);
    }
  return all;
}

// The classic interface font: 8 points at 96 dpi.
LOGFONTA ClassicFont(LONG weight) {
  LOGFONTA lf;
  // A negative height asks for the character height without internal leading: 8 points * 96 / 72
  // is 10.67, rounded to 11 pixels.
  lf.lfHeight = -11;
  lf.lfWeight = weight;
  lf.lfCharSet = 204;  // Cyrillic: the system's texts are CP1251
  std::strcpy(lf.lfFaceName, "Tahoma");
  return lf;
}

}  // namespace

// Only the metrics built on the screen size or the monitor list follow the host; the others are
// constants, so layouts based on them do not vary with the machine.
int GetSystemMetrics(int index) {
  SIZE s = Screen();
  switch (index) {
    case SM_CXSCREEN: case SM_CXFULLSCREEN: return s.cx;
    case SM_CYSCREEN: return s.cy;
    // The screen less one 19-pixel caption, the SM_CYCAPTION value: 1024 gives 1005.
    case SM_CYFULLSCREEN: return s.cy - 19;
    case SM_XVIRTUALSCREEN: return VirtualScreen().left;
    case SM_YVIRTUALSCREEN: return VirtualScreen().top;
    // Right minus left, not right alone, because left is negative when a monitor lies left of the
    // origin: 1280 - (-1024) = 2304.
    case SM_CXVIRTUALSCREEN: return VirtualScreen().right - VirtualScreen().left;
    case SM_CYVIRTUALSCREEN: return VirtualScreen().bottom - VirtualScreen().top;
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL: return 16;
    case SM_CYVTHUMB: case SM_CXHTHUMB: return 16;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    case SM_CYMENU: return 19;
    case SM_CXSIZE: case SM_CYSIZE: return 18;
    case SM_CYSMCAPTION: return 15;
    case SM_CXSMSIZE: return 12;
    case SM_CYSMSIZE: return 14;
    case SM_CXMENUSIZE: case SM_CYMENUSIZE: return 18;
    case SM_CXMIN: case SM_CXMINTRACK: return 112;
    case SM_CYMIN: case SM_CYMINTRACK: return 27;
    case SM_CXMAXTRACK: return s.cx + 12;
    case SM_CYMAXTRACK: return s.cy + 12;
    // The extra 8 equals a 4-pixel SM_CXFRAME border on both sides, so a 1280-pixel screen gives
    // 1288.
    case SM_CXMAXIMIZED: return s.cx + 8;
    case SM_CYMAXIMIZED: return s.cy + 8;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
    case SM_CXDRAG: case SM_CYDRAG: return 4;
    case SM_CXICONSPACING: case SM_CYICONSPACING: return 75;
    case SM_CXMENUCHECK: case SM_CYMENUCHECK: return 13;
    case SM_CMOUSEBUTTONS: return 3;
    case SM_MOUSEWHEELPRESENT: return 1;
    case SM_CMONITORS: return 1;
    case SM_CXFOCUSBORDER: case SM_CYFOCUSBORDER: return 1;
    // These metrics are known and really are 0. An unknown index returns the same value, so a
    // caller cannot tell the two apart.
    case SM_SWAPBUTTON: case SM_DEBUG: case SM_MENUDROPALIGNMENT: case SM_REMOTESESSION: return 0;
  }
  return 0;
}

// The size and update arguments are ignored, so the type behind pv is decided by the action alone:
// the caller must pass an object at least as large as what that case writes. A null pv is refused
// before the action is looked at.
BOOL SystemParametersInfo(UINT action, UINT, void* pv, UINT) {
  if (!pv) return FALSE;
  auto putUint = [&](UINT v) {
    *static_cast<UINT*>(pv) = v;
    return TRUE;
  };
  // The returned TRUE means the parameter was answered; the setting itself goes through pv.
  // SPI_GETMENUDROPALIGNMENT, for example, writes FALSE and still returns TRUE.
  auto putBool = [&](BOOL v) {
    *static_cast<BOOL*>(pv) = v;
    return TRUE;
  };
  switch (action) {
    case SPI_GETWORKAREA:
      *static_cast<RECT*>(pv) = PrimaryWorkArea();
      return TRUE;
    case SPI_GETNONCLIENTMETRICS: {
      auto* m = static_cast<NONCLIENTMETRICS*>(pv);
      m->iBorderWidth = 1;
      // The sizes come from GetSystemMetrics so that both calls agree when a value in the table
      // changes. cbSize is left as the caller had it.
      m->iScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
      m->iScrollHeight = GetSystemMetrics(SM_CYHSCROLL);
      m->iCaptionWidth = GetSystemMetrics(SM_CXSIZE);
      m->iCaptionHeight = GetSystemMetrics(SM_CYSIZE);
      // Weight 700 is bold and 400 is normal: both captions are bold, while menu, status and
      // message texts are not.
      m->lfCaptionFont = ClassicFont(700);
      m->iSmCaptionWidth = GetSystemMetrics(SM_CXSMSIZE);
      m->iSmCaptionHeight = GetSystemMetrics(SM_CYSMSIZE);
      m->lfSmCaptionFont = ClassicFont(700);
      m->iMenuWidth = GetSystemMetrics(SM_CXMENUSIZE);
      m->iMenuHeight = GetSystemMetrics(SM_CYMENUSIZE);
      m->lfMenuFont = ClassicFont(400);
      m->lfStatusFont = ClassicFont(400);
      m->lfMessageFont = ClassicFont(400);
      return TRUE;
    }
    case SPI_GETICONTITLELOGFONT:
      *static_cast<LOGFONTA*>(pv) = ClassicFont(400);
      return TRUE;
    case SPI_GETBEEP: return putBool(TRUE);
    case SPI_GETBORDER: return putUint(1);
    case SPI_GETKEYBOARDSPEED: return putUint(31);
    case SPI_GETKEYBOARDDELAY: return putUint(1);
    case SPI_ICONHORIZONTALSPACING: case SPI_ICONVERTICALSPACING: return putUint(75);
    case SPI_GETICONTITLEWRAP: return putBool(TRUE);
    case SPI_GETMENUDROPALIGNMENT: return putBool(FALSE);
    case SPI_GETDRAGFULLWINDOWS: return putBool(TRUE);
    case SPI_GETKEYBOARDCUES: return putBool(TRUE);
    case SPI_GETHOTTRACKING: return putBool(TRUE);
    // Animations and effects are off in the classic table: results do not depend on timing.
    case SPI_GETMENUFADE: case SPI_GETSELECTIONFADE: case SPI_GETTOOLTIPANIMATION: case SPI_GETFLATMENU:
    case SPI_GETDROPSHADOW: case SPI_GETMENUANIMATION: case SPI_GETCOMBOBOXANIMATION:
    case SPI_GETLISTBOXSMOOTHSCROLLING: case SPI_GETGRADIENTCAPTIONS: case SPI_GETFONTSMOOTHING:
      return putBool(FALSE);
    case SPI_GETMOUSEHOVERWIDTH: case SPI_GETMOUSEHOVERHEIGHT: return putUint(4);
    case SPI_GETMOUSEHOVERTIME: return putUint(400);
    case SPI_GETWHEELSCROLLLINES: case SPI_GETWHEELSCROLLCHARS: return putUint(3);
    case SPI_GETMENUSHOWDELAY: return putUint(400);
    case SPI_GETCARETWIDTH: case SPI_GETFOCUSBORDERWIDTH: case SPI_GETFOCUSBORDERHEIGHT: return putUint(1);
    case SPI_GETSCREENSAVETIMEOUT: return putUint(0);
    case SPI_GETMOUSE: {
      // This action fills an array, so pv must have room for three ints.
      int* v = static_cast<int*>(pv);
      v[0] = 6, v[1] = 10, v[2] = 1;
      return TRUE;
    }
  }
  // Set requests and unknown actions end here with nothing written to pv.
  return FALSE;
}

UINT GetDoubleClickTime() { return 500; }
UINT GetCaretBlinkTime() { return State().CaretBlink; }

BOOL SetCaretBlinkTime(UINT ms) {
  // Zero is not stored but replaced by 530, so after this call GetCaretBlinkTime returns a
  // non-zero interval.
  State().CaretBlink = ms ? ms : 530;
  return TRUE;
}

void MessageBeep(UINT type) {
  // Without a host the beep is silently dropped.
  if (TUiHost* h = State().Host) h->Beep(type);
}
