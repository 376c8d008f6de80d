// The screen's monitors, read from the window layer each time: a monitor plugged in or a layout
// changed shows at the next look.
#include <algorithm>

#include "platform/forms/Forms.h"

// When the monitor's data cannot be read, as with a null handle, the primary screen's size serves
// as both bounds and work area.
TMonitor::TMonitor(HMONITOR AHandle, Integer ANum) : FHandle(AHandle), FNum(ANum) {
  MONITORINFO info;
  if (!GetMonitorInfo(AHandle, &info)) {
    info.rcMonitor = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    info.rcWork = info.rcMonitor;
  }
  FBounds = info.rcMonitor;
  FWork = info.rcWork;
}

namespace {
// Turns a handle into a monitor numbered by its place in the current list. A handle not in the
// list gives the first monitor; an empty list gives a null handle with number 0.
TMonitor MonitorOfHandle(HMONITOR Handle) {
  const std::vector<HMONITOR> all = DisplayMonitors();
  const auto at = std::find(all.begin(), all.end(), Handle);
  const Integer index = at != all.end() ? static_cast<Integer>(at - all.begin()) : 0;
  return TMonitor(all.empty() ? nullptr : all[static_cast<std::size_t>(index)], index);
}
}  // namespace

Integer TScreen::MonitorCount() const { return static_cast<Integer>(DisplayMonitors().size()); }

TMonitor TScreen::Monitors(Integer Index) const {
  const std::vector<HMONITOR> all = DisplayMonitors();
  // An index outside the list throws std::out_of_range. The list is read afresh, so an earlier
  // MonitorCount may no longer fit.
  return TMonitor(all.at(static_cast<std::size_t>(Index)), Index);
}

TMonitor TScreen::MonitorFromWindow(HWND Wnd) const {
  // A window lying off every monitor gets the nearest one.
  return MonitorOfHandle(::MonitorFromWindow(Wnd, MONITOR_DEFAULTTONEAREST));
}

TMonitor TScreen::MonitorFromRect(const TRect& Rect) const {
  const RECT r = Rect;
  return MonitorOfHandle(::MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST));
}

TMonitor TScreen::MonitorFromPoint(const TPoint& Point) const {
  return MonitorOfHandle(::MonitorFromPoint(POINT{Point.x, Point.y}, MONITOR_DEFAULTTONEAREST));
}

TRect TScreen::DesktopRect() const {
  // The origin can be negative: with a 1920-wide monitor to the left of an equal primary one, left
  // is -1920 and right is -1920 + 3840 = 1920.
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  return Rect(left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN));
}
