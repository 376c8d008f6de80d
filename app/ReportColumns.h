#pragma once
// The report's columns in its memo: the lines are "label, tab, value", so the memo's tab stops
// decide where the values stand. One stop just past the widest label of the settings block (after
// the empty line), one past the widest label of all: every value goes to the first stop past its
// label, so the short labels' values line up in one column and the long ones' in another, each
// one average character after its label.
#include <vector>

#include "platform/rtl/Types.h"

class TMemo;

// The stops in pixels for labels of these widths, the settings block's among them; Gap is the
// least room between a label and its value.
std::vector<Integer> ReportColumnStops(const std::vector<Integer>& LabelWidths,
                                       const std::vector<Integer>& SettingsLabelWidths, Integer Gap);

// Measures the lines' labels in the memo's font and sets its tab stops.
void SetReportColumns(TMemo& Memo, const std::vector<AnsiString>& Lines);
