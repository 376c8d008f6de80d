// Text with tab stops: a single count gives a tab spacing, several give the stops themselves
// (after the last stop the last spacing repeats); none gives eight average character widths.
#include <algorithm>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/TextLayout.h"

using namespace gdi;

namespace {

int NextStop(int pos, int origin, int count, const INT* stops, int aveWidth) {
  int rel = pos - origin;
  if (count <= 0 || !stops || (count == 1 && stops[0] <= 0)) {
    int step = 8 * std::max(1, aveWidth);
    return origin + (rel / step + 1) * step;
  }
  if (count == 1) return origin + (rel / stops[0] + 1) * stops[0];
  for (int i = 0; i < count; ++i)
    if (std::abs(stops[i]) > rel) return origin + std::abs(stops[i]);
  int step = std::max(1, std::abs(stops[count - 1]) - std::abs(stops[count - 2]));
  int last = std::abs(stops[count - 1]);
  return origin + last + ((rel - last) / step + 1) * step;
}

// Draws (when draw is set) or measures; returns MAKELONG(width, height). Ends, when given, takes the
// extent of each prefix from x: the first character's, the first two's ...
LONG Tabbed(HDC h, int x, int y, std::u16string_view s, int count, const INT* stops, int origin, bool draw,
            INT* ends = nullptr) {
  DC* dc = DCOf(h);
  if (!dc) return 0;
  FontFace& f = *FaceOf(*dc);
  int height = f.Metrics().ascent + f.Metrics().descent;
  int pos = x;
  UINT align = dc->s.textAlign;
  if (draw) dc->s.textAlign = align & TA_BASELINE;  // segments go left to right from x
  size_t start = 0;
  while (start <= s.size()) {
    size_t tab = s.find(u'\t', start);
    std::u16string_view seg = s.substr(start, (tab == std::u16string_view::npos ? s.size() : tab) - start);
    std::vector<int> adv = TextAdvances(*dc, f, seg, nullptr);
    int w = 0;
    for (size_t i = 0; i < adv.size(); ++i) {
      w += adv[i];
      if (ends) ends[start + i] = pos + w - x;
    }
    if (draw) DrawTextRun(*dc, pos, y, 0, nullptr, seg, adv.data());
    pos += w;
    if (tab == std::u16string_view::npos) break;
    int next = NextStop(pos, origin, count, stops, f.Metrics().aveWidth);
    if (ends) ends[tab] = next - x;
    if (draw && dc->s.bkMode == OPAQUE) {
      RECT gap{pos, y, next, y + height};
      DrawTextRun(*dc, pos, y, ETO_OPAQUE, &gap, u"", nullptr);
    }
    pos = next;
    start = tab + 1;
  }
  if (draw) dc->s.textAlign = align;
  return MAKELONG(pos - x, height);
}

}  // namespace

LONG TabbedTextOutW(HDC h, int x, int y, const WCHAR* s, int n, int tabs, const INT* positions, int origin) {
  if (n < 0 || (n > 0 && !s)) return 0;
  return Tabbed(h, x, y, std::u16string_view(s ? s : u"", size_t(n)), tabs, positions, origin, true);
}

LONG TabbedTextOutA(HDC h, int x, int y, const char* s, int n, int tabs, const INT* positions, int origin) {
  if (n < 0 || (n > 0 && !s)) return 0;
  return Tabbed(h, x, y, Widen(s, n), tabs, positions, origin, true);
}

DWORD GetTabbedTextExtentW(HDC h, const WCHAR* s, int n, int tabs, const INT* positions) {
  if (n < 0 || (n > 0 && !s)) return 0;
  return DWORD(Tabbed(h, 0, 0, std::u16string_view(s ? s : u"", size_t(n)), tabs, positions, 0, false));
}

DWORD GetTabbedTextExtentA(HDC h, const char* s, int n, int tabs, const INT* positions) {
  if (n < 0 || (n > 0 && !s)) return 0;
  return DWORD(Tabbed(h, 0, 0, Widen(s, n), tabs, positions, 0, false));
}

BOOL GetTabbedTextExtentExPointA(HDC h, const char* s, int n, int tabs, const INT* positions, INT* dx) {
  if (n < 0 || (n > 0 && (!s || !dx))) return FALSE;
  if (!DCOf(h)) return FALSE;
  Tabbed(h, 0, 0, Widen(s, n), tabs, positions, 0, false, dx);
  return TRUE;
}
