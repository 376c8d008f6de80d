/*
 * Places the values of a "label, tab, value" report by measuring its labels and setting the memo's
 * tab stops. SetReportColumns collects the label widths in pixels, ReportColumnStops turns them
 * into one or two stops, and the result goes to the control in its own units.
 */
#include "app/ReportColumns.h"

#include <algorithm>

#include "platform/forms/Memo.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/controls/StandardControls.h"

std::vector<Integer> ReportColumnStops(const std::vector<Integer>& LabelWidths,
                                       const std::vector<Integer>& SettingsLabelWidths, Integer Gap) {
  if (LabelWidths.empty()) return {};
  const Integer last = *std::max_element(LabelWidths.begin(), LabelWidths.end()) + Gap;
  Integer first = SettingsLabelWidths.empty()
                      ? last
                      : *std::max_element(SettingsLabelWidths.begin(), SettingsLabelWidths.end()) + Gap;
  // A label that ends less than a gap before the first stop would have its value pressed against
  // it: the stop moves past it.
  for (bool moved = true; moved && first < last;) {
    moved = false;
    for (Integer w : LabelWidths)
      if (w < first && w + Gap > first) {
        first = w + Gap;
        moved = true;
      }
  }
  if (first >= last) return {last};
  return {first, last};
}

void SetReportColumns(TMemo& Memo, const std::vector<AnsiString>& Lines) {
  const HWND memo = Memo.Handle();
  HDC dc = GetDC(memo);
  const HGDIOBJ old = SelectObject(dc, Memo.Font()->Handle());
  TEXTMETRICA tm{};
  GetTextMetrics(dc, &tm);
  // At least 1, because the conversion below divides by it.
  const Integer average = std::max<Integer>(1, tm.tmAveCharWidth);
  std::vector<Integer> all, settings;
  bool settingsBlock = false;
  for (const AnsiString& line : Lines) {
    const auto tab = line.find('\t');
    if (line.empty()) settingsBlock = true;
    if (tab == AnsiString::npos) continue;
    SIZE size{};
    GetTextExtentPoint32(dc, line.data(), static_cast<int>(tab), &size);
    all.push_back(size.cx);
    if (settingsBlock) settings.push_back(size.cx);
  }
  SelectObject(dc, old);
  ReleaseDC(memo, dc);
  // The memo takes its stops in quarters of the average character width.
  std::vector<INT> units;
  // Rounds up so that a stop never falls short of its pixels: 54 px at average 7 gives 222 / 7 =
  // 31 units, or 54.25 px.
  for (Integer px : ReportColumnStops(all, settings, average)) units.push_back((px * 4 + average - 1) / average);
  SendMessage(memo, EM_SETTABSTOPS, static_cast<WPARAM>(units.size()), reinterpret_cast<LPARAM>(units.data()));
}
