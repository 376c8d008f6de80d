#pragma once
// The desktop's monitors, as the host lists them (TUiHost::Monitors): which one a point, a rectangle
// or a window is on, and each one's rectangle and work area. A handle stands for the monitor's place
// in the host's list, the primary first.
#include <vector>

#include "platform/ui/WinTypes.h"

using HMONITOR = struct HMONITOR__*;

constexpr DWORD MONITOR_DEFAULTTONULL = 0;
constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 1;
constexpr DWORD MONITOR_DEFAULTTONEAREST = 2;
constexpr DWORD MONITORINFOF_PRIMARY = 1;

struct MONITORINFO {
  DWORD cbSize = sizeof(MONITORINFO);
  RECT rcMonitor{};
  RECT rcWork{};
  DWORD dwFlags = 0;
};

// The monitor that holds the point; else by Flags: none, the primary, or the nearest.
HMONITOR MonitorFromPoint(POINT Point, DWORD Flags);
// The monitor that shares the most area with the rectangle; else by Flags.
HMONITOR MonitorFromRect(const RECT* Rect, DWORD Flags);
// The monitor of the window's top-level window, as MonitorFromRect of its rectangle.
HMONITOR MonitorFromWindow(HWND Wnd, DWORD Flags);
BOOL GetMonitorInfo(HMONITOR Monitor, MONITORINFO* Info);
// Every monitor, the primary first.
std::vector<HMONITOR> DisplayMonitors();
