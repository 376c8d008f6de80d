/*
 * Answers monitor queries from the host's list of areas, which is fetched again for each query. A
 * handle is just a position in that list plus one, so it holds only while the list keeps its
 * order, and the first entry counts as primary. Points and rectangles are matched against Bounds;
 * Work is merely passed on by GetMonitorInfo.
 */
#include "platform/ui/Monitors.h"

#include <algorithm>

#include "platform/ui/UiState.h"
#include "platform/ui/WinUser.h"

using namespace ui_detail;

namespace {

std::vector<TUiHost::TMonitorArea> HostMonitors() {
  if (TUiHost* host = State().Host) {
    std::vector<TUiHost::TMonitorArea> list = host->Monitors();
    if (!list.empty()) return list;
  }
  // With no host or an empty list, one made-up screen stands in, so callers can rely on at least
  // one entry.
  const RECT all{0, 0, 1280, 1024};
  return {TUiHost::TMonitorArea{all, all}};
}

// Plus one, so that the first monitor's handle is not null.
HMONITOR MonitorHandle(std::size_t Index) { return reinterpret_cast<HMONITOR>(Index + 1); }

long OverlapArea(const RECT& A, const RECT& B) {
  const long w = std::min(A.right, B.right) - std::max(A.left, B.left);
  const long h = std::min(A.bottom, B.bottom) - std::max(A.top, B.top);
  // Both spans are tested before multiplying: apart on both axes, -10 times -5 would pass for an
  // overlap of 50.
  return w > 0 && h > 0 ? w * h : 0;
}

// How far the point is from the rectangle (0 inside), squared.
long long DistanceSquared(const RECT& R, POINT P) {
  // The right edge is exclusive: with R from 0 to 1280, x 1280 is already at distance 1 and
  // belongs to a neighbour starting there.
  const long long dx = P.x < R.left ? R.left - P.x : P.x >= R.right ? P.x - R.right + 1 : 0;
  const long long dy = P.y < R.top ? R.top - P.y : P.y >= R.bottom ? P.y - R.bottom + 1 : 0;
  return dx * dx + dy * dy;
}

HMONITOR Fallback(const std::vector<TUiHost::TMonitorArea>& List, POINT Near, DWORD Flags) {
  if (Flags == MONITOR_DEFAULTTOPRIMARY) return MonitorHandle(0);
  if (Flags != MONITOR_DEFAULTTONEAREST) return nullptr;
  // The strict comparison below leaves a tie with the earlier monitor.
  std::size_t best = 0;
  for (std::size_t i = 1; i < List.size(); ++i)
    if (DistanceSquared(List[i].Bounds, Near) < DistanceSquared(List[best].Bounds, Near)) best = i;
  return MonitorHandle(best);
}

}  // namespace

HMONITOR MonitorFromPoint(POINT Point, DWORD Flags) {
  const auto list = HostMonitors();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (DistanceSquared(list[i].Bounds, Point) == 0) return MonitorHandle(i);
  return Fallback(list, Point, Flags);
}

HMONITOR MonitorFromRect(const RECT* Rect, DWORD Flags) {
  if (Rect == nullptr) return nullptr;
  const auto list = HostMonitors();
  std::size_t best = 0;
  long most = 0;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (const long area = OverlapArea(list[i].Bounds, *Rect); area > most) {
      most = area;
      best = i;
    }
  // An empty rectangle overlaps nothing, even inside a monitor, and so goes by its middle and
  // Flags.
  if (most > 0) return MonitorHandle(best);
  const POINT middle{(Rect->left + Rect->right) / 2, (Rect->top + Rect->bottom) / 2};
  return Fallback(list, middle, Flags);
}

HMONITOR MonitorFromWindow(HWND Wnd, DWORD Flags) {
  RECT r;
  // A child is judged by its top-level window. Without a usable window there is no place to
  // measure from, so even MONITOR_DEFAULTTONEAREST gives the primary.
  if (Wnd == nullptr || !IsWindow(Wnd) || !GetWindowRect(GetAncestor(Wnd, GA_ROOT), &r))
    return Flags == MONITOR_DEFAULTTONULL ? nullptr : MonitorHandle(0);
  return MonitorFromRect(&r, Flags);
}

BOOL GetMonitorInfo(HMONITOR Monitor, MONITORINFO* Info) {
  const auto list = HostMonitors();
  const auto index = reinterpret_cast<std::uintptr_t>(Monitor);
  // Checked against the current list, so a handle past its end fails and leaves Info untouched.
  if (Info == nullptr || index == 0 || index > list.size()) return FALSE;
  Info->rcMonitor = list[index - 1].Bounds;
  Info->rcWork = list[index - 1].Work;
  Info->dwFlags = index == 1 ? MONITORINFOF_PRIMARY : 0;
  return TRUE;
}

std::vector<HMONITOR> DisplayMonitors() {
  std::vector<HMONITOR> all;
  for (std::size_t i = 0; i < HostMonitors().size(); ++i) all.push_back(MonitorHandle(i));
  return all;
}
