#pragma once
// A locale date or time format parsed into items (day, month, year, separators, text ...), from
// which the editors' masks and display formats are generated.
#include <array>
#include <vector>

#include "platform/rtl/Types.h"

enum TuiDateTimeFormatItemKind : Byte {
  dtiText = 0,
  dtiYear = 1,
  dtiMonth = 2,
  dtiDay = 3,
  dtiHour = 4,
  dtiMinute = 5,
  dtiSecond = 6,
  dtiMSec = 7,
  dtiTimeSuffix = 8,  // the AM/PM designator
  dtiDateSeparator = 9,
  dtiTimeSeparator = 10,
};

struct TuiDateTimeFormatItem {
  Byte Kind = dtiText;
  AnsiString Data;
  bool operator==(const TuiDateTimeFormatItem&) const = default;
};

struct TuiDateTimeFormatInfo {
  std::array<bool, 11> KindsPresent{};
  std::vector<TuiDateTimeFormatItem> Items;
};

// Parses AFormat ("" parses "C") by the process format settings; false, with AInfo empty, when
// the format cannot be parsed (the era letter).
bool GetDateTimeFormatInfo(const AnsiString& AFormat, TuiDateTimeFormatInfo& AInfo);
