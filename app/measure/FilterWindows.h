#pragma once
// The filter windows of one measurement, chosen by the scan's resolution (at most 650 dpi counts as
// small) and the dialog's three size lists (item 0, 1 or 2).
#include "platform/rtl/Types.h"

enum class TMedianKind { Histogram, Sorting };

struct TMedianWindow {
  TMedianKind Kind = TMedianKind::Histogram;
  Byte N = 0;
  bool operator==(const TMedianWindow&) const = default;
};

struct TFilterWindows {
  TMedianWindow Background;    // only when background filtering is on
  TMedianWindow SideSurfaces;
  Integer ShellsMinimum = 0;   // the processing component's minimum filter
  TMedianWindow Shells;
  TMedianWindow Metadinia;     // only when the metadinia correction is on
};

TFilterWindows FilterWindowsFor(bool SmallImage, Integer BackSize, Integer ObolSize, Integer MetaSize);

inline bool IsSmallImage(Integer DpiX) { return DpiX <= 650; }
